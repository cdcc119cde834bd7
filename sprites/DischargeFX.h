#pragma once

#include "sprites/FXParticleSystemCtrl.h"

#include <algorithm>
#include <vector>

/// One straight piece of an arc.
struct ArcSegment {
    D3DXVECTOR3 centre{0, 0, 0};
    /// Unit vectors along and across the piece.
    D3DXVECTOR3 direction{0, 0, 0};
    D3DXVECTOR3 side{0, 0, 0};
    float length = 0;
};

/// An electric arc between two points: one sprite a segment, a new random zigzag about ten times a second
/// that the segments slide towards, and a glow around it.
class LW_DischargeFXConstructor : public LW_GlowEffectCtrl {
public:
    static constexpr const wchar_t* kClassName = L"LW_DischargeFXConstructor";
    static constexpr int kEffectId = 97;
    static constexpr int kPictureId = 95;
    static constexpr int kPlainPictureId = 98;
    /// Every new segment redraws both zigzags, so the set-up grows with the square of the count.
    static constexpr unsigned kMostSegments = 1024;
    /// Seconds of view-clock time between zigzags.
    static constexpr float kZigzagTime = 0.1f;

    LW_DischargeFXConstructor();
    LW_DischargeFXConstructor(const LW_DischargeFXConstructor& other);

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    void Reset() override;
    std::unique_ptr<LW_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<LW_DischargeFXConstructor>(*this);
    }

    /// Redraws both zigzags for the count.
    void InitSprite(SpriteEntry& sprite) override;
    /// Poses the next segment between its two zigzags.
    void UpdateSprite(SpriteEntry& sprite) override;
    /// Starts the segments over, and draws a new zigzag when its time has come.
    void UpdateEffect() override;
    /// The effect, the arc picture by style, and the default end points while the object may be placed.
    void ReloadEffect() override;

    /// The stored count stays as it was read; only this many segments exist and are drawn.
    unsigned SegmentCount() const { return std::min(count.value, kMostSegments); }
    unsigned MostSprites() const override { return kMostSegments; }
    int GetSpriteCount() const override { return static_cast<int>(SegmentCount()); }

    /// A new random zigzag from the start to the end point, in as many segments as the vector holds.
    void GenerateArc(std::vector<ArcSegment>& arc) const;
    ArcSegment InterpolateSegment(size_t index, float t) const;

    MediaParamT<D3DXVECTOR3> startPoint;
    MediaParamT<D3DXVECTOR3> endPoint;
    UINTSclaleTo<float> jitter{50, 0.01f};
    /// Not 0: picture 95, else 98.
    MediaParamT<int> style{1};
    /// Seconds of local time between flips of a segment's picture.
    UINTSclaleTo<float> flickerInterval{100, -0.001f, 0.1f};
    /// Of the slide between zigzags, per second.
    UINTSclaleTo<float> morphRate{50, 0.1f};
    std::vector<ArcSegment> arcFrom;
    std::vector<ArcSegment> arcTo;
    int segmentCursor = 0;
    float arcTime = 0;
};
