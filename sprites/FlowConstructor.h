#pragma once

#include "core/params/Callbacks.h"
#include "core/params/ScaledParam.h"
#include "sprites/BaseSpriteProp.h"
#include "sprites/BoundControl.h"

#include <array>

/// Sprites that drift along one direction with a sideways wobble, handled at each edge by its control.
class LW_FlowConstructor : public LW_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"LW_FlowConstructor";

    enum Orientation { Upright, AlongFlow, MirroredInX, MirroredInY };

    LW_FlowConstructor();
    /// With its edges and its direction bound to the copy.
    LW_FlowConstructor(const LW_FlowConstructor& other);

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<LW_ABObj> CreateRenderObject() const override;
    std::unique_ptr<LW_ParticleSystemCtrl> Clone() const override;

    void InitSprite(SpriteEntry& sprite) override;
    void UpdateSprite(SpriteEntry& sprite) override;
    /// Follows the fade: the sprites thin out as the object fades.
    int GetSpriteCount() const override;

    /// Shapes and colours a sprite and turns it by the orientation.
    void ApplyFlowShape(SpriteEntry& sprite) const;

    /// Degrees, counter-clockwise on the screen from +x.
    MediaParamT<unsigned> angle{0};
    MediaFloat<unsigned> wobble{0, 3.0f};
    /// How often a second a sprite may pick a new wobble.
    MediaFloat<unsigned> turnRate{0, 0.25f};
    /// Pixels a second.
    float flowSpeed = 0;
    MediaParamT<int> orientation{Upright};
    /// Top, bottom, left and right.
    std::array<LW_BoundControl, 4> edges;
    D3DXVECTOR4 flowDir{0, 0, 0, 0};
    D3DXVECTOR4 flowSide{0, 1, 0, 0};
    D3DXMATRIX flowRotation = Identity();

private:
    void BindEdges();
    void ComputeFlowVectors(unsigned degrees);

    ParamCallbackList<LW_FlowConstructor> angleCallbacks_{this};
};

/// Rain streaks: a fast flow downwards whose drops come and go by their alpha.
class LW_RainConstructor final : public LW_FlowConstructor {
public:
    static constexpr const wchar_t* kClassName = L"LW_RainConstructor";

    LW_RainConstructor();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<LW_ParticleSystemCtrl> Clone() const override;

    void InitSprite(SpriteEntry& sprite) override;
    /// The edges' fades act on a full alpha and are dropped.
    void UpdateSprite(SpriteEntry& sprite) override;

    D3DXMATRIX dropRotation;
};
