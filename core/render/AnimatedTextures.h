#pragma once

#include "core/render/Texture.h"

#include <vector>

/// The frames of an image and the playback position in them. A still image has no durations.
///
/// Stepping passes one frame at most for each call, and time running backwards restarts the frame's clock.
/// Frames and durations come from separate lists of a document; only frames that have both are played.
struct FrameSequence {
    /// Null when there is no frame, or when it did not decode.
    IDirect3DTexture9* CurrentFrame() const { return index < frames.size() ? frames[index].Get() : nullptr; }

    std::vector<TextureRef> frames;
    /// Seconds.
    std::vector<float> durations;
    unsigned index = 0;
    float lastSwitch = 0;

protected:
    void Step(float time, bool forward);
};

/// What the resource store hands out for an image link.
struct TextureFrameSet : FrameSequence {
    /// The set takes the size of the frame added last.
    void AddFrame(const TextureInfo& frame);
    /// Leaves the durations as they are.
    void SetSingleFrame(const TextureInfo& frame);
    TextureInfo GetFirstFrame() const;
    void Advance(float time) { Step(time, true); }
    void AdvanceBackward(float time) { Step(time, false); }

    unsigned width = 0;
    unsigned height = 0;
    float aspect = 1.0f;
};

/// An animated image that may fill only the top-left part of its textures.
struct FrameAnimation : FrameSequence {
    FrameAnimation() = default;
    explicit FrameAnimation(const TextureFrameSet& set);

    void AdvanceForward(float time) { Step(time, true); }
    void AdvanceBackward(float time) { Step(time, false); }

    unsigned imageWidth = 0;
    unsigned imageHeight = 0;
    unsigned textureWidth = 0;
    unsigned textureHeight = 0;
    float uScale = 1.0f;
    float vScale = 1.0f;
    float aspect = 1.0f;
};
