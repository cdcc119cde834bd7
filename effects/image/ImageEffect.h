#pragma once

#include "core/params/ScaledParam.h"
#include "core/params/ShapeParams.h"
#include "core/render/GridMesh.h"
#include "core/resources/TextureGuidKey.h"
#include "core/scene/RuntimeObject.h"
#include "effects/image/EffectHandle.h"

#include <initializer_list>

class LW_ABRender;

/// Base of every image effect: redraws the picture through a compiled effect, over the whole screen or inside
/// its region, limited by a painted mask, with a phase clock for its animation.
class LW_FX_Constructor : public LW_ABObj_Constructor {
public:
    static constexpr const wchar_t* kRecordName = L"LW_FX_Constructor";
    static constexpr int kVersion = 4;
    /// Masks are stored at this size.
    static constexpr unsigned kMaskSize = 512;

    LW_FX_Constructor();
    /// Shares the mask, the effect and the grid's buffers; the parameters recompute what derives from them.
    LW_FX_Constructor(const LW_FX_Constructor& other);
    /// Assigns the fields of this class only, the clock's state included, sharing what the copy shares.
    LW_FX_Constructor& operator=(const LW_FX_Constructor& other);

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    /// Files the mask with the resource manager, then writes this class's record and its base's.
    void WriteRecord(IOF_Archive& archive) const;

    void Reset() override;
    void CollectScreenRects(std::vector<RectF>& rects) const override;
    std::unique_ptr<LW_ABObj> CreateRenderObject() const override;
    /// The mask is dropped with the old key.
    void RenewIds() override { NewMask(); }
    bool IsSimple() const override { return false; }

    /// Takes the effect of the link from the current resource manager, then the mask.
    virtual void LoadEffect(const TextureRef& mask);
    /// Spreads the grid over the region; nothing without a grid.
    virtual void BuildRegionGrid();
    virtual TextureRef& MaskTexture() { return maskTexture; }
    virtual void StepClock(float localTime);
    virtual void Draw(LW_ABRender& renderer) = 0;
    virtual bool NeedsBackground() const { return mainFX.value != 0; }
    virtual void SetMaskTexture(const TextureRef& mask) { maskTexture = mask; }
    virtual std::unique_ptr<LW_FX_Constructor> Clone() const = 0;

    void NewMask();
    /// LoadEffect with a 2 x 2 grid over the region, for the effects that draw there.
    void LoadEffectWithGrid(const TextureRef& mask);
    /// 2 triangle, 3 sine, 4 noise, from -1 to 1 over the phase; any other kind gives 0.
    float Waveform(int kind) const;

    /// "Scale", "Mask", "Background" and the technique.
    void SetCommonParams(LW_ABRender& renderer);
    /// Sets the technique, a two-float "Scale", "Mask" and "Background" and draws over the whole picture.
    void DrawFullScreen(LW_ABRender& renderer);
    /// After SetCommonParams: the region's grid, or the whole picture for MainFX.
    void DrawRegion(LW_ABRender& renderer);

    float Phase() const { return speed.total; }

    MediaSpeedParam speed{1, 1.0f};
    MediaParamT<int> mainFX{0};
    LW_HLSLEffectFile effectLink;
    /// Divides the texture coordinates.
    UINTSclaleTo<float> zoom{50, 0.02f};
    /// In picture pixels.
    MediaQuad region;
    /// Kept for the authoring tool.
    MediaParamTB<int> regionValue{0};
    /// Added to the phase by Waveform.
    UINTSclaleTo<float> phaseOffset{0, 2 * kPi / 100};
    TextureGuidKey maskKey;
    TextureRef maskTexture;
    ComRef<ID3DXEffect> effect;
    GridMesh grid;

protected:
    // Null-safe setters over `effect`.
    void SetFloats(EffectHandle& parameter, std::initializer_list<float> values);
    void SetMatrix(EffectHandle& parameter, const D3DXMATRIX& matrix);
    void SetTexture(EffectHandle& parameter, IDirect3DBaseTexture9* texture);
    void SetTechnique(EffectHandle& technique);
    void SetMainTechnique() { SetTechnique(mainFX.value ? mainFxTechnique_ : mainTechnique_); }
    /// "Mask" and "Background".
    void SetMaskAndBackground(LW_ABRender& renderer);

    /// Of the object's current timeline.
    float Visibility() const { return timing.Current().Visibility(); }
    /// The rule of the effects that swing between the limits p and q: W(k) x (p + q) / 2 + (p - q) / 2 for
    /// the waveforms from 2 on, and the values given for waveform 0 and for the others below 2.
    float SwingBetween(int waveform, float p, float q, float atZero, float atOthers) const;
    /// Of the current picture layout; zero without one.
    static SizeF PictureSize();
    /// A picture position as a fraction of the picture size; 0 for a size without area.
    static D3DXVECTOR2 InPicture(const D3DXVECTOR3& position);

    /// The zoom, with 0 read as 1 so that it can divide.
    float ZoomFactor() const { return zoom.result != 0 ? zoom.result : 1.0f; }
    /// The renderer's width over its height; 1 for an empty one.
    static float RendererAspect(const LW_ABRender& renderer);

private:
    EffectHandle scale_{"Scale"};
    EffectHandle mask_{"Mask"};
    EffectHandle background_{"Background"};
    EffectHandle mainTechnique_{"Main"};
    EffectHandle mainFxTechnique_{"MainFX"};
};
