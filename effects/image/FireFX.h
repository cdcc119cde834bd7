#pragma once

#include "core/params/ColorParams.h"
#include "core/resources/ResourceLibrary.h"
#include "effects/image/ImageEffect.h"

/// Animated flames in the region: a pattern and a noise image, scrolled at three rates, coloured from a cool
/// to a hot colour. The flame light layer draws one on a quad of its own through DrawAsEffect.
class LW_FireFX final : public LW_FX_Constructor {
public:
    static constexpr const wchar_t* kClassName = L"LW_FireFX";
    static constexpr int kVersion = 3;
    static constexpr int kEffectId = 92;
    static constexpr int kPatternId = 93;
    static constexpr int kNoiseId = 8;
    static constexpr unsigned kGridSide = 8;

    LW_FireFX();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override { WriteRecord(archive); }
    /// Files both images with the resource manager, then writes this record and the base's.
    void WriteRecord(IOF_Archive& archive) const;

    void LoadEffect(const TextureRef& mask) override;
    void BuildRegionGrid() override;
    void Draw(LW_ABRender& renderer) override;
    std::unique_ptr<LW_FX_Constructor> Clone() const override { return std::make_unique<LW_FireFX>(*this); }

    /// What both draws share: the transforms for a mesh, the images and their scrolling.
    void SetFlameParams(const LW_Frame& mesh);
    /// The flame on a caller's quad, in its own colours and strengths at full visibility, within its mask.
    void DrawAsEffect(LW_ABRender& renderer, const LW_SimpleMesh<DX_V::PT>& mesh);

    /// 0x00BBGGRR.
    SmartCOLORREF hotColour{0x00FFFF};
    SmartCOLORREF coolColour{0x0000FF};
    /// Stored, never read.
    MediaParamT<int> reserved;
    LW_ImageFileLink patternLink{kPatternId, kSharedLibrary};
    LW_ImageFileLink noiseLink{kNoiseId, kSharedLibrary};
    UINTSclaleTo<float> density{100, 0.01f, -1.0f};
    UINTSclaleTo<float> brightness{15, 0.02f};
    /// The grid's texture coordinates run across from 0 to 1 / this.
    UINTSclaleTo<float> patternScale{100, 0.01f};
    TextureRef patternTexture;
    TextureRef noiseTexture;

private:
    /// The colours, the mask and the strengths at the visibility.
    void SetLook(float visibility);

    EffectHandle worldViewProj_{"WorldViewProj"};
    EffectHandle viewProj_{"ViewProj"};
    EffectHandle noise_{"Noise"};
    EffectHandle pattern_{"Pattern"};
    EffectHandle c11_{"c11"};
    EffectHandle c12_{"c12"};
    EffectHandle c13_{"c13"};
    EffectHandle colorK1_{"ColorK1"};
    EffectHandle colorK2_{"ColorK2"};
    EffectHandle backgroundScale_{"bg_scale_factor"};
    EffectHandle mask_{"Mask"};
    EffectHandle background_{"Background"};
    EffectHandle brightness_{"Brightness"};
    EffectHandle density_{"Density"};
    EffectHandle main_{"Main"};
    EffectHandle asEffect_{"AsEffect"};
};
