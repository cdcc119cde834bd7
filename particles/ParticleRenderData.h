#pragma once

#include "core/ComRef.h"
#include "core/params/ColorParams.h"
#include "core/params/ParticleEnvelope.h"
#include "core/render/AnimatedTextures.h"
#include "core/render/BlurSurface.h"
#include "core/render/Vertex.h"
#include "core/resources/FileLink.h"
#include "core/resources/ResourceLibrary.h"
#include "particles/ParticleModulation.h"
#include "particles/ParticleRoutines.h"

/// The appearance of a particle system: textures, effect, colour, size and alpha over the life, rotation and
/// spin, glow, gravity and the modulations. It also gives every new particle its common set-up.
class LW_ABRender;
class ParticleList;
class QMI_ParticleSystemMech;

/// The texture coordinates of a quad's edges: u of its left and right, v of its top and bottom.
struct QuadUVs {
    /// Through the particle's own scale and offset.
    QuadUVs Of(const ParticleBody& particle) const
    {
        const D3DXVECTOR2 scale = particle.uvScale, offset = particle.uvOffset;
        return {left * scale.x + offset.x, right * scale.x + offset.x, top * scale.y + offset.y,
                bottom * scale.y + offset.y};
    }

    float left, right, top, bottom;
};

/// One quad's vertices, corners in the order its indices take them: left bottom, left top, right bottom,
/// right top.
inline void PutQuad(DX_V::PCT* quad, const D3DXVECTOR3 (&corners)[4], D3DCOLOR colour, const QuadUVs& uv)
{
    quad[0] = {corners[0].x, corners[0].y, corners[0].z, colour, uv.left, uv.bottom};
    quad[1] = {corners[1].x, corners[1].y, corners[1].z, colour, uv.left, uv.top};
    quad[2] = {corners[2].x, corners[2].y, corners[2].z, colour, uv.right, uv.bottom};
    quad[3] = {corners[3].x, corners[3].y, corners[3].z, colour, uv.right, uv.top};
}

class ParticleRenderData {
public:
    /// Bits of `renderFlags`.
    enum Flag {
        Physics = 1,
        DefaultFilter = 2,
        SizeIsSeed = 4,
        AlphaIsSeed = 8,
        Swings = 16,
    };
    static constexpr int kNewestLayout = 10;
    static constexpr int kBlurEffectId = 202;

    ParticleRenderData();
    /// Every setting; nothing resolved, and a glow surface of its own.
    ParticleRenderData(const ParticleRenderData& other);
    ParticleRenderData& operator=(const ParticleRenderData&) = delete;

    /// Takes every setting, notifying only the parameters that change.
    void Assign(const ParticleRenderData& other);

    void WriteRecord(IOF_Archive& archive) const;
    /// Layouts 1 to 10; values are stored without notifying, apart from the modulations.
    void ReadRecord(IOF_Archive& archive, int layout);

    /// With the current resource manager and picture layout.
    void ResolveTextures();
    void ResolveEffects();

    void Tick(float time);
    /// The life routine, if any, then seeds, spin, start rotation, modulations and physics.
    void InitParticle(ParticleBody& particle, const RoutineRef& life = {});
    float SizeAt(const ParticleBody& particle) const;
    float AlphaAt(const ParticleBody& particle) const;

    /// The particle's orientation as its quad is drawn: spun in rotation mode 2, and in mode 1 turned so
    /// that +x points along `heading`.
    D3DXMATRIX QuadOrientation(const ParticleBody& particle, const D3DXVECTOR3& heading) const;
    /// One quad a particle, in list order, into the set.
    void BuildQuads(const ParticleList& list, QMI_ParticleSystemMech& mech, unsigned size, size_t set) const;
    /// The colour with its alpha byte scaled by the factor; every channel saturates and a NaN gives 0.
    D3DCOLOR QuadColour(float alpha) const;
    void QuadColour(DX_V::PCT* quad, float alpha) const;
    /// The glow pass, then the set with the blend technique.
    void DrawSet(QMI_ParticleSystemMech& mech, size_t set, LW_ABRender& renderer) const;
    /// Blurs the set into the glow surface and spreads the glow over the picture.
    void DrawGlow(QMI_ParticleSystemMech& mech, size_t set, LW_ABRender& renderer) const;
    /// An effect and a picture to draw with.
    bool CanDraw() const { return effect && !textureSequences.empty(); }
    /// That, a glow mode and the glow targets.
    bool CanGlow() const
    {
        return (glowMode.value == 1 || glowMode.value == 2) && CanDraw() && glowSurface.Ready();
    }
    /// "BlendSum" for blend 1, else "BlendNormal".
    D3DXHANDLE BlendTechnique() const { return blend.value == 1 ? handles.blendSum : handles.blendNormal; }
    /// The first texture sequence, or a stand-in of extents 1 when there is none.
    const FrameAnimation& FirstSequence() const;
    /// The sequence's extents at a quad's edges, swapped across where the settings mirror it.
    QuadUVs MirroredUVs(const FrameAnimation& sequence) const;
    /// "Texture0" is the current frame of the first sequence.
    void SetParticleTexture() const;

