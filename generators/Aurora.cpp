#include "generators/Aurora.h"

#include "core/math/SinCos.h"
#include "core/math/SinCosFour.h"
#include "generators/ParticlesObj.h"

#include <algorithm>

namespace {

// In double precision, rounded to float.
float Sine(float radians)
{
    return SinCos(radians).sine;
}

} // namespace

void LW_Aurora::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadUInt(rayLength.value);
    heightWaveSpeed.Read(archive);
    heightWaveAmount.Read(archive);
    heightWaveLength.Read(archive);
    alphaWaveSpeed.Read(archive);
    alphaWaveAmount.Read(archive);
    alphaWaveLength.Read(archive);
    shiftWaveSpeed.Read(archive);
    shiftWaveAmount.Read(archive);
    shiftWaveLength.Read(archive);
    archive->ReadUInt(shiftAngle.value);
    LW_AirBrush::ReadRecord(archive, archive.ReadHead());
}

void LW_Aurora::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive->WriteUInt(rayLength.value);
    heightWaveSpeed.Write(archive);
    heightWaveAmount.Write(archive);
    heightWaveLength.Write(archive);
    alphaWaveSpeed.Write(archive);
    alphaWaveAmount.Write(archive);
    alphaWaveLength.Write(archive);
    shiftWaveSpeed.Write(archive);
    shiftWaveAmount.Write(archive);
    shiftWaveLength.Write(archive);
    archive->WriteUInt(shiftAngle.value);
    LW_AirBrush::Save(archive);
}

void LW_Aurora::Build(LW_ParticlesObj& object)
{
    LW_AirBrush::Build(object);
    // Its rays move with the waves: rebuilt every frame.
    object.SetLayerCount(1, LayerVertices::EveryFrame);
}

void LW_Aurora::Update(float time, LW_ParticlesObj&)
{
    heightWaveSpeed.Step(time);
    alphaWaveSpeed.Step(time);
    shiftWaveSpeed.Step(time);
    RebuildAurora();
}

void LW_Aurora::RebuildAurora()
{
    if (!renderObject)
        return;
    renderObject->SetQuadCount(0, static_cast<unsigned>(strokeParticles.size()));
    if (!renderObject->LockLayer(0))
        return;
    D3DXMATRIX turn;
    D3DXMatrixRotationZ(&turn, static_cast<float>(static_cast<int>(shiftAngle.value)) * D3DX_PI / 180.0f);
    const D3DXVECTOR3 x{1, 0, 0};
    D3DXVECTOR3 across;
    D3DXVec3TransformCoord(&across, &x, &turn);
    const float width = static_cast<float>(brushSize.value), height = static_cast<float>(rayLength.value);
    // The three waves' sines of four dabs at a time, each lane as Sine gives it; the last few one by one.
    const auto sines = [](const float(&place)[4], const UINTSclaleTo<float>& length,
                          const MediaSpeedParam& speed, float(&out)[4]) {
        const __m128 at =
            _mm_add_ps(_mm_div_ps(_mm_loadu_ps(place), _mm_set1_ps(length.result)), _mm_set1_ps(speed.total));
        __m128 sine, cosine;
        if (SinCosFour(at, sine, cosine)) {
            _mm_storeu_ps(out, sine);
            return;
        }
        for (int j = 0; j < 4; ++j)
            out[j] = Sine(place[j] / length.result + speed.total);
    };
    // The dab's quad, its place shifted along the wave.
    const auto quadOf = [&](const GeneratorParticle& dab, float rise, float fade, float shift) {
        return LW_ParticlesObj::RotatedQuad{dab.position + across * shiftWaveAmount.result * shift,
                                            dab.Angle(), dab.Size() * width,
                                            dab.Size() * ((1 + heightWaveAmount.result * rise) * height),
                                            dab.Alpha() * (1 + alphaWaveAmount.result * fade)};
    };
    const auto count = static_cast<unsigned>(strokeParticles.size());
    unsigned i = 0;
    for (; i + 4 <= count; i += 4) {
        float place[4], rise[4], fade[4], shift[4];
        for (unsigned j = 0; j < 4; ++j)
            place[j] = strokeParticles[i + j].Life();
        sines(place, heightWaveLength, heightWaveSpeed, rise);
        sines(place, alphaWaveLength, alphaWaveSpeed, fade);
        sines(place, shiftWaveLength, shiftWaveSpeed, shift);
        LW_ParticlesObj::RotatedQuad quads[4];
        for (unsigned j = 0; j < 4; ++j)
            quads[j] = quadOf(strokeParticles[i + j], rise[j], fade[j], shift[j]);
        renderObject->SetRotatedQuads(i, quads, colour);
    }
    // The last few, one group that the layer's count ends.
    if (i < count) {
        LW_ParticlesObj::RotatedQuad tail[4];
        for (unsigned j = 0; j < 4; ++j) {
            const GeneratorParticle& dab = strokeParticles[std::min(i + j, count - 1)];
            const float place = dab.Life();
            tail[j] = quadOf(dab, Sine(place / heightWaveLength.result + heightWaveSpeed.total),
                             Sine(place / alphaWaveLength.result + alphaWaveSpeed.total),
                             Sine(place / shiftWaveLength.result + shiftWaveSpeed.total));
        }
        renderObject->SetRotatedQuads(i, tail, colour);
    }
    renderObject->UnlockLayer(0);
}

void LW_Aurora::Render(LW_ABRender& renderer, LW_ParticlesObj& object)
{
    if (!CanDraw())
        return;
    JoinPass(0, renderer, object);
    CompositePass(renderer);
}

void LW_Aurora::AddParticle(const D3DXVECTOR3& position, float a, float b, float c, float d)
{
    GeneratorParticle* dab = strokeParticles.Add(position);
    if (!dab)
        return;
    dab->Size() = a;
    dab->Alpha() = b;
    dab->Angle() = c;
    dab->Life() = d;
}

std::unique_ptr<LW_ABObj> LW_Aurora::MakeRenderObject() const
{
    return CreateRenderObject();
}
