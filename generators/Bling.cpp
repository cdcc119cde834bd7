/*
 * Makes dabs twinkle: each grows, shrinks and starts again on its own cycle while all of them turn
 * by a shared spin. InitSparkle gives a dab the processes for one cycle and RandomPhase runs it to
 * a random point, so that the dabs do not pulse together. Update steps the dabs, restarts those
 * that have ended, and writes the same quads into two layers that differ only in colour. Both
 * layers must exist before anything is written.
 */
#include "generators/Bling.h"

#include "core/math/Scalar.h"
#include "core/math/SinCos.h"
#include "core/math/SinCosFour.h"
#include "generators/ParticlesObj.h"
#include "generators/Processes.h"

namespace {

// What a dab of a bling keeps in its free channels.
constexpr int kSizeFactor = 6;
// An angle in radians, to which the shared spin is added when the quads are written. ReadStrokes
// zeroes this channel for version 2 strokes, so those dabs start unturned.
constexpr int kTurn = 9;

} // namespace

void LW_Bling::ReadRecord(IOF_Archive& archive, int version)
{
    sparkleClock.Read(archive);
    shrinkTime.Read(archive);
    growTime.Read(archive);
    // Older records end without these two fields, which then keep the values they had.
    if (version >= 2) {
        spinClock.Read(archive);
        minSize.Read(archive);
    }
    LW_AirBrush::ReadRecord(archive, archive.ReadHead());
}

void LW_Bling::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 2);
    sparkleClock.Write(archive);
    shrinkTime.Write(archive);
    growTime.Write(archive);
    spinClock.Write(archive);
    minSize.Write(archive);
    LW_AirBrush::Save(archive);
}

// Sets up one cycle in which life runs from 0 to 1 and returns the cycle's length. With a grow
// time of 1 and a shrink time of 3, the cycle is 4 and life gains 0.25 per unit of time. Size
// gains 0.25 / 0.25 = 1 per unit until life is 0.25, then loses 0.25 / 0.75, a third per unit, and
// is back at 0 when life reaches 1.
float LW_Bling::InitSparkle(GeneratorParticle& dab) const
{
    // Both start from zero again, so whatever the last step of the previous cycle overshot is not
    // carried over.
    dab.Life() = 0;
    dab.Size() = 0;
    const float grow = growTime.result, shrink = shrinkTime.result;
    const float cycle = grow + shrink;
    const float rate = 1 / cycle, growing = grow / cycle, shrinking = shrink / cycle;
    dab.processes.Add<PLifeConst>(rate);
    dab.processes.Add<PSteady>(ChannelSize, 0.0f, growing, rate / growing);
    dab.processes.Add<PSteady>(ChannelSize, growing, growing + shrinking, -rate / shrinking);
    return cycle;
}

void LW_Bling::RandomPhase(GeneratorParticle& dab, float cycle) const
{
    // Ten equal steps add up to the random share of the cycle: a cycle of 4 and a fraction of 0.5
    // give steps of 0.2 and an advance of 2. Going there in small steps lets the size be built up
    // by the dab's own processes.
    const float step = RandomFraction() * cycle * 0.1f;
    for (int run = 0; run < 10; ++run)
        dab.Step(step);
}

void LW_Bling::Build(LW_ParticlesObj& object)
{
    // Goes past the air brush's build, which would set up a single layer.
    LW_TexParticleGenerator::Build(object);
    object.SetLayerCount(2, LayerVertices::EveryFrame);
    CreateMaskTarget();
    // The document stores no processes, so the loaded dabs get theirs here; without them they
    // would neither grow nor end.
    for (GeneratorParticle& dab : strokeParticles)
        RandomPhase(dab, InitSparkle(dab));
}

void LW_Bling::Update(float time, LW_ParticlesObj&)
{
    sparkleClock.Step(time);
    spinClock.Step(time);
    // A sparkle that has ended starts its next cycle.
    StepParticles(
        strokeParticles, sparkleClock.dt,
        [](GeneratorParticle& dab, const void* self) {
            // InitSparkle only adds processes, so the old ones have to go first or the dab would
            // age and grow at double rate. The callback captures nothing, which is why the object
            // comes in through the pointer.
            dab.ClearProcesses();
            static_cast<const LW_Bling*>(self)->InitSparkle(dab);
        },
        this);
    WriteQuads();
}