    static LW_HLSLEffectFile BlurEffectLink() { return {kBlurEffectId, kSharedLibrary}; }

    MediaParamT<qmi_string> textureName;
    LW_NamedFileLink imageSet;
    LW_HLSLEffectFile effectLink;
    MediaSpeedParam textureSpeed{1, 0.01f};
    MediaParamT<int> backward{0};
    MediaParamT<int> mirrorV{0};
    MediaParamT<int> mirrorU{0};
    TransparentColor colour;
    /// Width in pixels; the height follows the first texture's aspect.
    MediaParamT<unsigned> size{0u};
    ParticleEnvelope sizeEnvelope;
    UINTSclaleTo<float> sizeVariation{0, 0.01f};
    ParticleEnvelope alphaEnvelope;
    UINTSclaleTo<float> alphaVariation{0, 0.01f};
    /// 0 positive, 1 negative, 2 either at random.
    MediaParamT<int> spinSign{0};
    MediaSpeedParam spinSpeed{0, 0.05f};
    QMI_JitterMediaPrm spinVariation;
    /// 0 "BlendNormal", 1 "BlendSum".
    MediaParamT<int> blend{0};
    /// 0 fixed, 1 along the velocity, 2 spinning.
    MediaParamT<int> rotationMode{0};
    MediaParamT<unsigned> baseAngle{0u};
    MediaParamT<unsigned> spread{0u};
    /// 0 none, 1 added glow, 2 glow screened over the picture behind.
    MediaParamT<int> glowMode{0};
    MediaParamT<unsigned>& blurAmount;
    MediaParamT<unsigned long> glowColour{0xFFFF};
    UINTSclaleTo<float> glowBrightness{100, 0.02f};
    MediaParamT<int> glowPasses{2};
    ParticleModulation alphaModulation;
    ParticleModulation sizeModulation;
    int renderFlags = 0;
    /// 1 down, 2 up, other none.
    MediaParamT<int> gravityMode{0};
    UINTSclaleTo<float> gravity{0, 5.0f};
    UINTSclaleTo<float> airResistance{0, 0.01f};
    ParticleModulation swingAlong{1.0f};
    ParticleModulation swingAcross{1.0f};

    std::vector<FrameAnimation> textureSequences;
    ComRef<ID3DXEffect> effect;
    QMI_BlurSurface glowSurface;

    /// Of the effect, looked up as it is resolved.
    struct Handles {
        D3DXHANDLE texture = nullptr, glowColour = nullptr, glowBrightness = nullptr, background = nullptr;
        D3DXHANDLE blendNormal = nullptr, blendSum = nullptr, glowNormal = nullptr, glowScreen = nullptr;
    } handles;
    /// The most extra blur passes of the glow; each blurs the whole view twice.
    static constexpr int kMostGlowPasses = 16;

private:
    /// The lifetime of the particle's life routine; 1 without one, and none when the routine has none.
    struct Life {
        float lifetime = 1;
        bool counts = true;
    };
    static Life LifeOf(const ParticleBody& particle);
    float SizeAt(const ParticleBody& particle, Life life) const;
    float AlphaAt(const ParticleBody& particle, Life life) const;
    float EnvelopeAt(const ParticleBody& particle, const ParticleEnvelope& envelope, float base,
                     Life life) const;

    // The air routine holds no state, so the particles of one system share it.
    LW_SafePtr<InnerParticleRoutine> air_;
};
