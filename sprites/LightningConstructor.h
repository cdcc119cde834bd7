#pragma once

#include "core/params/RangeParam.h"
#include "sprites/BaseSpriteProp.h"

/// Bolts that flash at random places and angles, flicker, and go dark for a random pause.
///
/// A sprite keeps the time of its last flicker test, or the start of its pause, in `timer`, and the length
/// of the pause in `timer2`.
class LW_LightingConstructor final : public LW_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"LW_LightingConstructor";

    LW_LightingConstructor();

    /// Always plays on its random timeline.
    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<LW_ABObj> CreateRenderObject() const override;
    std::unique_ptr<LW_ParticleSystemCtrl> Clone() const override;

    void InitSprite(SpriteEntry& sprite) override;
    void UpdateSprite(SpriteEntry& sprite) override;
    /// The timeline does not fade the bolts.
    D3DCOLOR ApplyAlpha(D3DCOLOR colour) const override { return colour; }

    /// In seconds, from the range in hundredths.
    float DrawPause() const;

    /// Hundredths of a second.
    UIntRangeParam pauses{100, 500};
};

/// Blades standing on the bottom edge that sway in a wave travelling across the view.
///
/// A blade keeps its phase in `vel`.y and its base x in `vel`.z.
class LW_GrassConstructor final : public LW_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"LW_GrassConstructor";

    LW_GrassConstructor() { timing.mode.value = QMI_SmartTiming::ScaleTime; }

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<LW_ABObj> CreateRenderObject() const override;
    std::unique_ptr<LW_ParticleSystemCtrl> Clone() const override;

    void InitSprite(SpriteEntry& sprite) override;
    void UpdateSprite(SpriteEntry& sprite) override;
    /// Fades only when the timing fades the opacity.
    D3DCOLOR ApplyAlpha(D3DCOLOR colour) const override;

    /// Degrees.
    float swayAngle = 3;
};

/// The shear of a blade leaning by the sway s x amplitude degrees; a lean is kept short of flat.
float SwayShear(float sway, float amplitude);
