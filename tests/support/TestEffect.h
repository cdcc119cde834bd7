#pragma once

#include "effects/image/ImageEffect.h"

/// An image effect of the tests only, drawn through the base's common draws.
class TestEffect final : public LW_FX_Constructor {
public:
    static constexpr const wchar_t* kClassName = L"TestEffect";

    enum Path {
        /// DrawFullScreen.
        FullScreen,
        /// SetCommonParams, then DrawRegion.
        Region,
    };

    TestEffect() = default;
    explicit TestEffect(int drawPath) : path(drawPath) {}

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    void LoadEffect(const TextureRef& mask) override { LoadEffectWithGrid(mask); }
    void Draw(LW_ABRender& renderer) override;
    std::unique_ptr<LW_FX_Constructor> Clone() const override { return std::make_unique<TestEffect>(*this); }

    int path = FullScreen;
    /// Not stored.
    int draws = 0;
};
