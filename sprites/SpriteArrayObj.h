#pragma once

#include "core/scene/RuntimeObject.h"
#include "sprites/BaseSpriteProp.h"
#include "sprites/ParticleGeomArray.h"

/// The runtime object of the plain sprite systems: it moves the sprites, plays the image and draws the quads.
class LW_SpriteArrayObj final : public LW_ABObj, public AnimatedTexture<ParticleGeomArray> {
public:
    explicit LW_SpriteArrayObj(std::unique_ptr<LW_ParticleSystemCtrl> clone);

    void Draw(LW_ABRender& renderer) override;
    void Reset() override;
    void Update(float localTime) override;
    bool HitTest(POINT point) const override;
    void CollectScreenRects(std::vector<RectF>& rects) const override;

    /// Sets the pixel rectangle from the fractions. Only an editor needs it.
    void SyncPlacement() { ctrl->SyncRectangle(); }
    TextureRef GetSecondTexture() const { return secondTexture; }
    /// What DrawSpriteArray needs of this frame.
    SpriteArrayView View() const;

    LW_BaseSpriteProp& Settings() const { return *ctrl; }

    TextureRef secondTexture;

private:
    LW_SpriteArrayObj(LW_ParticleSystemCtrl& system, std::unique_ptr<LW_ParticleSystemCtrl>&& clone);
};

/// The runtime object of a plain sprite system: on a clone whose old image data has been filed.
std::unique_ptr<LW_ABObj> CreateSpriteArrayObject(const LW_ParticleSystemCtrl& system);
std::unique_ptr<LW_ABObj> CreateSpriteArrayObject(std::unique_ptr<LW_ParticleSystemCtrl> clone);
