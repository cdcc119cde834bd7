/*
 * Plays the first image's frames and draws them as layer 0 with an effect. Build lets the base
 * prepare the object and then looks up the effect's handles, Update only picks the frame, and
 * Render passes the image and tint to the effect before drawing. Without an effect or an image
 * nothing is drawn.
 */
#include "generators/StaticAnimation.h"

#include "core/params/ColorParams.h"
#include "core/resources/ResourceLibrary.h"
#include "generators/ParticlesObj.h"

LW_StaticAnimation::LW_StaticAnimation()
{
    effect = LW_HLSLEffectFile(kDefaultEffectId, kSharedLibrary);
}

void LW_StaticAnimation::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadUInt(frameSpeed.value);
    archive->ReadInt(reverse.value);
    LW_SingleRectGN::ReadRecord(archive, archive.ReadHead());
}

void LW_StaticAnimation::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    frameSpeed.Write(archive);
    archive->WriteInt(reverse.value);
    LW_SingleRectGN::Save(archive);
}

void LW_StaticAnimation::Build(LW_ParticlesObj& object)
{
    LW_SingleRectGN::Build(object);
    // Handles belong to the effect they were looked up in, so old ones are cleared even when there
    // is no effect now.
    handles_ = {};
    if (fx)
        handles_ = {fx->GetTechniqueByName("Blend_Normal"), fx->GetParameterByName(nullptr, "Texture"),
                    fx->GetParameterByName(nullptr, "Color")};
}

void LW_StaticAnimation::Update(float time, LW_ParticlesObj&)
{
    frameSpeed.Step(time);
    if (frames.empty())
        return;
    if (reverse.value != 0)
        frames[0].AdvanceBackward(frameSpeed.total);
    else
        frames[0].Advance(frameSpeed.total);
}

void LW_StaticAnimation::Render(LW_ABRender& renderer, LW_ParticlesObj& object)
{
    IDirect3DTexture9* image = FrameOf(0);
    if (!fx || !image)
        return;
    const D3DXVECTOR3 rgb = ColourOf(colour.color.value);
    // Visibility 0.5 and an alpha of 128 give an opacity of about 0.25.
    const D3DXVECTOR4 tint{rgb.x, rgb.y, rgb.z,
                           timing.Current().Visibility() * static_cast<float>(colour.Alpha()) / 255};
    fx->SetTechnique(handles_.blendNormal);
    fx->SetTexture(handles_.texture, image);
    fx->SetVector(handles_.colour, &tint);
    object.DrawLayer(renderer, fx.Get(), 0);
}
