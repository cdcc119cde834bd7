#include "effects/image/FireFX.h"

#include "core/render/DeviceUtil.h"
#include "core/render/PictureLayout.h"
#include "core/render/Renderer.h"
#include "core/resources/DocResManager.h"
#include "effects/image/EffectInputs.h"

LW_FireFX::LW_FireFX()
{
    effectLink = LW_HLSLEffectFile(kEffectId, kSharedLibrary);
    speed.value = 50;
    speed.SetScale(0.02f);
}

void LW_FireFX::ReadRecord(IOF_Archive& archive, int version)
{
    if (version >= 2) {
        // Version 2 kept the region in this record; later ones keep it in the base's.
        if (version == 2)
            ReadMediaQuad(archive, region);
        ReadColour(archive, hotColour);
        ReadColour(archive, coolColour);
        archive->ReadInt(reserved.value);
        ReadImageFileLink(archive, patternLink);
        ReadImageFileLink(archive, noiseLink);
        if (version == 2)
            archive->ReadInt(regionValue.value);
        density.Read(archive);
        brightness.Read(archive);
        patternScale.Read(archive);
    }
    LW_FX_Constructor::ReadRecord(archive, archive.ReadHead());
}

void LW_FireFX::WriteRecord(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, kVersion);
    WriteColour(archive, hotColour);
    WriteColour(archive, coolColour);
    archive->WriteInt(reserved.value);
    WriteImageFileLink(archive, patternLink);
    WriteImageFileLink(archive, noiseLink);
    density.Write(archive);
    brightness.Write(archive);
    patternScale.Write(archive);
    LW_FX_Constructor::WriteRecord(archive);
}

void LW_FireFX::LoadEffect(const TextureRef& mask)
{
    LW_FX_Constructor::LoadEffect(mask);
    patternTexture = CurrentFrameOf(patternLink);
    noiseTexture = CurrentFrameOf(noiseLink);
    grid.Create(kGridSide, kGridSide);
    BuildRegionGrid();
}

void LW_FireFX::BuildRegionGrid()
{
    // A scale of 0 would stretch the pattern without end.
    const float across = 1 / (patternScale.result != 0 ? patternScale.result : 1.0f);
    const auto corner = [&](size_t index, float u, float v) {
        const D3DXVECTOR3& at = region.corners[index].value;
        return DX_V::PT{at.x, at.y, at.z, u, v};
    };
    grid.FillBilinear(corner(0, 0, 0), corner(1, 0, 1), corner(2, across, 0), corner(3, across, 1));
}

void LW_FireFX::SetFlameParams(const LW_Frame& mesh)
{
    const PictureLayout& layout = *TlsViewLayout.Get();
    SetMatrix(worldViewProj_, layout.ComposeWorld(mesh.world) * layout.view * layout.projection);
    SetMatrix(viewProj_, layout.placement * layout.projection);
    SetTexture(noise_, noiseTexture.Get());
    SetTexture(pattern_, patternTexture.Get());
    const float t = Phase();
    SetFloats(c11_, {0, 1.3f * t});
    SetFloats(c12_, {0, 2.1f * t});
    SetFloats(c13_, {0, 2.3f * t});
}

void LW_FireFX::SetLook(float visibility)
{
    const D3DXVECTOR3 cool = ColourOf(coolColour.value), rise = ColourOf(hotColour.value) - cool;
    SetFloats(colorK1_, {cool.x, cool.y, cool.z});
    SetFloats(colorK2_, {rise.x, rise.y, rise.z});
    const ViewportInfo& view = GetViewportInfo();
    const auto inverse = [](unsigned size) { return size > 0 ? 1 / static_cast<float>(size) : 0.0f; };
    SetFloats(backgroundScale_, {inverse(view.width), inverse(view.height)});
    SetTexture(mask_, MaskTexture().Get());
    SetFloats(brightness_, {brightness.result * visibility * visibility});
    SetFloats(density_, {visibility * (density.result + 1) - 1});
}

void LW_FireFX::Draw(LW_ABRender& renderer)
{
    if (!effect)
        return;
    const ClipPlanesOffScope unclipped;
    SetFlameParams(grid);
    SetLook(timing.Current().Visibility());
    SetTexture(background_, renderer.GetBackground().Get());

    // MainFX only decides whether the background is taken: the fire draws its region either way.
    SetTechnique(main_);
    renderer.DrawGridWithEffect(grid, effect.Get());
}

void LW_FireFX::DrawAsEffect(LW_ABRender& renderer, const LW_SimpleMesh<DX_V::PT>& mesh)
{
    if (!effect)
        return;
    const ClipPlanesOffScope unclipped;
    SetFlameParams(mesh);
    // Its own look at full strength: the effect is the document's, shared with every fire that names it,
    // and what another fire's draw left in it (its mask, or a density that faded it out) is not this one's.
    SetLook(1);
    SetTechnique(asEffect_);
    renderer.DrawQuadWithEffect(mesh, effect.Get());
}
