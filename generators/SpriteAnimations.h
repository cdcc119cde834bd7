#pragma once

#include "generators/PlacementGenerators.h"
#include "generators/Processes.h"

/// Animated sprites that wander at random inside the region, each driven by its own Brownian process.
class LW_BrownAnimation final : public LW_ParticleRctRgnGenerator {
public:
    static constexpr const wchar_t* kClassName = L"LW_BrownAnimation";

    LW_BrownAnimation();
    /// The copy's sprites wander by the copy's own settings.
    LW_BrownAnimation(const LW_BrownAnimation& other);
    LW_BrownAnimation& operator=(const LW_BrownAnimation&) = delete;

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    /// The sprites start again on every build.
    void Build(LW_ParticlesObj& object) override;
    /// Steps the frames and the sprites, keeps their number and writes a quad for each.
    void Update(float time, LW_ParticlesObj& object) override;
    void Render(LW_ABRender& renderer, LW_ParticlesObj& object) override { DrawStraight(renderer, object); }
    bool NeedsBackground() const override { return false; }
    std::unique_ptr<LW_ParticleGenerator> Clone() const override
    {
        return std::make_unique<LW_BrownAnimation>(*this);
    }

    /// The sprites kept, within what a generator's list holds.
    size_t SpriteCount() const;

    MediaParamT<unsigned> spriteCount{0u};
    UINTSclaleTo<float> spriteScale{0, 0.01f};
    UINTSclaleTo<float> wanderSpeed{0, 0.04f};
    MediaSpeedParam frameSpeed{100, 0.01f};
    UINTSclaleTo<float> retargetTime{0, 0.08f, 0.25f};
    UINTSclaleTo<float> steerTime{0, 0.02f, 0.02f};
    BrownianSettings brownian;
};

/// One animated sprite walking back and forth along the points of the path, turned along its way or
/// mirrored by its direction if asked.
class LW_PathAnimtion final : public LW_PathGenerator {
public:
    static constexpr const wchar_t* kClassName = L"LW_PathAnimtion";
    enum Orientation { Turned = 1, MirroredByX = 2, MirroredByY = 3 };

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    /// The walk starts again at the first point on every build.
    void Build(LW_ParticlesObj& object) override;
    void Update(float time, LW_ParticlesObj& object) override;
    void Render(LW_ABRender& renderer, LW_ParticlesObj& object) override { DrawStraight(renderer, object); }
    bool NeedsBackground() const override { return false; }
    std::unique_ptr<LW_ParticleGenerator> Clone() const override
    {
        return std::make_unique<LW_PathAnimtion>(*this);
    }

    /// Moves `currentPosition` the distance along the path, turning back at either end.
    void Walk(float distance);

    /// Pixels a second along the path.
    MediaSpeedParam moveSpeed{1, 3.0f};
    MediaSpeedParam frameSpeed{100, 0.01f};
    UINTSclaleTo<float> spriteScale{0, 0.01f};
    MediaParamT<int> orientation{0};
    MediaParamT<int> flipV{0};
    MediaParamT<int> flipH{0};

    D3DXVECTOR3 previousPosition{0, 0, 0};
    D3DXVECTOR3 currentPosition{0, 0, 0};
    /// Along the current segment.
    float travelled = 0;
    /// The point the current segment starts at.
    size_t segmentCursor = 0;
    bool backwards = false;
    /// The way a turned sprite last moved.
    D3DXVECTOR3 heading{1, 0, 0};
};
