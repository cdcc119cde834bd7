#pragma once

#include "core/params/DirectionParams.h"
#include "sprites/FXParticleSystemCtrl.h"

/// One animated explosion at a fixed place: a square that grows as its timeline fades in, filled by an effect
/// that colours a drifting noise through a gradient.
class LW_ExplosionConstructor : public LW_StatBaseFXCtrl {
public:
    static constexpr const wchar_t* kClassName = L"LW_ExplosionConstructor";
    static constexpr int kVersion = 3;

    LW_ExplosionConstructor();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    /// Restarts the noise and the explosion clock, not the view clock.
    void Reset() override;
    std::unique_ptr<LW_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<LW_ExplosionConstructor>(*this);
    }

    void UpdateSprite(SpriteEntry& sprite) override;
    /// The effect, the gradient and noise pictures, and a first noise step.
    void ReloadEffect() override;
    /// Always true: the runtime object draws the square with the effect.
    bool SetEffectParams(LW_ABRender& renderer, const ParticleGeomArray& geometry) override;

    /// The next noise offset. Seeded, the k-th step after a restart gives the k-th pair of draws after
    /// srand(seed), and leaves the shared generator where those draws leave it.
    void NewNoise();

    UINTSclaleTo<float> noiseParam1{21, -0.01f, 1.0f};
    UINTSclaleTo<float> noiseParam2{15, 0.01f};
    UINTSclaleTo<float> noiseParam3{42, 0.01f};
    /// Where the noise drifts.
    MediaDirection direction;
    /// Of the explosion clock, which runs on the view clock's total.
    MediaSpeedParam explosionSpeed{50, 0.005f};
    MediaParamT<unsigned> noiseSeed{0u};
    /// Not 0: the noise comes from the running generator.
    MediaParamT<int> randomNoise{0};
    SmartCOLORREF colour2{0};
    TextureRef gradientTex;
    TextureRef noiseTex;
    D3DXVECTOR2 noiseOld{0, 0};
    D3DXVECTOR2 noiseNew{0, 0};
    float noiseWhole = 0;
    /// The seeded step to come, from 1.
    int noiseDraws = 1;
    /// Of the generator after the last seeded step.
    unsigned noiseState = 0;

private:
    struct Handles {
        D3DXHANDLE main = nullptr, gradient = nullptr, noise = nullptr, colour1 = nullptr, colour2 = nullptr;
        D3DXHANDLE shift = nullptr, params = nullptr, time = nullptr, phase3 = nullptr, phase1 = nullptr;
    } handles_;
};
