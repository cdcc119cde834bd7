#pragma once

#include "core/params/ShapeParams.h"
#include "generators/PlacementGenerators.h"

#include <map>

/// A line of text of animated glyph pictures: the stored origins are where the glyphs' top-left corners lie,
/// and each glyph is one quad of layer 0 showing its own frame. The text, the map and the font settings are
/// only kept for the authoring tool.
class LW_AnimatedFont final : public LW_StaticGenerator {
public:
    static constexpr const wchar_t* kClassName = L"LW_AnimatedFont";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    /// Loads the glyphs and lays them out.
    void Build(LW_ParticlesObj& object) override;
    /// Plays the glyphs' frames on the glyph clock.
    void Update(float time, LW_ParticlesObj& object) override;
    /// One draw for each glyph with its own frame.
    void Render(LW_ABRender& renderer, LW_ParticlesObj& object) override;
    bool NeedsBackground() const override { return false; }
    std::unique_ptr<LW_ParticleGenerator> Clone() const override
    {
        return std::make_unique<LW_AnimatedFont>(*this);
    }

    void MakeGlyphQuads(LW_ParticlesObj& object);
    /// Scales the glyphs about the position.
    void ApplyGlyphLayout(LW_ParticlesObj& object);

    MediaParamT<qmi_string> text;
    MediaSpeedParam glyphSpeed{1, 0.01f};
    UINTSclaleTo<float> glyphScale{0, 0.01f};
    MediaParamT<unsigned> fontParam1{0};
    MediaParamT<unsigned> fontParam2{0};
    MediaParamT<unsigned> fontParam3{0};
    MediaParamT<int> fontParam4{0};
    std::map<uint16_t, FileLinkKey> glyphMap;
    MediaQuad glyphBounds;
    /// In display order.
    std::vector<LW_ImageFileLink> glyphImages;
    std::vector<TextureFrameSet> glyphFrames;
    MediaQuad glyphBoundsSource;

private:
    /// Those with an origin to stand at.
    unsigned placedGlyphs_ = 0;
};