void LW_Bling::WriteQuads()
{
    if (!renderObject || renderObject->LayerCount() < 2)
        return;
    const auto count = static_cast<unsigned>(strokeParticles.size());
    renderObject->SetQuadCount(0, count);
    renderObject->SetQuadCount(1, count);
    // Both layers stay locked together, because each group of dabs is written into the two of them
    // at once.
    if (!renderObject->LockLayers(0, 1))
        return;
    const float least = minSize.result, visibility = Visibility();
    const float side = static_cast<float>(brushSize.value);
    // Layer 0 takes colour2 and layer 1 takes colour.
    const ColourPacking first(colour2), second(colour);
    const float spin = spinClock.total;
    const auto quad = [&](unsigned layer, const GeneratorParticle& dab, float sine, float cosine) {
        // Maps size 0 to 1 onto the range from the least size to 1. With a least size of 0.2, a
        // brush of 50 and a factor of 1, size 0 gives a side of 10, size 0.5 gives (0.8 * 0.5 +
        // 0.2) * 50 = 30, and size 1 gives 50.
        const float s = ((1 - least) * dab.Size() + least) * side * dab.channels[kSizeFactor];
        const float alpha = visibility * dab.Alpha();
        return LW_ParticlesObj::AxisQuad{dab.position,
                                         {cosine, sine, 0},
                                         {-sine, cosine, 0},
                                         s,
                                         layer == 0 ? first(alpha) : second(alpha)};
    };
    // Four dabs at a time into both layers, lane by lane the arithmetic of the one-by-one quads below; the
    // last few one by one.
    const __m128 keep = _mm_set1_ps(1 - least), leastLanes = _mm_set1_ps(least),
                 sideLanes = _mm_set1_ps(side);
    const __m128 visibilityLanes = _mm_set1_ps(visibility), two = _mm_set1_ps(2.0f);
    unsigned i = 0;
    for (; i + 4 <= count; i += 4) {
        const GeneratorParticle* dabs[4] = {&strokeParticles[i], &strokeParticles[i + 1],
                                            &strokeParticles[i + 2], &strokeParticles[i + 3]};
        const auto lanes = [&](int channel) {
            return _mm_setr_ps(dabs[0]->channels[channel], dabs[1]->channels[channel],
                               dabs[2]->channels[channel], dabs[3]->channels[channel]);
        };
        __m128 sines, cosines;
        // When the four-lane sine declines, the four angles are done singly and loaded back into
        // lanes, so the rest of the group's work is the same either way.
        if (!SinCosFour(_mm_add_ps(lanes(kTurn), _mm_set1_ps(spin)), sines, cosines)) {
            float sine[4], cosine[4];
            for (int j = 0; j < 4; ++j) {
                const SinCosF turned = SinCos(dabs[j]->channels[kTurn] + spin);
                sine[j] = turned.sine;
                cosine[j] = turned.cosine;
            }
            sines = _mm_loadu_ps(sine);
            cosines = _mm_loadu_ps(cosine);
        }
        const __m128 s =
            _mm_mul_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(keep, lanes(ChannelSize)), leastLanes), sideLanes),
                       lanes(kSizeFactor));
        const __m128 alpha = _mm_mul_ps(visibilityLanes, lanes(ChannelAlpha));
        // The lanes take axes already scaled to half a side, whereas the one-by-one quad passes
        // unit axes and the full side.
        const auto half = [&](__m128 axis) { return _mm_div_ps(_mm_mul_ps(axis, s), two); };
        const __m128 flat = half(_mm_setzero_ps());
        // The second axis is the first turned by a quarter; the XOR with -0.0 flips just the sign
        // bit and so gives the minus sine it needs.
        LW_ParticlesObj::AxisQuadLanes quads{
            {_mm_setr_ps(dabs[0]->position.x, dabs[1]->position.x, dabs[2]->position.x, dabs[3]->position.x),
             _mm_setr_ps(dabs[0]->position.y, dabs[1]->position.y, dabs[2]->position.y, dabs[3]->position.y),
             _mm_setr_ps(dabs[0]->position.z, dabs[1]->position.z, dabs[2]->position.z, dabs[3]->position.z)},
            {half(cosines), half(sines), flat},
            {half(_mm_xor_ps(sines, _mm_set1_ps(-0.0f))), half(cosines), flat},
            first.Four(alpha)};
        // Both layers draw the same corners, in their own colours.
        renderObject->SetAxisQuadLanes(0, 1, i, quads, second.Four(alpha));
    }
    // At most three dabs are left. One sine and cosine serve both layers, which keeps their
    // corners identical.
    for (; i < count; ++i) {
        const GeneratorParticle& dab = strokeParticles[i];
        const auto [sine, cosine] = SinCos(dab.channels[kTurn] + spin);
        for (unsigned layer = 0; layer < 2; ++layer) {
            const LW_ParticlesObj::AxisQuad q = quad(layer, dab, sine, cosine);
            renderObject->SetAxisQuad(layer, i, q.c, q.x, q.y, q.s, q.colour);
        }
    }
    renderObject->UnlockLayers(0, 1);
}

void LW_Bling::Render(LW_ABRender& renderer, LW_ParticlesObj& object)
{
    if (!CanDraw())
        return;
    JoinPass(1, renderer, object);
    CompositePass(renderer);
}

// The size goes into a channel of its own, since the cycle keeps rewriting Size. The angle comes
// in whole turns: 0.25 is stored as about 1.57 radians. The second and fourth values are ignored.
void LW_Bling::AddParticle(const D3DXVECTOR3& position, float a, float, float c, float)
{
    GeneratorParticle* dab = strokeParticles.Add(position);
    if (!dab)
        return;
    const float cycle = InitSparkle(*dab);
    dab->channels[kSizeFactor] = a;
    dab->channels[kTurn] = c * 6.2831855f;
    RandomPhase(*dab, cycle);
}

std::unique_ptr<LW_ABObj> LW_Bling::MakeRenderObject() const
{
    return CreateRenderObject();
}
