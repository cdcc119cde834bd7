#pragma once

#include "generators/PlacementGenerators.h"

/// An animated picture in a region, played forwards or backwards on its own clock, tinted by the colour and
/// faded with the timeline.
class LW_StaticAnimation final : public LW_SingleRectGN {
public:
    static constexpr const wchar_t* kClassName = L"LW_StaticAnimation";
    /// The library's effect, unless the document names another.
    static constexpr int kDefaultEffectId = 116;

    LW_StaticAnimation();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    void Build(LW_ParticlesObj& object) override;
    /// Steps the clock and the first image's frames.
    void Update(float time, LW_ParticlesObj& object) override;
    void Render(LW_ABRender& renderer, LW_ParticlesObj& object) override;
    bool NeedsBackground() const override { return false; }
    std::unique_ptr<LW_ParticleGenerator> Clone() const override
    {
        return std::make_unique<LW_StaticAnimation>(*this);
    }

    MediaSpeedParam frameSpeed{1, 0.01f};
    /// Not 0: backwards.
    MediaParamT<int> reverse{0};

private:
    struct Handles {
        D3DXHANDLE blendNormal = nullptr;
        D3DXHANDLE texture = nullptr;
        D3DXHANDLE colour = nullptr;
    };

    Handles handles_;
};
