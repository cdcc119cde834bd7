#pragma once

#include "core/params/ColorParams.h"
#include "core/resources/TextureGuidKey.h"
#include "sprites/FXParticleSystemCtrl.h"
#include "sprites/text/FontData.h"

/// A text that the authoring tool rendered into an image, which the resource manager keeps under `textKey`,
/// drawn as one quad at a fixed place.
class LW_StaticTextConstructor : public LW_StatBaseFXCtrl {
public:
    static constexpr const wchar_t* kClassName = L"LW_StaticTextConstructor";
    static constexpr int kVersion = 3;

    LW_StaticTextConstructor();

    void ReadRecord(IOF_Archive& archive, int version);
    /// Files the text image, at the object's size, under its key first, so that it is saved with the
    /// document.
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<LW_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<LW_StaticTextConstructor>(*this);
    }

    /// The effect, then the text image of the key.
    void ReloadEffect() override;
    void UpdateSprite(SpriteEntry& sprite) override;
    /// Draws the text itself and answers false; without the text image it draws nothing.
    bool SetEffectParams(LW_ABRender& renderer, const ParticleGeomArray& geometry) override;

    MediaParamT<int> textParam1{0};
    MediaParamT<int> textParam2{0};
    MediaParamT<qmi_string> text;
    FontMediaParam font;
    /// Not stored.
    TransparentColor textColour;
    MediaParamT<unsigned> textValue{0u};
    TextureRef textTexture;
    TextureGuidKey textKey;

protected:
    void ReadTextRecord(IOF_Archive& archive);
    void WriteTextRecord(IOF_Archive& archive) const;
    /// Sets the technique and "Texture1" to the text image; false when there is nothing to draw with.
    bool PrepareText(D3DXHANDLE technique);

    /// Of the effect, looked up as it is loaded.
    struct Handles {
        D3DXHANDLE texture = nullptr, common = nullptr, scroll = nullptr;
    } handles;
};

/// The text image moving through its quad.
class LW_ScrollingTextConstructor : public LW_StaticTextConstructor {
public:
    static constexpr const wchar_t* kClassName = L"LW_ScrollingTextConstructor";
    static constexpr int kVersion = 2;

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<LW_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<LW_ScrollingTextConstructor>(*this);
    }

    /// Places the quad, then moves the scroll and its offset, which shifts the quad's texture range.
    void UpdateSprite(SpriteEntry& sprite) override;
    bool SetEffectParams(LW_ABRender& renderer, const ParticleGeomArray& geometry) override;

    /// The offset of a scroll position: 3f - 1 for a positive fraction f, else 3f + 1.
    static float OffsetOf(float scroll);

    /// Seconds of view-clock time a unit of scroll; 0 does not scroll.
    MediaParamT<unsigned> scrollSpeed{0u};
    /// 0 and 1 move u up or down, 2 and 3 v.
    MediaParamT<int> scrollDirection{0};
    /// The quad's texture ranges are the size over these; 0 gives a range of 1.
    float vDivisor = 0;
    float uDivisor = 0;
    float offsetV = 0;
    float offsetU = 0;
    float scrollV = 1.0f / 3;
    float scrollU = 0;
};

/// A text with the hand cursor over it.
class LW_TextLinkConstructor : public LW_StaticTextConstructor {
public:
    static constexpr const wchar_t* kClassName = L"LW_TextLinkConstructor";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<LW_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<LW_TextLinkConstructor>(*this);
    }

    /// A window point against the quad in the picture, by whole half sizes.
    bool HitTest(float x, float y) const override;
    int OnMouseMove(float x, float y) override;
    bool OnClick(float x, float y) override;

    MediaParamT<unsigned> linkValue{0u};
};
