#include "generators/Aurora.h"

#include "core/math/SinCos.h"
#include "generators/ParticlesObj.h"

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

    for (unsigned i = 0; GeneratorParticle & dab : strokeParticles) {
        const float place = dab.Life();
        const float rise = Sine(place / heightWaveLength.result + heightWaveSpeed.total);
        const float fade = Sine(place / alphaWaveLength.result + alphaWaveSpeed.total);
        const float shift = Sine(place / shiftWaveLength.result + shiftWaveSpeed.total);
        const D3DXVECTOR3 painted = dab.position;
        dab.position = painted + across * shiftWaveAmount.result * shift;
        renderObject->SetRotatedQuad(i++, dab, width, (1 + heightWaveAmount.result * rise) * height,
                                     1 + alphaWaveAmount.result * fade, colour);
        dab.position = painted;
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
