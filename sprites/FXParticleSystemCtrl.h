#pragma once

#include "core/ComRef.h"
#include "core/resources/FileLink.h"
#include "sprites/BaseSpriteProp.h"

class LW_ABRender;
class ParticleGeomArray;
class QMI_SmartTiming;

/// The current frame of an image link from the current resource manager, or none.
TextureRef CurrentFrameOf(const LW_ImageFileLink& link);
/// An old record's timing, kept in milliseconds, as the object's random timeline in hundredths of a second.
void InstallMillisecondTimeline(QMI_SmartTiming& timing, unsigned fadeIn, unsigned shown, unsigned fadeOut,
                                unsigned hidden);

/// A sprite system drawn through a compiled effect of its own.
class LW_FXParticleSystemCtrl : public LW_ParticleSystemCtrl {
public:
    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    /// Takes the effect of the link from the current resource manager; the runtime object calls it once.
    virtual void ReloadEffect();

    LW_HLSLEffectFile effectLink;
    ComRef<ID3DXEffect> effect;
};

/// Sprites with a coloured glow around them, drawn by an LW_GlowingObj.
class LW_GlowEffectCtrl : public LW_FXParticleSystemCtrl {
public:
    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<LW_ABObj> CreateRenderObject() const override;

    /// The effect, then the glow's shape and the sprite's image.
    void ReloadEffect() override;
    /// Runs before the sprites move, each frame.
    virtual void UpdateEffect() {}

    /// COLORREF.
    SmartCOLORREF glowColour{0};
    UINTSclaleTo<float> glowIntensity{100, 0.01f};
    /// The current frames of `secondImage` and `image`.
    TextureRef secondTex;
    TextureRef imageTex;
};

/// Sprites whose system sets the effect's parameters itself, drawn by an LW_FXObj.
class LW_BaseFXCtrl : public LW_FXParticleSystemCtrl {
public:
    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<LW_ABObj> CreateRenderObject() const override;

    /// Before each draw. False when the system has drawn by itself, or nothing is to be drawn.
    virtual bool SetEffectParams(LW_ABRender& renderer, const ParticleGeomArray& geometry) = 0;
};

/// An effect sprite at one place, of one width and height.
class LW_StatBaseFXCtrl : public LW_BaseFXCtrl {
public:
    static constexpr int kVersion = 2;

    /// In the middle of the view current at construction.
    LW_StatBaseFXCtrl();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    MediaParamT<D3DXVECTOR3> position;
    /// In view pixels; an old record without them leaves 0.
    MediaParamT<unsigned> height{0u};
    MediaParamT<unsigned> width{0u};
};
