#pragma once

#include "core/params/ShapeParams.h"
#include "sprites/BaseSpriteProp.h"

/// One picture, placed and turned by the user. Its placement follows the turned picture.
class LW_StatObjConstructor : public LW_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"LW_StatObjConstructor";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    /// A new object is centred in the view first.
    std::unique_ptr<LW_ABObj> CreateRenderObject() const override;
    std::unique_ptr<LW_ParticleSystemCtrl> Clone() const override;

    void GetPlacementQuad(QuadGeometry& quad) const override;
    bool HitTest(float x, float y) const override { return placement.HitTest(x, y); }
    void InitSprite(SpriteEntry& sprite) override;

    /// Sets the edges of `placement` to the bounding box of the turned picture.
    void FitPlacementToSprite(const SpriteEntry& sprite);

    int CentreX() const { return placement.extra[0].value; }
    int CentreY() const { return placement.extra[1].value; }

    /// Its two further values are the centre.
    MediaRectangle placement;
    /// Degrees.
    MediaParamT<unsigned> rotation{0};
    D3DXMATRIX rotationMatrix = Identity();
};

/// A picture that sways about the middle of its bottom edge, on the image's frame clock.
class LW_FlowerConstructor final : public LW_StatObjConstructor {
public:
    static constexpr const wchar_t* kClassName = L"LW_FlowerConstructor";

    LW_FlowerConstructor() { timing.mode.value = QMI_SmartTiming::ScaleTime; }

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<LW_ParticleSystemCtrl> Clone() const override;

    void UpdateSprite(SpriteEntry& sprite) override;
    /// Fades only when the timing fades the opacity.
    D3DCOLOR ApplyAlpha(D3DCOLOR colour) const override;

    /// Degrees.
    float swayAngle = 1.5f;
};

/// A picture strip that shows a different frame at every step.
class LW_DischargeConstructor final : public LW_StatObjConstructor {
public:
    static constexpr const wchar_t* kClassName = L"LW_DischargeConstructor";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<LW_ParticleSystemCtrl> Clone() const override;

    /// With fewer than two frames there is no other: 0.
    unsigned NextFrameIndex(unsigned frame) const override;
};
