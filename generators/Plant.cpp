/*
 * Draws a picture that sways through an effect, while its single quad stays as Build wrote it.
 * Update only advances the sway clock, and Render hands that clock and the wave settings to the
 * effect before drawing layer 0. The effect's handles are looked up once in Build and kept for
 * Render.
 */
#include "generators/Plant.h"

#include "generators/ParticlesObj.h"

void LW_Plant::ReadRecord(IOF_Archive& archive, int)
{
    // The speed's result follows in the copy that runs.
    archive->ReadUInt(swaySpeed.value);
    frequency.Read(archive);
    windMagnitude.Read(archive);
    bendMagnitude.Read(archive);
    LW_SingleRectGN::ReadRecord(archive, archive.ReadHead());
}

void LW_Plant::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    swaySpeed.Write(archive);
    frequency.Write(archive);
    windMagnitude.Write(archive);
    bendMagnitude.Write(archive);
    LW_SingleRectGN::Save(archive);
}

void LW_Plant::Build(LW_ParticlesObj& object)
{
    LW_SingleRectGN::Build(object);
    // Cleared first, so that no handle of an earlier effect remains when there is none now.
    handles_ = {};
    if (!fx)
        return;
    // The order must match the members of Handles, which are filled by position.
    handles_ = {fx->GetTechniqueByName("Main"),
                fx->GetParameterByName(nullptr, "Texture"),
                fx->GetParameterByName(nullptr, "Time"),
                fx->GetParameterByName(nullptr, "Frequency"),
                fx->GetParameterByName(nullptr, "WMagnitude"),
                fx->GetParameterByName(nullptr, "BMagnitude"),
                fx->GetParameterByName(nullptr, "color")};
}

void LW_Plant::Update(float time, LW_ParticlesObj&)
{
    swaySpeed.Step(time);
}

void LW_Plant::Render(LW_ABRender& renderer, LW_ParticlesObj& object)
{
    IDirect3DTexture9* image = FrameOf(0);
    if (!fx || !image)
        return;
    // Only the opacity fade dims the plant here; in the other timing modes it is drawn at full
    // alpha.
    const float alpha =
        timing.mode.value == QMI_SmartTiming::FadeOpacity ? timing.Current().Visibility() : 1.0f;
    const D3DXVECTOR4 tint{1, 1, 1, alpha};
    fx->SetTechnique(handles_.main);
    fx->SetTexture(handles_.texture, image);
    fx->SetFloat(handles_.time, swaySpeed.total);
    fx->SetFloat(handles_.frequency, frequency.result);
    fx->SetFloat(handles_.wind, windMagnitude.result);
    fx->SetFloat(handles_.bend, bendMagnitude.result);
    fx->SetVector(handles_.colour, &tint);
    object.DrawLayer(renderer, fx.Get(), 0);
}
