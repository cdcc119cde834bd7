#include "sprites/text/TextConstructors.h"
#include "core/timing/RandomTimeLine.h"
#include "sprites/FXObj.h"
#include "sprites/SpriteEntry.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"
#include "tests/support/EffectScene.h"
#include "tools/support/Png.h"

namespace {

constexpr const char* kKeyText = "{12345678-9ABC-DEF0-1234-56789ABCDEF0}";

/// At (400, 300), 300 x 41, with a default sprite base.
Bytes StatBase()
{
    const LW_StaticTextConstructor defaults;
    return Bytes()
        .Head("LW_StatBaseFXCtrl", 2)
        .Float({400, 300, 0})
        .Int({41, 300})
        .Head("LW_BaseFXCtrl", 1)
        .Head("LW_FXParticleSystemCtrl", 1)
        .Text("text.fxo")
        .Int({9}, 8)
        .Raw(Written([&](IOF_Archive& a) { defaults.LW_BaseSpriteProp::Save(a); }));
}

Bytes StaticText(int version, const Bytes& legacy = Bytes().Int({500, 500, 0, 1000}))
{
    Bytes bytes =
        Bytes().Head("LW_StaticTextConstructor", version).Int({5, 6}).Text("Hello").Int({40, 400, 1});
    bytes.Text("Tahoma");
    if (version == 1)
        bytes.Raw(legacy);
    if (version >= 3)
        bytes.Text(kKeyText).Text("words").Int({1}, 1);
    return bytes.Raw(StatBase());
}

TEST(TextConstructorRecord, StaticVersionsOneToThree)
{
    for (int version : {1, 2, 3}) {
        const auto text = Loaded<LW_StaticTextConstructor>(StaticText(version));
        EXPECT_EQ(std::tuple(text->textParam1.value, text->textParam2.value, text->text.value),
                  std::tuple(5, 6, qmi_string(L"Hello")));
        EXPECT_EQ(text->font.value, (FontData{40, 400, 1, L"Tahoma"}));
        EXPECT_EQ(std::pair(text->width.value, text->height.value), std::pair(300u, 41u));
        EXPECT_EQ(text->effectLink.value, (FileLinkKey{L"text.fxo", 9}));
        EXPECT_EQ(dynamic_cast<QMI_RandomTimeLine*>(&text->timing.Current()), nullptr)
            << "shown 0: no timeline";
        EXPECT_EQ(text->textKey.name, version >= 3 ? L"words" : L"");
    }
    const auto three = Loaded<LW_StaticTextConstructor>(StaticText(3));
    EXPECT_EQ(Saved(*three), StaticText(3));

    const auto timed = Loaded<LW_StaticTextConstructor>(StaticText(1, Bytes().Int({500, 700, 3000, 1000})));
    const auto* timeline = dynamic_cast<const QMI_RandomTimeLine*>(&timed->timing.Current());
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(std::tuple(timeline->fadeIn.value, timeline->fadeOut.value, timeline->shownRange.minimum.value,
                         timeline->shownRange.maximum.value, timeline->hiddenRange.maximum.value),
              std::tuple(50u, 70u, 300u, 300u, 100u));
    EXPECT_EQ(timed->timing.value, QMI_SmartTiming::Continuous) << "the kind stays";
}

TEST(TextConstructorRecord, ScrollingAndLink)
{
    const auto old = Loaded<LW_ScrollingTextConstructor>(
        Bytes().Head("LW_ScrollingTextConstructor", 1).Int({10, 2}).Raw(StaticText(3)));
    EXPECT_EQ(std::tuple(old->scrollSpeed.value, old->scrollDirection.value, old->uDivisor, old->vDivisor),
              std::tuple(10u, 2, 0.0f, 0.0f));
    const Bytes current =
        Bytes().Head("LW_ScrollingTextConstructor", 2).Int({10, 3}).Float({2, 4}).Raw(StaticText(3));
    const auto scrolling = Loaded<LW_ScrollingTextConstructor>(current);
    EXPECT_EQ(std::pair(scrolling->vDivisor, scrolling->uDivisor), std::pair(2.0f, 4.0f));
    EXPECT_EQ(Saved(*scrolling), current);

    const Bytes link = Bytes().Head("LW_TextLinkConstructor", 1).Int({42}).Raw(StaticText(3));
    const auto linked = Loaded<LW_TextLinkConstructor>(link);
    EXPECT_EQ(linked->linkValue.value, 42u);
    EXPECT_EQ(Saved(*linked), link);
}

TEST(TextConstructor, DefaultsAndOffsets)
{
    const LW_StaticTextConstructor text;
    EXPECT_EQ(text.colour.value, 0x0000FFul);
    EXPECT_EQ(text.timing.mode.value, QMI_SmartTiming::FadeOpacity);
    EXPECT_EQ(text.timing.flags & 1, 1);
    EXPECT_NE(LW_StaticTextConstructor().textKey.id, text.textKey.id);
    for (const auto& [scroll, offset] : {std::pair(1.25f, -0.25f), {-0.25f, 0.25f}, {0.0f, 1.0f}})
        EXPECT_FLOAT_EQ(LW_ScrollingTextConstructor::OffsetOf(scroll), offset) << scroll;
}

/// A white text of 300 x 41 at (400, 300) over blue.
class TextConstructorTest : public RendererTest {
protected:
    TextConstructorTest()
    {
        resources.viewport = {1, 1, QuadGeometry(SizeF{800, 600}), 800, 600};
        for (LW_StaticTextConstructor* text : {&plain, static_cast<LW_StaticTextConstructor*>(&scrolling),
                                               static_cast<LW_StaticTextConstructor*>(&link)}) {
            text->effectLink = FileEffect(resources, BuiltEffect(L"text"));
            text->position.value = {400, 300, 0};
            text->width.value = 300;
            text->height.value = 41;
            text->colour.value = 0xFFFFFF;
            resources.AddGuidTexture(text->textKey, SolidTexture(kOpaque | kWhite));
        }
    }

