#pragma once

#include "core/params/Callbacks.h"
#include "core/render/AnimatedTextures.h"
#include "core/render/Drawables.h"
#include "core/render/Losable.h"
#include "core/render/QuadGeometry.h"
#include "sprites/SpriteEntry.h"

#include <vector>

class LW_BaseSpriteProp;

/// The sprites of a sprite system and their quads, one for each sprite, in one batch.
///
/// The vertices, rewritten whole by every build, are dynamic and live in the default pool: a managed buffer
/// that the device has drawn from is slow to lock again. They go with the device and come back, to be
/// written afresh, with its reset.
class ParticleGeomArray : public QuadBatchMesh, private QMI_LosableObj {
public:
    /// What one batch of 16-bit indices can draw.
    static constexpr unsigned kMostSprites = 0x10000 / 4;

    ParticleGeomArray() = default;
    ParticleGeomArray(const ParticleGeomArray&) = delete;
    ParticleGeomArray& operator=(const ParticleGeomArray&) = delete;

    /// Follows the system's count from now on, and makes the sprites at once.
    void Bind(LW_BaseSpriteProp& system);
    /// Grows or shrinks the sprites to the count, placing new ones, and makes quad buffers for them.
    void ResizeSprites(unsigned count);
    /// Moves every sprite by the system, in list order.
    void UpdateSprites();
    /// The extra pass of an animated image: texture coordinates that span its part of the texture.
    struct ImageExtent {
        float u, v;
    };
    /// Writes every sprite's quad; with an extent its texture coordinates come from it instead.
    void BuildGeometry(const ImageExtent* extent = nullptr);
    /// Whether the vertices that the buffer holds now have been built.
    bool Built() const { return built_; }
    /// The writing itself: the quads of the first `count` sprites, 4 x `count` vertices.
    void WriteQuads(DX_V::PCT* out, unsigned count, const ImageExtent* extent);
    /// The number of quads that the buffers hold for the system's count.
    unsigned UsableCount() const;
    RectF SpriteBounds(const SpriteEntry& sprite) const;

    LW_BaseSpriteProp* ctrl = nullptr;
    /// In list order, side by side: every frame walks them all, once to move them and once to write quads.
    std::vector<SpriteEntry> sprites;
    float stripLastSwitch = 0;
    unsigned stripFrame = 0;

private:
    /// Steps the strip at most once per build and gives the u range of its current frame.
    std::pair<float, float> StripRange();
    /// Replaces the vertices with dynamic ones for this many quads, unwritten.
    void CreateVertices(unsigned quads);
    void OnLostDevice() override;
    /// Makes the vertices again if they went with the device.
    void OnResetDevice() override;

    bool built_ = false;

    ParamCallbackList<ParticleGeomArray> countCallbacks_{this};
};

/// A sprite array that also plays the sprite image's own frames.
template <class Base>
class AnimatedTexture : public Base {
public:
    /// Steps the frame by the frame clock. Only frames with both a texture and a duration play.
    bool StepImage(float frameClock)
    {
        const size_t playable = std::min(image.frames.size(), image.durations.size());
        if (playable == 0 || texFrame >= playable)
            return false;
        if (frameClock - texLastSwitch < image.durations[texFrame])
            return false;
        texLastSwitch = frameClock;
        texFrame = static_cast<unsigned>((texFrame + 1) % playable);
        return true;
    }

    IDirect3DTexture9* CurrentImage() const
    {
        return texFrame < image.frames.size() ? image.frames[texFrame].Get() : nullptr;
    }

    FrameAnimation image;
    unsigned texFrame = 0;
    float texLastSwitch = 0;
};
