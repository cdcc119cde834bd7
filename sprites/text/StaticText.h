#pragma once

#include "core/params/ColorParams.h"
#include "core/params/DirectionParams.h"
#include "particles/SingleParticle.h"

/// How the authoring tool rendered a text; the player only carries it.
struct TextStyle {
    void Read(IOF_Archive& archive);
    void Write(IOF_Archive& archive) const;

    MediaParamT<qmi_string> styleText;
    MediaParamT<qmi_string> styleFace;
    MediaParamT<unsigned> styleValue1;
    MediaParamT<int> styleValue2;
    MediaParamT<int> styleValue3;
    SmartCOLORREF styleColour1;
    MediaParamT<int> styleValue4;
    MediaParamT<int> styleValue5;
    MediaParamT<int> styleValue6;
    SmartCOLORREF styleColour2;
    MediaParamT<unsigned> styleValue7;
    MediaParamT<unsigned> styleValue8;
    MediaParamT<int> styleValue9;
    SmartCOLORREF styleColour3;
    MediaParamT<unsigned> styleValue10;
};

/// A pre-rendered text image on the static object's quad, with a drop shadow, over a second image.
class LW_StaticText : public QMI_StaticObject {
public:
    static constexpr const wchar_t* kClassName = L"LW_StaticText";
    static constexpr int kVersion = 1;
    /// The library effect that every static text draws with, whatever its record names.
    static constexpr int kEffectId = 198;

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    void Attach(QMI_ParticleSystemMech& runtime) override;
    /// The second image, then the text with its shadow.
    void Render(LW_ABRender& renderer, int* waiting) override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<LW_StaticText>(*this);
    }
    virtual void ReloadTextures() { renderData.ResolveTextures(); }

    /// The text image shifted by (sx, sy) texture units, its shadow first.
    void DrawText(float sx, float sy) const;
    /// Where the shadow's texture lies for a text shifted by (sx, sy): the shadow distance in texels of the
    /// text image along the shadow angle, y growing upwards. A texture without size gives no offset.
    D3DXVECTOR2 ShadowShift(float sx, float sy) const;

    TextStyle textStyle;
    MediaParamT<int> shadowOn{0};
    TransparentColor shadowColour;
    /// Texels of the text image.
    MediaParamT<unsigned> shadowDistance{0u};
    MediaDirection shadowAngle;
    TransparentColor colour2;
    TransparentColor colour3;
    MediaParamT<unsigned> value4{0u};
    MediaParamT<unsigned> value5{0u};

protected:
    void ReadTextRecord(IOF_Archive& archive);
    void WriteTextRecord(IOF_Archive& archive) const;
    const FrameAnimation* Sequence(size_t index) const
    {
        return index < renderData.textureSequences.size() ? &renderData.textureSequences[index] : nullptr;
    }

    /// Of the effect, looked up once as the object attaches.
    struct Handles {
        D3DXHANDLE texture = nullptr, shift = nullptr, colour = nullptr, main = nullptr, shadow = nullptr;
    } handles;
};

/// The text image scrolling through the quad once a timeline cycle.
class LW_ScrollingTex : public LW_StaticText {
public:
    static constexpr const wchar_t* kClassName = L"LW_ScrollingTex";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    /// The prewarm of the base, then the shift back at its start.
    void Reset() override;
    /// Fades the quad and moves the shift while the timeline cycles and shows the text.
    void Update(float time) override;
    /// The text only, shifted along its axis.
    void Render(LW_ABRender& renderer, int* waiting) override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<LW_ScrollingTex>(*this);
    }
    /// The corners, with the image repeated along the scroll axis as often as the quad is longer than it.
    void WriteQuad() override;

    /// 0 and 1 vertical, 2 and 3 horizontal; even directions start at the far end.
    MediaParamT<int> scrollDirection{0};
    float scrollPos = 0;
    float scrollVel = 0;
    float scrollStart = 0;
    float scrollSpan = 0;

private:
    bool Vertical() const { return scrollDirection.value < 2; }
};

/// A static text that shows the hand cursor over it.
class LW_TextLink : public LW_StaticText {
public:
    static constexpr const wchar_t* kClassName = L"LW_TextLink";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<LW_TextLink>(*this);
    }
    /// Whether a window point falls on the quad in the picture.
    bool HitTest(float x, float y) const;
    int OnMouseMove(float x, float y) override;
    bool OnClick(float x, float y) override;

    MediaParamT<unsigned> linkValue{0u};
};
