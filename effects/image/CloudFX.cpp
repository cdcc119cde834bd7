/*
 * Draws an image, with a threshold, a density and two colours, over a region on a perspective
 * plane. LoadEffect takes the image set and the base's effect and mask, then builds a grid over
 * the region's corners. Draw hands the shader the current frame, the plane and the drift, and
 * leaves the drawing to the base's DrawRegion. The record holds this class's fields first, then
 * the LW_DirectionBased record.
 */
#include "effects/image/CloudFX.h"

#include "core/render/Renderer.h"
#include "effects/image/EffectInputs.h"

void CloudPlaneParams::SetEffectParams(ID3DXEffect* effect)
{
    const float a = depthFactor.result, b = planeHeight.result, c = textureShift.result;
    // The divisor a must not be 0. With a = 2 and b = 0.5 the three values are 0.5, 1.25 and 0.5;
    // with a = 1 the first is 0.
    xTransform_.SetFloats(effect, {(a - 1) / a});
    yTransformH_.SetFloats(effect, {b / a + 1});
    yTransformZ_.SetFloats(effect, {b});
    // Taken as scale x, scale y, offset x, offset y: a flip turns v into 1 - v, which keeps it
    // within 0 to 1.
    textureShift_.SetFloats(effect, {1.0f, flip.value ? -1.0f : 1.0f, -c, flip.value ? 1.0f : 0.0f});
}

void ReadCloudPlaneParams(IOF_Archive& archive, CloudPlaneParams& plane)
{
    plane.depthFactor.Read(archive);
    plane.planeHeight.Read(archive);
    plane.textureShift.Read(archive);
    archive->ReadInt(plane.flip.value);
    plane.storedValue1.Read(archive);
    plane.storedValue2.Read(archive);
}

void WriteCloudPlaneParams(IOF_Archive& archive, const CloudPlaneParams& plane)
{
    plane.depthFactor.Write(archive);
    plane.planeHeight.Write(archive);
    plane.textureShift.Write(archive);
    archive->WriteInt(plane.flip.value);
    plane.storedValue1.Write(archive);
    plane.storedValue2.Write(archive);
}

LW_CloudFX::LW_CloudFX()
{
    zoom.SetScale(0.008f);
    speed.SetScale(0.001f);
}

void LW_CloudFX::ReadRecord(IOF_Archive& archive, int)
{
    ReadColour(archive, colourK1);
    ReadColour(archive, colourK2);
    ReadImageFileLink(archive, cloudImage);
    ReadImageFileLink(archive, secondImage);
    threshold.Read(archive);
    density.Read(archive);
    ReadCloudPlaneParams(archive, plane);
    // The base's version is not used: its record has one layout.
    archive.ReadHead();
    LW_DirectionBased::ReadRecord(archive, 1);
}

void LW_CloudFX::WriteRecord(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    WriteColour(archive, colourK1);
    WriteColour(archive, colourK2);
    WriteImageFileLink(archive, cloudImage);
    WriteImageFileLink(archive, secondImage);
    threshold.Write(archive);
    density.Write(archive);
    WriteCloudPlaneParams(archive, plane);
    LW_DirectionBased::WriteRecord(archive);
}

void LW_CloudFX::LoadEffect(const TextureRef& mask)
{
    // Without a manager cloudSet keeps what it had.
    if (LW_DocResManager* resources = TlsDocResManager.Get())
        cloudSet = resources->GetTexture(cloudImage);
    LW_FX_Constructor::LoadEffect(mask);
    // The grid needs its vertices before BuildRegionGrid fills them.
    grid.Create(2, 2);
    BuildRegionGrid();
}

void LW_CloudFX::BuildRegionGrid()
{
    const auto corner = [&](size_t index, float u, float v) {
        const D3DXVECTOR3& at = region.corners[index].value;
        return DX_V::PT{at.x, at.y, at.z, u, v};
    };
    grid.FillBilinear(corner(0, 0, 0), corner(1, 0, 1), corner(2, 1, 0), corner(3, 1, 1));

    const ViewportInfo& view = GetViewportInfo();
    const float w = static_cast<float>(view.width), h = static_cast<float>(view.height);
    const auto share = [](float length, float whole) { return whole > 0 ? length / whole : 0.0f; };
    const D3DXVECTOR3 &first = region.corners[0].value, &third = region.corners[2].value,
                      &fourth = region.corners[3].value;
    // Width is measured from corner 0 to 2 and height from corner 2 to 3. A region from x = 100 to
    // 500 in a view 1000 wide gives 0.4 and 0.1, so u = 0.5 lands at 0.5 * 0.4 + 0.1 = 0.3 of the
    // view.
    maskShift = {share(third.x - first.x, w), share(first.x, w), share(fourth.y - third.y, h),
                 share(first.y, h)};
}

void LW_CloudFX::Draw(LW_ABRender& renderer)
{
    if (!effect)
        return;
    SetTexture(mask_, MaskTexture().Get());
    // The shader's Background is the cloud image here, not the picture behind the effect.
    SetTexture(background_, cloudSet.CurrentFrame());
    const float k = ZoomFactor();
    SetFloats(scale_, {RendererAspect(renderer) / k, 1 / k});
    SetFloats(threshold_, {threshold.result});
    SetFloats(density_, {density.result});
    const D3DXVECTOR3 k1 = ColourOf(colourK1.value), k2 = ColourOf(colourK2.value);
    SetFloats(colorK1_, {k1.x, k1.y, k1.z});
    SetFloats(colorK2_, {k2.x, k2.y, k2.z});
    const float t = Phase();
    // Negated, because moving the texture coordinates one way makes the image appear to drift the
    // other way.
    SetFloats(velocity_, {-direction.x * t, -direction.y * t});
    SetFloats(maskShift_, {maskShift.x, maskShift.y, maskShift.z, maskShift.w});
    plane.SetEffectParams(effect.Get());
    DrawRegion(renderer);
}
