/*
 * Extends the airbrush with dabs that carry a size process, advanced at twinkleSpeed's own pace.
 * Dabs get that process both in Build, for those already in strokeParticles, and in AddParticle;
 * Update then steps them and rebuilds the quads.
 */
#include "generators/TwinklingStars.h"

#include "core/math/Scalar.h"
#include "generators/ParticlesObj.h"
#include "generators/Processes.h"

namespace {

void GiveTwinkle(GeneratorParticle& dab)
{
    // With no period the first update already shows a twinkle state.
    dab.processes.Add<PTwinkle>(ChannelSize, dab.Size(), 0.0f);
}

} // namespace

void LW_TwinklingStars::ReadRecord(IOF_Archive& archive, int)
{
    // Same order as Save: the speed, then the airbrush part under its own head.
    twinkleSpeed.Read(archive);
    LW_AirBrush::ReadRecord(archive, archive.ReadHead());
}

void LW_TwinklingStars::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    twinkleSpeed.Write(archive);
    LW_AirBrush::Save(archive);
}

void LW_TwinklingStars::Build(LW_ParticlesObj& object)
{
    LW_AirBrush::Build(object);
    // The dabs' sizes twinkle: rebuilt every frame.
    object.SetLayerCount(1, LayerVertices::EveryFrame);
    for (GeneratorParticle& dab : strokeParticles)
        GiveTwinkle(dab);
}

void LW_TwinklingStars::Update(float time, LW_ParticlesObj&)
{
    twinkleSpeed.Step(time);
    // A twinkle never ends.
    StepParticles(
        strokeParticles, twinkleSpeed.dt, [](GeneratorParticle&, const void*) {}, nullptr);
    RebuildQuads();
}

void LW_TwinklingStars::AddParticle(const D3DXVECTOR3& position, float a, float, float, float)
{
    GeneratorParticle* dab = strokeParticles.Add(position);
    // Add may yield no dab, and the call then changes nothing.
    if (!dab)
        return;
    dab->Size() = a;
    // A fraction of 0 gives alpha 0.5, and 0.5 gives 0.75.
    dab->Alpha() = RandomFraction() * 0.5f + 0.5f;
    // Must follow the size assignment, because GiveTwinkle passes the current size to the process.
    GiveTwinkle(*dab);
}
