#pragma once

#include "sprites/BaseSpriteProp.h"

/// Sprites that swim about their rectangle, turning back at its sides and facing the way they go.
class LW_FishConstructor : public LW_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"LW_FishConstructor";

    LW_FishConstructor() = default;
    LW_FishConstructor(float speedX, float speedY) : maxSpeedX(speedX), maxSpeedY(speedY) {}

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<LW_ABObj> CreateRenderObject() const override;
    std::unique_ptr<LW_ParticleSystemCtrl> Clone() const override;

    void InitSprite(SpriteEntry& sprite) override;
    void UpdateSprite(SpriteEntry& sprite) override;

    /// Pixels a second.
    float maxSpeedX = 80;
    float maxSpeedY = 50;
};

/// Fish that fade with the object's timeline, one of them starting afresh each time it comes back.
class LW_GhostConstructor final : public LW_FishConstructor {
public:
    static constexpr const wchar_t* kClassName = L"LW_GhostConstructor";

    LW_GhostConstructor();

    /// Gives a first-version record the random timeline that such documents played on.
    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<LW_ParticleSystemCtrl> Clone() const override;

    void InitSprite(SpriteEntry& sprite) override;
    void UpdateSprite(SpriteEntry& sprite) override;

    /// The timeline was hidden at the last update. Not stored.
    bool wasHidden = false;
};

/// Fish that keep flying briskly.
class LW_BirdConstructor final : public LW_FishConstructor {
public:
    static constexpr const wchar_t* kClassName = L"LW_BirdConstructor";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<LW_ParticleSystemCtrl> Clone() const override;

    void UpdateSprite(SpriteEntry& sprite) override;
};

/// Soft sprites that drift, bounce off the edges on their centres, breathe in alpha and turn slowly.
class LW_FogConstructor final : public LW_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"LW_FogConstructor";

    LW_FogConstructor();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<LW_ABObj> CreateRenderObject() const override;
    std::unique_ptr<LW_ParticleSystemCtrl> Clone() const override;

    void InitSprite(SpriteEntry& sprite) override;
    void UpdateSprite(SpriteEntry& sprite) override;

    float maxSpeedX = 40;
    float maxSpeedY = 40;
};
