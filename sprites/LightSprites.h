#pragma once

#include "sprites/BaseSpriteProp.h"

/// Tall sheared rays of light that sway sideways and breathe in alpha.
class LW_GodRayConstructor final : public LW_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"LW_GodRayConstructor";
    /// Nearly flat rays lean by this much at most, rather than by a shear without bound.
    static constexpr float kMostShear = 100;

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<LW_ABObj> CreateRenderObject() const override;
    std::unique_ptr<LW_ParticleSystemCtrl> Clone() const override;

    void InitSprite(SpriteEntry& sprite) override;
    void UpdateSprite(SpriteEntry& sprite) override;

    /// The view's height, the size's width, sheared by the lean.
    void ApplyRayShape(SpriteEntry& sprite) const;

    /// Degrees; 90 stands upright.
    MediaParamT<unsigned> rayAngle{80};
};

/// Small sprites that drift and grow with their alpha.
class LW_SparkleConstructor final : public LW_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"LW_SparkleConstructor";

    LW_SparkleConstructor() { viewFlag = true; }

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<LW_ABObj> CreateRenderObject() const override;
    std::unique_ptr<LW_ParticleSystemCtrl> Clone() const override;

    void InitSprite(SpriteEntry& sprite) override;
    void UpdateSprite(SpriteEntry& sprite) override;
};
