#pragma once

#include "core/params/ScaledParam.h"
#include "core/render/Quads.h"
#include "core/resources/FileLink.h"
#include "core/resources/ResourceLibrary.h"
#include "effects/image/EffectHandle.h"

/// A quad over the whole picture that redraws a finished frame through a moving bump map, so that it
/// shimmers like air over a fire.
class HeatHazeQuad : public TexturedQuad {
public:
    /// Takes the bump texture and the effect from the current resource manager; answers whether there is an
    /// effect to draw with.
    bool Load();
    /// In picture pixels.
    void SetSize(float width, float height);
    void Update(float time);
    /// Draws the background through the bump map with the effect's own transforms left to the device's.
    void Draw(IDirect3DTexture9* background);

    bool HasEffect() const { return effect_.Get() != nullptr; }
    ID3DXEffect* Effect() const { return effect_.Get(); }
    float Phase() const { return speed.total; }

    LW_ImageFileLink bumpImage{62, kSharedLibrary};
    LW_HLSLEffectFile effectLink{63, kSharedLibrary};
    /// The phase of the bump map; its clock is the speed's.
    MediaSpeedParam speed{50, 0.001f};
    UINTSclaleTo<float> strength{25, 0.002f};
    UINTSclaleTo<float> bumpScale{88, -0.009f, 1.0f};

private:
    void SetFloats(EffectHandle& parameter, std::initializer_list<float> values);

    ComRef<ID3DXEffect> effect_;
    TextureRef bumpTexture_;
    /// Height over width of the picture.
    float aspect_ = 1.0f;

    EffectHandle background_{"Background"};
    EffectHandle bumpmap_{"Bumpmap"};
    EffectHandle strength_{"stenght"};
    EffectHandle offset_{"Offset"};
    EffectHandle bumpScale_{"bump_scale"};
    EffectHandle technique_{"BumpmapDistortLow2"};
};
