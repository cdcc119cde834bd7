#pragma once

#include "core/params/ColorParams.h"
#include "core/render/AnimatedTextures.h"
#include "core/resources/TextureGuidKey.h"
#include "generators/ParticleGenerator.h"

class RenderTargetPair;

/// How a generator's mask is laid over the picture.
enum GeneratorBlend : int { BlendCommon, BlendScreen, BlendColorDodge, BlendSum };

/// The generator that every concrete one derives from: images, an effect, colours and blending, and the
/// passes that draw particles through an off-screen mask of its own.
class LW_TexParticleGenerator : public LW_ParticleGenerator {
public:
    static constexpr const wchar_t* kClassName = L"LW_TexParticleGenerator";

    /// With a new mask key.
    LW_TexParticleGenerator();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    ObjectPreview GetPreview(bool play) override;
    /// Loads the frame sets and the effect; the layers and the mask target are the concrete class's.
    void Build(LW_ParticlesObj& object) override;
    /// When the mask is laid over the background, which is then drawn again.
    bool NeedsBackground() const override;

    /// Makes the mask target, kept by the resource manager under the mask key, at the back buffer's size.
    bool CreateMaskTarget();
    /// Draws layer 0 with the texture into the mask and lays it over the picture; without an effect or mask,
    /// straight onto the picture.
    void MaskPass(LW_ABRender& renderer, LW_ParticlesObj& object, IDirect3DTexture9* texture);
    /// Draws layers 0 to lastLayer into the mask, each with the current frame of its own image.
    void JoinPass(unsigned lastLayer, LW_ABRender& renderer, LW_ParticlesObj& object);
    /// Lays the mask over the view by the blend mode.
    void CompositePass(LW_ABRender& renderer);
    /// Layer 0 onto the picture with the first image in stage 0, through the effect's current technique or,
    /// without an effect, blended by alpha; nothing without an image.
    void DrawStraight(LW_ABRender& renderer, LW_ParticlesObj& object);
    /// Layer 0 into one texture of the mask target and layer 1 into the other, both with the first image,
    /// each kept where brightest; then both over the background.
    void MaxBlendPass(LW_ABRender& renderer, LW_ParticlesObj& object);

    std::vector<LW_ImageFileLink> images;
    LW_HLSLEffectFile effect;
    TransparentColor colour;
    TransparentColor colour2;
    MediaParamT<int> blend{BlendCommon};
    /// Any value but 0 mirrors.
    MediaParamT<int> mirrorV{0};
    MediaParamT<int> mirrorH{0};
    /// Not 0: the images are frame lists among the library's resources.
    int resourceFrames = 0;

    // Made by Build.
    std::vector<TextureFrameSet> frames;
    ComRef<ID3DXEffect> fx;
    /// The resource manager's; a copy names the same.
    RenderTargetPair* maskTarget = nullptr;
    TextureGuidKey maskKey;
    LW_ParticlesObj* renderObject = nullptr;

protected:
    /// Whether drawing through the mask can be done.
    bool HasMask() const;
    /// The current frame of image i; none when there is no such image.
    IDirect3DTexture9* FrameOf(size_t i) const
    {
        return i < frames.size() ? frames[i].CurrentFrame() : nullptr;
    }

    // The steps of the two-target pass: into the first texture of the mask target, then the second, each
    // cleared and drawn with "BlendMask_Max"; then "Main" lays the background, the second and the first over
    // the view.
    bool BeginMaxBlend(LW_ABRender& renderer);
    /// Draws nothing without an image.
    void DrawMaxBlendLayer(LW_ABRender& renderer, LW_ParticlesObj& object, unsigned layer,
                           IDirect3DTexture9* image);
    /// Returns the texture just drawn.
    IDirect3DTexture9* FlipMaxBlend();
    void EndMaxBlend(LW_ABRender& renderer, IDirect3DTexture9* first);

private:
    /// Looked up once for each effect.
    struct Handles {
        D3DXHANDLE blendMask = nullptr;
        D3DXHANDLE joinMask = nullptr;
        D3DXHANDLE composite[4] = {};
        D3DXHANDLE blendMax = nullptr;
        D3DXHANDLE main = nullptr;
        D3DXHANDLE texture1 = nullptr;
        D3DXHANDLE texture2 = nullptr;
        D3DXHANDLE texture3 = nullptr;
    };

    Handles handles_;
};
