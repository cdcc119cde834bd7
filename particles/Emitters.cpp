/*
 * Turns a time step into a number of particles, and a number into particles placed within a shape.
 * The shapes share one helper that draws a place per particle, and the counters carry time between
 * calls so that short steps lose nothing. EmitCounted joins the two halves.
 */
#include "particles/Emitters.h"

#include "core/DrawContext.h"
#include "core/math/Scalar.h"
#include "core/math/Transform.h"
#include "core/render/PictureLayout.h"

#include <cmath>

namespace {

template <class Place>
ParticleList Placed(int count, Place place)
{
    ParticleList list;
    // Tested before the cast below, which would turn a negative count into an enormous
    // reservation.
    if (count <= 0)
        return list;
    list.Reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        list.AddParticle(place());
    return list;
}

} // namespace

ParticleList QMI_PointImitter::Generate(int count)
{
    return Placed(count, [&] { return point.value; });
}

void QMI_PointImitter::CenterOnView()
{
    const SizeF picture = TlsViewLayout->pictureSize;
    point.value = {picture.width / 2, picture.height / 2, 0};
}

ParticleList QMI_CircleImitter::Generate(int count)
{
    return Placed(count, [&] {
        const float r = RandomFraction() * (diameter / 2);
        return point.value + RandomDirectionInFan(r, 0, 360);
    });
}

ParticleList QMI_SectorImitter::Generate(int count)
{
    const float a = static_cast<float>(sector.value);
    const float w = static_cast<float>(sector.spread.value);
    return Placed(count, [&] {
        const float r = RandomFraction() * static_cast<float>(radius.value);
        return point.value + RandomDirectionInFan(r, a - w / 2, a + w / 2);
    });
}

ParticleList QMI_RectImitter::Generate(int count)
{
    const D3DXVECTOR3& c0 = rectangle.corners[0].value;
    const D3DXVECTOR3& c3 = rectangle.corners[3].value;
    return Placed(count, [&] {
        const float y = RandomBetween(c0.y, c3.y);
        const float x = RandomBetween(c0.x, c3.x);
        return D3DXVECTOR3(x, y, 0);
    });
}

int QMI_EvenImitter::Count(float dt)
{
    const float perSecond = rate.result;
    // Written as a negation so that a rate that is not a number also stops here. No time is
    // gathered meanwhile, so a rate raised later starts without a backlog.
    if (!(perSecond > 0))
        return 0;
    accumulator += dt;
    const int n = Truncate(accumulator * perSecond);
    // Takes off just the time the whole particles used: at 20 per second, a step of 0.12 gives 2
    // and keeps 0.02 seconds.
    accumulator -= static_cast<float>(n) / perSecond;
    return n;
}

int QMI_RndImitter::Count(float dt)
{
    accumulator += dt;
    if (!(accumulator > next))
        return 0;
    // With both limits at 0 there is one particle per call, however long the step.
    if (shortest.value == 0 && longest.value == 0)
        return 1;

    int count = 0;
    // With both limits at 0.5, next at 0 and 1.2 seconds gathered, next moves to 0.5, 1.0 and 1.5.
    // That counts 3 and leaves 0.3 seconds to wait.
    for (; accumulator > next && count < kMostPerCall; ++count) {
        const float interval = RandomBetween(shortest.value, longest.value);
        next += interval >= kShortestInterval ? interval : kShortestInterval;
    }
    // The time already counted goes, so that the clock keeps its precision however long it runs.
    next = std::max(next - accumulator, 0.0f);
    accumulator = 0;
    return count;
}

ParticleList EmitCounted(QMI_ImetterGeom& emitter, QMI_ImetterCaunter& counter, float dt)
{
    return emitter.Generate(counter.Count(dt));
}
