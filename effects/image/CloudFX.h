#pragma once

#include "core/params/ColorParams.h"
#include "core/render/AnimatedTextures.h"
#include "effects/image/DirectionBased.h"

/// The values of the perspective plane on which the cloud texture lies.
struct CloudPlaneParams {
    void SetEffectParams(ID3DXEffect* effect);

    /// a, at least 1.
    UINTSclaleTo<float> depthFactor{0, 0.02f, 1.0f};
    UINTSclaleTo<float> planeHeight{0, 0.25f};
    UINTSclaleTo<float> textureShift{0, 0.01f};
    MediaParamT<int> flip{0};
    /// Stored and copied only.
    UINTSclaleTo<float> storedValue1{0, 0.1f, 1.0f};
    UINTSclaleTo<float> storedValue2{0, 0.01f};

private:
    EffectHandle xTransform_{"PX_Transform"};
    EffectHandle yTransformH_{"PY_TransformH"};
    EffectHandle yTransformZ_{"PY_TransformZ"};
    EffectHandle textureShift_{"tex_shift"};
};

void ReadCloudPlaneParams(IOF_Archive& archive, CloudPlaneParams& plane);
void WriteCloudPlaneParams(IOF_Archive& archive, const CloudPlaneParams& plane);

/// Drifting clouds in the region: an image of its own, thresholded and coloured, on a perspective plane.
class LW_CloudFX final : public LW_DirectionBased {
public:
    static constexpr const wchar_t* kClassName = L"LW_CloudFX";

    LW_CloudFX();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override { WriteRecord(archive); }
    /// Files both images with the resource manager first.
    void WriteRecord(IOF_Archive& archive) const;

    void LoadEffect(const TextureRef& mask) override;
    /// The cloud image covers the region once; the mask shift finds the view's mask from it.
    void BuildRegionGrid() override;
    void Draw(LW_ABRender& renderer) override;
    std::unique_ptr<LW_FX_Constructor> Clone() const override { return std::make_unique<LW_CloudFX>(*this); }

    SmartCOLORREF colourK1{0};
    SmartCOLORREF colourK2{0};
    LW_ImageFileLink cloudImage;
    /// Stored and copied; never loaded.
    LW_ImageFileLink secondImage;
    UINTSclaleTo<float> threshold{0, 0.02f, 1.0f};
    UINTSclaleTo<float> density{0, 0.02f};
    CloudPlaneParams plane;
    TextureFrameSet cloudSet;
    TextureFrameSet secondSet;
    /// Region width and left edge, height and top edge, as shares of the view.
    D3DXVECTOR4 maskShift{0, 0, 0, 0};

private:
    EffectHandle mask_{"Mask"};
    EffectHandle background_{"Background"};
    EffectHandle scale_{"Scale"};
    EffectHandle threshold_{"Threshold"};
    EffectHandle density_{"Density"};
    EffectHandle colorK1_{"ColorK1"};
    EffectHandle colorK2_{"ColorK2"};
    EffectHandle velocity_{"Velocity"};
    EffectHandle maskShift_{"mask_tex_shift"};
};
