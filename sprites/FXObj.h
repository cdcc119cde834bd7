#pragma once

#include "core/resources/TextureGuidKey.h"
#include "core/scene/RuntimeObject.h"
#include "sprites/FXParticleSystemCtrl.h"
#include "sprites/ParticleGeomArray.h"

class RenderTargetPair;

/// The runtime object of the effect sprites that set their effect's parameters themselves.
class LW_FXObj : public LW_ABObj, public ParticleGeomArray {
public:
    explicit LW_FXObj(std::unique_ptr<LW_BaseFXCtrl> clone);

    void Draw(LW_ABRender& renderer) override;
    bool NeedsBackground() const override { return false; }
    void Update(float localTime) override;

    LW_BaseFXCtrl& Settings() const { return settings_; }

private:
    LW_BaseFXCtrl& settings_;
};

/// The runtime object of the glowing sprites: a glow mask of the sprites' glow shapes, spread in the glow
/// colour over the picture behind, then the sprites.
class LW_GlowingObj : public LW_ABObj, public ParticleGeomArray {
public:
    static constexpr unsigned kGlowSize = 512;

    explicit LW_GlowingObj(std::unique_ptr<LW_GlowEffectCtrl> clone);

    void Draw(LW_ABRender& renderer) override;
    /// The glow mixes with the picture composed so far; without an effect nothing is drawn at all.
    bool NeedsBackground() const override { return IsActive() && settings_.effect.Get() != nullptr; }
    void Update(float localTime) override;

    LW_GlowEffectCtrl& Settings() const { return settings_; }
    /// "BlendColor": the glow colour with the visibility times the intensity as alpha.
    D3DXVECTOR4 BlendColour() const;
    /// "Blend_Screen" for blend mode 1, else "Blend_Normal".
    D3DXHANDLE MixTechnique() const;

    TextureGuidKey glowKey;
    /// Kept by the resource manager.
    RenderTargetPair* glowTarget = nullptr;

private:
    LW_GlowEffectCtrl& settings_;
    struct Handles {
        D3DXHANDLE blendColour = nullptr, texture1 = nullptr, texture2 = nullptr;
        D3DXHANDLE blendMax = nullptr, blendScreen = nullptr, blendNormal = nullptr, common = nullptr;
    } handles_;
};
