#pragma once

#include "generators/PlacementGenerators.h"

/// A plant picture that sways: one quad drawn with the effect's "Main", which the plant gives a running time
/// and its wave settings.
class LW_Plant final : public LW_SingleRectGN {
public:
    static constexpr const wchar_t* kClassName = L"LW_Plant";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    void Build(LW_ParticlesObj& object) override;
    /// Steps the sway clock only.
    void Update(float time, LW_ParticlesObj& object) override;
    void Render(LW_ABRender& renderer, LW_ParticlesObj& object) override;
    bool NeedsBackground() const override { return false; }
    std::unique_ptr<LW_ParticleGenerator> Clone() const override { return std::make_unique<LW_Plant>(*this); }

    /// Its total is the effect's "Time".
    MediaSpeedParam swaySpeed{1, 0.02f};
    UINTSclaleTo<float> frequency{0, 0.1f};
    UINTSclaleTo<float> windMagnitude{0, 0.002f};
    UINTSclaleTo<float> bendMagnitude{0, 0.002f};

private:
    struct Handles {
        D3DXHANDLE main = nullptr;
        D3DXHANDLE texture = nullptr;
        D3DXHANDLE time = nullptr;
        D3DXHANDLE frequency = nullptr;
        D3DXHANDLE wind = nullptr;
        D3DXHANDLE bend = nullptr;
        D3DXHANDLE colour = nullptr;
    };

    Handles handles_;
};
