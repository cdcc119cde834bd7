/*
 * Draws the region with a bump image whose offset comes from a second clock, hazeSpeed, stepped
 * beside the base's. LoadEffect fetches the bump image, and Save files it with the document when
 * the manager holds its bytes.
 */
#include "effects/image/HeatDistortion.h"

#include "core/render/Renderer.h"
#include "core/resources/DocResManager.h"
#include "core/resources/ResourceLibrary.h"

void LW_HeatDistortion::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadUInt(hazeSpeed.value);
    strength.Read(archive);
    bumpScale.Read(archive);
    LW_FX_Constructor::ReadRecord(archive, archive.ReadHead());
}

void LW_HeatDistortion::Save(IOF_Archive& archive) const
{
    // Without the library only the document can serve the bump image.
    const LW_ImageFileLink bumpLink(kBumpImageId, kSharedLibrary);
    LW_DocResManager* resources = TlsDocResManager.Get();
    if (const FileLinkData* stored = resources ? resources->GetLinkData(bumpLink) : nullptr;
        stored && !stored->bytes.empty())
        resources->CollectImageForSave(bumpLink);
    archive.WriteHead(kClassName, 1);
    archive->WriteUInt(hazeSpeed.value);
    strength.Write(archive);
    bumpScale.Write(archive);
    WriteRecord(archive);
}

void LW_HeatDistortion::LoadEffect(const TextureRef& mask)
{
    LoadEffectWithGrid(mask);
    LW_DocResManager* resources = TlsDocResManager.Get();
    // Without a manager the bump is empty, and Draw then passes a null texture.
    bump = resources ? resources->GetTexture(LW_ImageFileLink(kBumpImageId, kSharedLibrary)).CurrentFrame()
                     : nullptr;
}

void LW_HeatDistortion::StepClock(float localTime)
{
    LW_FX_Constructor::StepClock(localTime);
    // The base steps only its own speed, so the haze clock must be stepped here.
    hazeSpeed.Step(localTime);
}

void LW_HeatDistortion::Draw(LW_ABRender& renderer)
{
    SetCommonParams(renderer);
    SetFloats(strengthParam_, {strength.result * 0.05f});
    // Equal and opposite offsets move the bump along a diagonal.
    SetFloats(offsetParam_, {hazeSpeed.total, -hazeSpeed.total});
    const float width = static_cast<float>(renderer.GetWidth()),
                height = static_cast<float>(renderer.GetHeight());
    const float s = bumpScale.result;
    // Gives the same bump scale per pixel both ways: at 1600 by 800, s = 0.8 gives 0.8 and 0.4. A
    // width of 0 gives 0 instead of a division by zero.
    SetFloats(bumpScaleParam_, {s, width > 0 ? s * height / width : 0});
    SetTexture(bumpParam_, bump.Get());
    DrawRegion(renderer);
}
