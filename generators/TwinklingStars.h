#pragma once

#include "generators/AirBrush.h"

/// Dabs whose size rests at its painted value and now and then flashes up.
class LW_TwinklingStars final : public LW_AirBrush {
public:
    static constexpr const wchar_t* kClassName = L"LW_TwinklingStars";

    LW_TwinklingStars() { twinkleSpeed.SetScale(0.01f, 1.0f); }

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    /// Gives every dab its twinkle.
    void Build(LW_ParticlesObj& object) override;
    void Update(float time, LW_ParticlesObj& object) override;
    /// A dab of size `a` at a random alpha, drawn from the next update.
    void AddParticle(const D3DXVECTOR3& position, float a, float b, float c, float d) override;
    std::unique_ptr<LW_ParticleGenerator> Clone() const override
    {
        return std::make_unique<LW_TwinklingStars>(*this);
    }

    /// value x 0.01 + 1.
    MediaSpeedParam twinkleSpeed;
};
