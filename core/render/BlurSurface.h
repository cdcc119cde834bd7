#pragma once

#include "core/params/Callbacks.h"
#include "core/params/MediaParamT.h"
#include "core/render/Losable.h"
#include "core/render/TargetRedirect.h"

class LW_ABRender;

/// Blurs what is drawn between Begin and End: it is drawn at a reduced size and run through a Gaussian
/// effect. The owner sets the effect and the source size, then calls Resize.
class QMI_BlurSurface final : public QMI_LosableObj {
public:
    static constexpr unsigned kMostReduction = 80;

    void OnLostDevice() override;
    void OnResetDevice() override;

    /// Without an effect the image is reduced but not blurred.
    void SetEffect(ComRef<ID3DXEffect> effect);
    void Resize();

    /// Whether both targets exist.
    bool Ready() const { return first_ && second_; }
    /// Clears to transparent black. Does nothing and returns false without textures.
    bool Begin(LW_ABRender& renderer);
    /// Blurs once in each direction, and again for each extra pass.
    const TextureRef& End(LW_ABRender& renderer, int extraPasses);

    /// The reduction of the size, in percent.
    MediaParamT<unsigned> amount;
    unsigned sourceWidth = 0;
    unsigned sourceHeight = 0;

private:
    struct Handles {
        D3DXHANDLE texW, texH, texture, verticalFirst, vertical, horizontal;
    };

    void BlurPass(LW_ABRender& renderer, const TextureRef& target, const TextureRef& source,
                  D3DXHANDLE technique);

    ComRef<ID3DXEffect> effect_;
    Handles handles_{};
    unsigned reducedWidth_ = 0;
    unsigned reducedHeight_ = 0;
    TextureRef first_;
    TextureRef second_;
    TargetRedirect redirect_;
    SmartCalbackCtrl<QMI_BlurSurface> onAmount_{&QMI_BlurSurface::Resize, this, amount};
};
