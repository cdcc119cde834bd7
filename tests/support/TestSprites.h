#pragma once

#include "sprites/BaseSpriteProp.h"
#include "sprites/BoundControl.h"

/// A sprite system of the tests and benchmarks only: sprites at random places that drift at one velocity
/// along their direction factors, pulse their alpha and hand themselves to the edge controls.
class TestSprites final : public LW_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"TestSprites";

    TestSprites() { size.value = 40; }
    /// With the edge controls bound to the copy.
    TestSprites(const TestSprites& other);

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
    /// Tried in order until one has the sprite in hand. Not stored.
    std::vector<LW_BoundControl> edges;
};