    Image Rendered(LW_ABObj& object)
    {
        int waiting = 0;
        return Drawn([&] {
            screen.Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kOpaque | kBlue, 1, 0);
            object.Render(layer, &waiting);
        });
    }

    static LW_FXObj& Runtime(const std::unique_ptr<LW_ABObj>& object)
    {
        return static_cast<LW_FXObj&>(*object);
    }

    LW_StaticTextConstructor plain;
    LW_ScrollingTextConstructor scrolling;
    LW_TextLinkConstructor link;
};

TEST_F(TextConstructorTest, LightsItsSizeAboutItsPositionAndNothingWithoutItsImage)
{
    const auto object = plain.CreateRenderObject();
    object->Update(0.1f);
    const SpriteEntry& sprite = Runtime(object).sprites.at(0);
    EXPECT_EQ(std::pair(sprite.halfW, sprite.halfH), std::pair(150.0f, 20.5f));
    const Image frame = Rendered(*object);
    unsigned lit = 0;
    for (unsigned y = 250; y < 350; ++y)
        for (unsigned x = 200; x < 600; ++x)
            lit += frame.Rgb(x, y) == kWhite;
    EXPECT_NEAR(lit, 300 * 41, 300) << "300 x 41, give or take the half-pixel rows";
    EXPECT_THAT(frame.Rgb(251, 300), IsColour(kWhite));
    EXPECT_THAT(frame.Rgb(248, 300), IsColour(kBlue));
    EXPECT_THAT(frame.Rgb(400, 322), IsColour(kBlue));

    plain.textKey.id = NewGuid();
    const auto imageless = plain.CreateRenderObject();
    imageless->Update(0.1f);
    EXPECT_THAT(Rendered(*imageless).Rgb(400, 300), IsColour(kBlue)) << "not a box in its colour";
}

TEST_F(TextConstructorTest, ScrollsItsTextureRangeAndHoldsWithoutASpeed)
{
    scrolling.scrollSpeed.value = 10;
    const auto object = scrolling.CreateRenderObject();
    auto& settings = static_cast<LW_ScrollingTextConstructor&>(Runtime(object).Settings());
    object->Update(0.02f);
    const float first = settings.scrollU;
    EXPECT_NEAR(first, 0.002f, 1e-6f) << "0.02 s at view speed 50 is a step of 0.02, over 10";
    const SpriteEntry& sprite = Runtime(object).sprites.at(0);
    EXPECT_FLOAT_EQ(sprite.uMin, LW_ScrollingTextConstructor::OffsetOf(first));
    EXPECT_FLOAT_EQ(sprite.uMax - sprite.uMin, 1) << "no divisor: a range of 1";
    const Image before = Rendered(*object);
    for (int frame = 2; frame <= 20; ++frame)
        object->Update(0.2f * static_cast<float>(frame));
    EXPECT_GT(settings.scrollU, first);
    const Image after = Rendered(*object);
    EXPECT_NE(before.pixels, after.pixels) << "the text moves";

    scrolling.scrollSpeed.value = 0;
    const auto still = scrolling.CreateRenderObject();
    still->Update(0.1f);
    still->Update(0.2f);
    EXPECT_EQ(static_cast<LW_ScrollingTextConstructor&>(Runtime(still).Settings()).scrollU, 0);
}

TEST_F(TextConstructorTest, TheLinkHitsByWholeHalfSizesAndShowsTheHandWhileShown)
{
    const auto object = link.CreateRenderObject();
    auto& settings = static_cast<LW_TextLinkConstructor&>(Runtime(object).Settings());
    EXPECT_TRUE(settings.HitTest(250, 280));
    EXPECT_TRUE(settings.HitTest(550, 320));
    EXPECT_FALSE(settings.HitTest(400, 320.25f)) << "the quad reaches 320.5, the link 320";
    EXPECT_FALSE(settings.HitTest(249.5f, 300));

    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    struct Hidden final : QMI_Timing {
        Hidden() { Enter(TimingState::Hidden, 0); }
    };
    settings.timing.SetTimeline(LW_SafePtr<QMI_Timing>(std::make_unique<Hidden>()));
    SetCursor(arrow);
    EXPECT_EQ(settings.OnMouseMove(400, 300), 0);
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_FALSE(settings.OnClick(400, 300));

    SetVisibility(settings, 1);
    EXPECT_EQ(settings.OnMouseMove(400, 300), 1);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    EXPECT_TRUE(settings.OnClick(400, 300));

    resources.viewport.quad = QuadGeometry(RectF{0, 0, 0, 600});
    EXPECT_FALSE(settings.HitTest(400, 300)) << "a view without area";
}

TEST_F(TextConstructorTest, SavingFilesTheImageAtItsSizeUnderItsKey)
{
    const auto object = plain.CreateRenderObject();
    const Bytes saved = Bytes(Saved(Runtime(object).Settings()));
    const auto loaded = Loaded<LW_StaticTextConstructor>(saved);
    EXPECT_EQ(loaded->textKey.id, plain.textKey.id);
    const TextureRef filed = resources.GetGuidTexture(loaded->textKey);
    ASSERT_TRUE(filed);
    EXPECT_EQ(std::pair(filed.Desc().Width, filed.Desc().Height), std::pair(300u, 41u));
    const auto reloaded = loaded->CreateRenderObject();
    reloaded->Update(0.1f);
    EXPECT_THAT(Rendered(*reloaded).Rgb(400, 300), IsColour(kWhite));
}

} // namespace
