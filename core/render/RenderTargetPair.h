#pragma once

#include "core/render/TargetRedirect.h"

/// Two render-target textures used in turn, so that one can be read while the other is drawn into.
/// Without textures, Begin, Flip and End do nothing.
class RenderTargetPair {
public:
    /// False, leaving no textures, for a size of 0 or one that the device refuses.
    bool Create(unsigned width, unsigned height);
    /// Also resamples the source, when there is one, into the current texture.
    bool CreateFrom(const TextureRef& source, unsigned width, unsigned height);
    /// The size is remembered.
    void ReleaseTextures();

    bool Begin() { return redirect_.Begin(Current()); }
    /// Goes on in the other texture, cleared to opaque black, and returns the one just finished.
    const TextureRef& Flip();
    bool End() { return redirect_.End(); }
    bool Active() const { return redirect_.Active(); }

    const TextureRef& Current() const { return textures_[index_]; }
    unsigned Width() const { return width_; }
    unsigned Height() const { return height_; }

private:
    TextureRef textures_[2];
    TargetRedirect redirect_;
    unsigned width_ = 0;
    unsigned height_ = 0;
    int index_ = 0;
};
