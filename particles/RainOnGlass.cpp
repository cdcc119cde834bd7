/*
 * Lands raindrops in a rectangle, merges those that overlap and gives each the routines that move
 * it and end it. On every step Emit ages the drops, merges them and only then lands new ones, so a
 * drop cannot merge in the step in which it appears. Attach must have made the edge routine before
 * the first drop is set up, since all drops share it.
 */
#include "particles/RainOnGlass.h"

#include "core/math/Scalar.h"
#include "core/resources/DocResManager.h"
#include "particles/ParticleSystemMech.h"
#include "particles/RainRoutines.h"

#include <cmath>

LW_RainOnGlass::LW_RainOnGlass() : kinematic_(std::make_unique<IPR_Kinematic>()) {}

void LW_RainOnGlass::ReadRecord(IOF_Archive& archive, int)
{
    rateCounter.rate.Read(archive);
    ReadMediaQuad(archive, rectEmitter.rectangle);
    runAcceleration.Read(archive);
    unsigned angle;
    archive->ReadUInt(angle);
    // Goes through SetValue rather than into the field, because FallVector reads the direction and
    // not the angle.
    fallDirection.SetValue(angle);
    ReadBaseRecord(archive);
}

void LW_RainOnGlass::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    rateCounter.rate.Write(archive);
    WriteMediaQuad(archive, rectEmitter.rectangle);
    runAcceleration.Write(archive);
    archive->WriteUInt(fallDirection.value);
    WriteRecord(archive);
}

D3DXVECTOR3 LW_RainOnGlass::FallVector() const
{
    // Screen y grows downwards, so the sign is turned: 270 degrees, with direction (0, -1),
    // becomes (0, 1).
    return {fallDirection.direction.x, -fallDirection.direction.y, 0};
}

void LW_RainOnGlass::Attach(QMI_ParticleSystemMech& runtime)
{
    // Each drop's size and alpha are then its seeds, with no envelope over a life it does not have.
    renderData.renderFlags |= ParticleRenderData::SizeIsSeed | ParticleRenderData::AlphaIsSeed;
    QMI_ParticleSystemCtrl::Attach(runtime);
    runtime.AddSets(1);
    // Unless keepGuid is set, the rectangle covers the viewport: 800 x 600 is centred on (400,
    // 300). It is sized before the edge condition below is built from it.
    if (!keepGuid) {
        const ViewportInfo& view = GetViewportInfo();
        const auto width = static_cast<float>(view.width), height = static_cast<float>(view.height);
        rectEmitter.rectangle.SetCenteredRect(width, height, {width / 2, height / 2, 0});
    }
    auto edge = std::make_unique<IPR_RainInteractionRoutine>();
    edge->SetCondition(std::make_unique<PRC_CrossQuad>(rectEmitter.rectangle));
    edge->SetAction(std::make_unique<PRA_Die>());
    edgeRoutine = std::move(edge);
}

ParticleList LW_RainOnGlass::Emit(float dt)
{
    // The controller has stepped the drops already: they step twice a frame.
    particles.Advance(dt);
    // The distance given for a size of 40 is 36.
    particles.ForEachOverlappingPair(static_cast<float>(renderData.size.value) * 0.9f,
                                     PRA_RainMerge::Shared(), PRA_RainMerge::kSettled);
    Land(dt);
    return {};
}

size_t LW_RainOnGlass::Land(float dt)
{
    const int due = rateCounter.Count(dt);
    const ParticleList landed = rectEmitter.Generate(static_cast<int>(std::min<size_t>(due, Room())));
    // A system at its cap lands thousands a frame on spare bodies that have left the caches since their
    // reset: they are asked for a few drops ahead.
    constexpr size_t kAhead = 6;
    for (size_t k = 0; k < landed.size(); ++k) {
        PrefetchBody(&landed[0], k + kAhead, landed.size());
        SetUpDrop(*landed[k]);
        particles.PushBack(landed[k]);
    }
    return landed.size();
}

void LW_RainOnGlass::SetUpDrop(ParticleBody& drop)
{
    const int kind = std::rand() % 4;
    // Takes the landing spot, so it must be made before the position is moved back against the
    // fall. With a size of 40, a sizeSeed of 1 and a fall of (0, 1, 0), the drop starts 400 above
    // that spot, and with an alpha of 0.
    RoutineRef fall = RoutinePool<IPR_RainFall>::Make(drop.position);
    drop.particleFlags |= kRainLanding;
    drop.alphaSeed = 0;
    const D3DXVECTOR3 f = FallVector();
    drop.position -= f * static_cast<float>(renderData.size.value) * 10 * drop.sizeSeed;
    drop.AddRoutine(std::move(fall));
    drop.AddRoutine(RoutinePool<IPR_RainDynamic>::Make(f * runAcceleration.result));
    drop.AddRoutine(kinematic_);
    drop.AddRoutine(edgeRoutine);

    // In 64 bits, so that no spread wraps or overflows.
    int64_t angle = renderData.baseAngle.value;
    // About one drop in four is of kind 0: it runs from the start and keeps its size and the base
    // angle. The others are resized, which must wait until the shift above has used the old
    // sizeSeed. A spread of 15 turns them by -15 to 15 degrees, and a spread of 0 not at all.
    if (kind != 0) {
        drop.sizeSeed = RandomFraction() * 0.3f + 0.5f;
        const int64_t s = renderData.spread.value;
        angle += std::rand() % (2 * s + 1) - s;
    } else {
        drop.particleFlags |= kRainRunning;
    }
    drop.uvScale = {0.5f, 0.5f};
    // The kind also picks a quarter of the atlas: 1 is offset by half in u, 2 by half in v, 3 by
    // both.
    drop.uvOffset = {kind & 1 ? 0.5f : 0.0f, kind & 2 ? 0.5f : 0.0f};
    drop.orientation = TurnBy(angle);
}

const D3DXMATRIX& LW_RainOnGlass::TurnBy(int64_t degrees)
{
    // Any 64 consecutive angles get slots of their own, across zero too, as -1 maps to 63. Angles
    // 10 and 74 share a slot and replace each other, so the reference returned should be copied
    // before the next call.
    Turn& turn = turns_[static_cast<uint64_t>(degrees) % turns_.size()];
    // A fresh slot also reads 0 degrees, so without the made flag an angle of 0 would match a
    // matrix that was never computed.
    if (!turn.made || turn.degrees != degrees) {
        D3DXMatrixRotationZ(&turn.matrix, Radians(static_cast<float>(degrees)));
        turn.degrees = degrees;
        turn.made = true;
    }
    return turn.matrix;
}
