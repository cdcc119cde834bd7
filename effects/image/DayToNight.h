/*
 * Declares a region effect whose own state is two colours and a desaturation; mask, grid and clock
 * come from the base.
 */
#pragma once

#include "core/params/ColorParams.h"
#include "effects/image/ImageEffect.h"

/// Recolours the picture towards night inside its region: multiplies, soft-lights and desaturates it,
/// fading in with the visibility.
class LW_DayToNight final : public LW_FX_Constructor {
public:
    static constexpr const wchar_t* kClassName = L"LW_DayToNight";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    // Builds the grid that DrawRegion uses when mainFX is 0.
    void LoadEffect(const TextureRef& mask) override { LoadEffectWithGrid(mask); }
    void Draw(LW_ABRender& renderer) override;
    std::unique_ptr<LW_FX_Constructor> Clone() const override
    {
        return std::make_unique<LW_DayToNight>(*this);
    }

    SmartCOLORREF multiplyColour;
    SmartColorHSB softLightColour;
    UINTSclaleTo<float> desaturation{0, 0.01f};

private:
    // Looked up by exact spelling; a name the effect lacks is skipped silently.
    EffectHandle multiplyParam_{"mul_color"};
    EffectHandle softLightParam_{"soft_light_color"};
    EffectHandle fadeParam_{"Fade"};
    EffectHandle desaturationParam_{"Disaturate"};
};
