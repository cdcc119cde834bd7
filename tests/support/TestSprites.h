#pragma once

#include "sprites/BaseSpriteProp.h"

/// A sprite system of the tests and benchmarks only: sprites at random places that drift at one velocity and
/// pulse their alpha.
class TestSprites final : public LW_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"TestSprites";

    TestSprites() { size.value = 40; }

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<LW_ABObj> CreateRenderObject() const override;
    std::unique_ptr<LW_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<TestSprites>(*this);
    }

    void InitSprite(SpriteEntry& sprite) override;
    void UpdateSprite(SpriteEntry& sprite) override;

    /// In view pixels per second of view-clock time.
    D3DXVECTOR3 velocity{0, 0, 0};
};
