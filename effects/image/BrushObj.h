#pragma once

#include "effects/image/ImageEffect.h"

/// The runtime object of an image effect: runs a clone of the effect, with the mask that the document stored
/// under the effect's key.
class LW_BrushObj final : public LW_ABObj {
public:
    explicit LW_BrushObj(std::unique_ptr<LW_FX_Constructor> clone);

    /// An effect that could not be loaded draws nothing.
    void Draw(LW_ABRender& renderer) override;
    /// Only while active, and never without an effect: the background taken would be drawn by no one.
    bool NeedsBackground() const override;
    void Update(float localTime) override { effect_.StepClock(localTime); }
    void ForwardNotify(int what, int) override { effect_.Notify(what); }
    ObjectKind GetKind() const override { return ObjectKind::ImageEffect; }

    LW_FX_Constructor& Effect() const { return effect_; }

private:
    LW_FX_Constructor& effect_;
};
