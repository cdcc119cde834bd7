#include "generators/Bling.h"

#include "core/math/Scalar.h"
#include "core/math/SinCos.h"
#include "core/math/SinCosFour.h"
#include "generators/ParticlesObj.h"
#include "generators/Processes.h"

namespace {

// What a dab of a bling keeps in its free channels.
constexpr int kSizeFactor = 6;
constexpr int kTurn = 9;

} // namespace

void LW_Bling::ReadRecord(IOF_Archive& archive, int version)
{
    sparkleClock.Read(archive);
    shrinkTime.Read(archive);
    growTime.Read(archive);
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

float LW_Bling::InitSparkle(GeneratorParticle& dab) const
{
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
    const float step = RandomFraction() * cycle * 0.1f;
    for (int run = 0; run < 10; ++run)
        dab.Step(step);
}

void LW_Bling::Build(LW_ParticlesObj& object)
{
    LW_TexParticleGenerator::Build(object);
    object.SetLayerCount(2, LayerVertices::EveryFrame);
    CreateMaskTarget();
    for (GeneratorParticle& dab : strokeParticles)
        RandomPhase(dab, InitSparkle(dab));
}

void LW_Bling::Update(float time, LW_ParticlesObj&)
{
    sparkleClock.Step(time);
    spinClock.Step(time);
    for (GeneratorParticle& dab : strokeParticles) {
        if (!dab.Step(sparkleClock.dt)) {
            dab.ClearProcesses();
            InitSparkle(dab);
        }
    }
    WriteQuads();
}

void LW_Bling::WriteQuads()
{
    if (!renderObject || renderObject->LayerCount() < 2)
        return;
    const auto count = static_cast<unsigned>(strokeParticles.size());
    renderObject->SetQuadCount(0, count);
    renderObject->SetQuadCount(1, count);
    if (!renderObject->LockLayers(0, 1))
        return;
    const float least = minSize.result, visibility = Visibility();
    const float side = static_cast<float>(brushSize.value);
    const ColourPacking first(colour2), second(colour);
    const float spin = spinClock.total;
    const auto quad = [&](unsigned layer, const GeneratorParticle& dab, float sine, float cosine) {
        const float s = ((1 - least) * dab.Size() + least) * side * dab.channels[kSizeFactor];
        const float alpha = visibility * dab.Alpha();
        return LW_ParticlesObj::AxisQuad{dab.position,
                                         {cosine, sine, 0},
                                         {-sine, cosine, 0},
                                         s,
                                         layer == 0 ? first(alpha) : second(alpha)};
    };
    // Four dabs at a time into each layer, their turns' sines and cosines together; the last few one by one.
    unsigned i = 0;
    for (; i + 4 <= count; i += 4) {
        const GeneratorParticle* dabs[4] = {&strokeParticles[i], &strokeParticles[i + 1],
                                            &strokeParticles[i + 2], &strokeParticles[i + 3]};
        float sine[4], cosine[4];
        __m128 sines, cosines;
        if (SinCosFour(_mm_add_ps(_mm_setr_ps(dabs[0]->channels[kTurn], dabs[1]->channels[kTurn],
                                              dabs[2]->channels[kTurn], dabs[3]->channels[kTurn]),
                                  _mm_set1_ps(spin)),
                       sines, cosines)) {
            _mm_storeu_ps(sine, sines);
            _mm_storeu_ps(cosine, cosines);
        } else {
            for (int j = 0; j < 4; ++j) {
                const SinCosF turned = SinCos(dabs[j]->channels[kTurn] + spin);
                sine[j] = turned.sine;
                cosine[j] = turned.cosine;
            }
        }
        // Both layers draw the same corners, in their own colours.
        const LW_ParticlesObj::AxisQuad quads[4] = {
            quad(0, *dabs[0], sine[0], cosine[0]), quad(0, *dabs[1], sine[1], cosine[1]),
            quad(0, *dabs[2], sine[2], cosine[2]), quad(0, *dabs[3], sine[3], cosine[3])};
        const auto otherColour = [&](int j) { return second(visibility * dabs[j]->Alpha()); };
        const D3DCOLOR others[4] = {otherColour(0), otherColour(1), otherColour(2), otherColour(3)};
        renderObject->SetAxisQuads(0, 1, i, quads, others);
    }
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
