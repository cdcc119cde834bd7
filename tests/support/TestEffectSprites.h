#pragma once

#include "sprites/FXObj.h"

/// Glowing sprites of the tests only: every sprite of `size` stands at `at`.
class TestGlowSprites final : public LW_GlowEffectCtrl {
public:
    TestGlowSprites() { size.value = 40; }

    std::unique_ptr<LW_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<TestGlowSprites>(*this);
    }
    void UpdateSprite(SpriteEntry& sprite) override;
    void UpdateEffect() override { ++effectUpdates; }

    D3DXVECTOR3 at{400, 300, 0};
    int effectUpdates = 0;
};

/// An effect sprite of the tests only: one quad of `width` x `height` at `position`, drawn with the effect's
/// "Common" technique and "Texture1" = `texture`.
class TestFXSprite final : public LW_StatBaseFXCtrl {
public:
    void ReadRecord(IOF_Archive& archive, int) { LW_StatBaseFXCtrl::ReadRecord(archive, archive.ReadHead()); }
    std::unique_ptr<LW_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<TestFXSprite>(*this);
    }
    void UpdateSprite(SpriteEntry& sprite) override;
    bool SetEffectParams(LW_ABRender& renderer, const ParticleGeomArray& geometry) override;

    TextureRef texture;
    /// What SetEffectParams answers.
    bool drawAfter = true;
    int parameterCalls = 0;
};
