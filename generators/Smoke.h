#pragma once

#include "generators/OriginGenerator.h"

/// Puffs of smoke streaming out of the generator's point: each leaves in a direction of the sector, drifts
/// sideways, grows, turns, fades in quickly and out steadily. Built with five seconds of smoke in the air.
///
/// Each puff is one moving origin of the base; the particle lists are not used.
class LW_Smoke final : public LW_ParticleOriginGenerator {
public:
    static constexpr const wchar_t* kClassName = L"LW_Smoke";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    void Render(LW_ABRender& renderer, LW_ParticlesObj& object) override { DrawStraight(renderer, object); }
    void Update(float time, LW_ParticlesObj& object) override;
    void Build(LW_ParticlesObj& object) override;
    /// The puffs are drawn over the picture, never through the background.
    bool NeedsBackground() const override { return false; }
    std::unique_ptr<ParticleOrigin> NewOrigin() override;
    std::unique_ptr<LW_ParticleGenerator> Clone() const override { return std::make_unique<LW_Smoke>(*this); }

    /// Sideways, in view units a second squared; stored 50 is none.
    UINTSclaleTo<float> drift{0, 2.0f, -100.0f};
};
