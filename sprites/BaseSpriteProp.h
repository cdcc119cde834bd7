#pragma once

#include "core/params/ColorParams.h"
#include "core/resources/DocResStore.h"
#include "sprites/ViewObjCtrl.h"

#include <climits>

struct SpriteEntry;

/// The settings that every sprite system shares, the per-sprite hooks that each fills in, and the clocks that
/// the sprite render objects advance.
class LW_BaseSpriteProp : public LW_ViewObjCtrl {
public:
    LW_BaseSpriteProp() = default;
    LW_BaseSpriteProp(const LW_BaseSpriteProp&) = default;

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    ObjectPreview GetPreview(bool play) override;
    void CollectImages(std::vector<CollectedImage>& images) const override;

    /// Places a new sprite.
    virtual void InitSprite(SpriteEntry&) {}
    /// Moves a sprite once per frame.
    virtual void UpdateSprite(SpriteEntry&) {}
    virtual unsigned NextFrameIndex(unsigned frame) const { return (frame + 1) % StripFrames(); }
    virtual int GetSpriteCount() const { return static_cast<int>(count.value); }
    /// The most sprites that the system poses, whatever its count; its sprite array makes no more.
    virtual unsigned MostSprites() const { return UINT_MAX; }
    /// Scales the alpha byte by the timeline's visibility.
    virtual D3DCOLOR ApplyAlpha(D3DCOLOR colour) const;

    /// Advances the view clock and the image's frame clock with the object's local time.
    void SpriteClock(float now);
    /// Files the frames of an old record as one animated image, once, before the object is cloned.
    void UpgradeLegacyImages();

    /// A strip of no frames is one frame.
    unsigned StripFrames() const { return std::max(frames, 1u); }
    uint8_t AlphaByte() const { return transparency.result; }
    /// The colour parameter as a vertex colour of the given alpha.
    D3DCOLOR VertexColour(uint8_t alpha) const
    {
        const COLORREF rgb = colour.value;
        return D3DCOLOR_ARGB(alpha, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    }

    MediaParamT<unsigned> count{1};
    /// In view pixels, before each sprite's scale. Every record supplies it.
    MediaParamT<unsigned> size{0};
    /// In percent, with the alpha byte as its result.
    UINTSclaleTo<unsigned char> transparency{0, -2.55f, 255.0f};
    /// 0 blends by alpha; otherwise additive, or with a second image 1 adds that image.
    MediaParamT<int> blendMode{0};
    SmartCOLORREF colour{0xFFFFFF};
    float alphaRate = 0;
    float alphaMin = 0;
    float alphaMax = 1;
    float scaleMin = 1;
    float scaleMax = 1;
    LW_ImageFileLink image;
    LW_ImageFileLink secondImage;
    unsigned auxFrames = 1;
    float auxRate = 0;
    /// Of the horizontal strip in the image.
    unsigned frames = 1;
    float fps = 0;
    /// The strip is on.
    bool animated = false;
    enum DisplayMode { Still = 0, ResourceFrames = 1, AnimatedImage = 2 };
    int displayMode = Still;
    MediaParamT<int> flipVertical{0};
    MediaParamT<int> flipHorizontal{0};
    /// The quads are rebuilt only when the image's own animation changes frame.
    MediaParamT<int> staticGeometry{0};
    std::vector<float> legacyDurations;
    LinkRecords legacyFrames;
    FileLinkData legacySecond;
    /// Of the image's own animation, with its clock.
    MediaSpeedParam frameSpeed{100, 0.01f};
    /// Cleared before every update; a sprite system may raise it while it moves its sprites.
    bool spriteFlagged = false;
};

/// The abstract base of the concrete sprite systems.
class LW_ParticleSystemCtrl : public LW_BaseSpriteProp {
public:
    virtual std::unique_ptr<LW_ParticleSystemCtrl> Clone() const = 0;
};
