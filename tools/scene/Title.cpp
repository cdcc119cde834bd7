// The product's name behind falling code, with slow rays turning behind it, sparks rising, a firework above,
// a glinting welcome and the texts of the product: its tag line, credits and where to find it.
#include "core/timing/ManualTimeLine.h"
#include "effects/image/PatternBrush.h"
#include "effects/image/RadialWaveFX.h"
#include "effects/lights/MatrixCodeLight.h"
#include "generators/AnimatedFont.h"
#include "generators/Firework.h"
#include "generators/RadialRays.h"
#include "particles/BurstSystems.h"
#include "sprites/text/StaticText.h"
#include "sprites/text/TextConstructors.h"
#include "tools/scene/SceneBuilder.h"
#include "tools/support/Png.h"

namespace {

constexpr wchar_t kWelcome[] = L"welcome";
constexpr int kGlintFrames = 8;
constexpr float kWelcomeOverlap = 3;
constexpr int kThreadFrames = 8;

SizeF PngSize(const SharedBytes& png)
{
    const Image image = DecodePng(png);
    return {static_cast<float>(image.width), static_cast<float>(image.height)};
}

/// Its key names the image, so that the document is the same from build to build.
GUID TextGuid(uint16_t number)
{
    return {0x4C570000u | number, 0x7465, 0x7874, {0x4C, 0x75, 0x6D, 0x61, 0x77, 0x65, 0x61, 0x76}};
}

/// The text image filed under the text's key, the quad at its size about `centre`.
void PlaceText(SceneBuilder& scene, LW_StaticTextConstructor& text, const qmi_string& image, uint16_t number,
               const D3DXVECTOR3& centre)
{
    const SharedBytes png = scene.Media(image).bytes;
    text.textKey = {TextGuid(number), image, true};
    scene.document.resources->AddGuidImage(text.textKey, png);
    text.effectLink = scene.Effect(L"text");
    text.colour.value = 0xFFFFFF;
    text.position.value = centre;
    const SizeF size = PngSize(png);
    text.width.value = static_cast<unsigned>(size.width);
    text.height.value = static_cast<unsigned>(size.height);
}

/// The text image, and the one to lie under it if any, on a still quad at its size about `centre`.
void PlaceText(SceneBuilder& scene, LW_StaticText& text, const qmi_string& image, const D3DXVECTOR3& centre,
               const qmi_string& under = {})
{
    text.renderData.imageSet.value.links = {scene.Image(image)};
    if (!under.empty())
        text.renderData.imageSet.value.links.push_back(scene.Image(under));
    // The static texts draw with the library's effect whatever they name; naming it stores it.
    text.renderData.effectLink = scene.LibraryEffect(LW_StaticText::kEffectId, L"static_text");
    text.rotationSpeed.value = 0;
    const SizeF size = PngSize(scene.Media(image).bytes);
    text.quad.SetCenteredRect(size.width, size.height, centre);
}

/// A shadow down to the right.
void CastShadow(LW_StaticText& text, D3DCOLOR colour, unsigned distance)
{
    text.shadowOn.value = 1;
    text.shadowColour.color.value = colour;
    text.shadowDistance.value = distance;
    text.shadowAngle.SetValue(315);
}

} // namespace

void AddTitle(SceneBuilder& scene)
{
    scene.LibraryImage(LW_MatrixCodeLight::kGlyphImageId, L"code_glyphs.png");
    auto code = std::make_unique<LW_MatrixCodeLight>();
    // The picture stays between the glyphs, so the name shows through the falling code.
    code->pictureMode.value = LW_MatrixCodeLight::PictureUnder;
    code->cellSize.value = 20;
    code->density.value = 30;
    code->highlightCount.value = 40;
    code->glyphColour.value = 0xFFB060;
    code->brightGlyphColour.value = 0xFFF4E8;
    code->transparency.SetValue(45);
    LW_SlideContainer& slide = scene.AddSlide(L"Lumaweave", L"title.png", std::move(code));
    scene.AddRandomLayer(slide);

    auto& rays = scene.Add<LW_RadialRays>(slide, L"Rays", {200, 0, 880, 800});
    rays.images = {scene.Image(L"ray.png")};
    rays.effect = scene.Effect(L"generator");
    rays.blend.value = BlendScreen;
    rays.colour.color.value = 0xE0A080;
    rays.position.value = {640, 380, 0};
    rays.rayLength.value = 420;
    rays.rayWidth.value = 90;
    rays.rayCount.value = 12;
    rays.turnClock.SetValue(12);

    auto& sparks = scene.Add<QMI_FontainPtclSys>(slide, L"Sparks", {340, 100, 600, 600});
    scene.ParticleLook(sparks.renderData, L"soft_dot.png", 10, 0x40C0FF);
    sparks.renderData.blend.value = 1;
    sparks.emitter.point.value = {640, 640, 0};
    sparks.rateCounter.rate.SetValue(300);
    sparks.speed.SetValue(40);
    sparks.range.value = 500;
    sparks.sector.SetValue(90);
    sparks.sector.spread.value = 50;

    auto& firework = scene.Add<LW_FireworkSimple>(slide, L"Firework", {0, 0, 1280, 800});
    firework.images = {scene.Image(L"soft_dot.png")};
    firework.effect = scene.Effect(L"generator_glow");
    firework.blend.value = BlendScreen;
    firework.colour.color.value = 0x80FFFF;
    firework.colour2.color.value = 0xFF60C0;
    firework.burstCount.SetValue(30);
    firework.particleSize.SetValue(22);
    firework.burstSpeed.SetValue(45);
    firework.glowScale.SetValue(50);
    firework.originLife.SetValue(25);
    firework.originRate.SetValue(10);
    firework.originExtra.SetValue(30);
    firework.originClock.SetValue(50);
    firework.position.value = {640, 200, 0};
    firework.life.SetValue(100);
    firework.rate.SetValue(20);
    firework.size.SetValue(5);
    firework.speed.SetValue(40);
    firework.emitting.value = 1;

    // Rings run out through the name and the emblem, as if light moved over water.
    auto& rings = scene.Add<LW_RadialWaveFX>(slide, L"Rings", {140, 200, 1000, 360});
    rings.effectLink = scene.Effect(L"radial_wave");
    rings.centre.value = {640, 420, 0};
    // Over everything drawn before it: the code, the rays and the sparks ripple too.
    rings.mainFX.value = 1;
    // Gentle and long, so that the name stays easy to read.
    rings.amplitude.SetValue(20);
    rings.wavelength.SetValue(300);
    rings.maskKey = {TextGuid(101), L"rings_mask.png", true};
    scene.Mask(rings, L"rings_mask.png");

    // Threads woven along the foot, under the texts there, with glints running along them.
    auto& threads = scene.Add<LW_PatternBrush>(slide, L"Threads", {0, 660, 1280, 140});
    threads.effectLink = scene.Effect(L"pattern");
    LinkRecords frames;
    for (int frame = 0; frame < kThreadFrames; ++frame)
        frames.push_back(scene.Media(L"threads_" + std::to_wstring(frame) + L".png"));
    threads.patternLink =
        scene.document.resources->AddAnimatedImageData(frames, std::vector<float>(kThreadFrames, 0.15f));
    // The effect covers the picture; its mask keeps it to the foot.
    threads.maskKey = {TextGuid(100), L"threads_mask.png", true};
    scene.Mask(threads, L"threads_mask.png");

    // Each letter of the welcome glints in turn: its frames wait longer the later the letter comes.
    auto& welcome = scene.Add<LW_AnimatedFont>(slide, L"Welcome", {440, 60, 400, 110});
    welcome.text.value = kWelcome;
    welcome.glyphSpeed.SetValue(100);
    welcome.glyphScale.SetValue(100);
    welcome.position.value = {640, 110, 0};
    std::vector<SizeF> sizes;
    float width = 0;
    for (size_t letter = 0; kWelcome[letter] != 0; ++letter) {
        LinkRecords frames;
        std::vector<float> delays;
        for (int frame = 0; frame < kGlintFrames; ++frame) {
            frames.push_back(
                scene.Media(L"welcome_" + std::to_wstring(letter) + L'_' + std::to_wstring(frame) + L".png"));
            delays.push_back(frame + 1 < kGlintFrames ? 0.08f : 0.5f + 0.12f * static_cast<float>(letter));
        }
        sizes.push_back(PngSize(frames.front().bytes));
        width += sizes.back().width - kWelcomeOverlap;
        welcome.glyphImages.push_back(scene.document.resources->AddAnimatedImageData(frames, delays));
    }
    // The letters' images overlap by their margins, less the gap between letters.
    for (float left = 640 - width / 2; const SizeF& size : sizes) {
        welcome.origins.Add()->position = {left, 110 - size.height / 2, 0};
        left += size.width - kWelcomeOverlap;
    }

    auto& tagLine = scene.Add<LW_StaticTextConstructor>(slide, L"Tag line", {380, 555, 520, 70}, false);
    PlaceText(scene, tagLine, L"tag_line.png", 1, {640, 590, 0});
    tagLine.text.value = L"light, woven into motion";

    auto& caption = scene.Add<LW_StaticText>(slide, L"Caption", {420, 620, 440, 50}, false);
    PlaceText(scene, caption, L"caption.png", {640, 645, 0});
    CastShadow(caption, 0x401008, 3);

    // The credits run along the foot of the picture and scroll up beside the name.
    // The line is longer than the picture is wide: it comes in from the right after a moment and is fully in
    // at the end of the slide.
    auto& ticker = scene.Add<LW_ScrollingTextConstructor>(slide, L"Credits line", {0, 680, 1280, 50});
    PlaceText(scene, ticker, L"credits_line.png", 2, {640, 705, 0});
    ticker.uDivisor = static_cast<float>(ticker.width.value);
    ticker.width.value = 1280;
    ticker.scrollSpeed.value = 24;
    ticker.scrollDirection.value = 0;

    auto& column = scene.Add<LW_ScrollingTex>(slide, L"Credits column", {960, 30, 300, 300});
    PlaceText(scene, column, L"credits_column.png", {1110, 180, 0});
    column.quad.SetCenteredRect(300, 300, {1110, 180, 0});
    column.scrollDirection.value = 0;
    auto cycle = std::make_unique<QMI_ManualTimeLine>();
    cycle->period.SetValue(1000);
    cycle->segments.insert({.start = 0, .end = 10, .fadeInEnd = 0, .fadeOutStart = 10});
    column.timing.value = QMI_SmartTiming::Manual;
    column.timing.SetTimeline(std::move(cycle));

    auto& site = scene.Add<LW_TextLinkConstructor>(slide, L"Site", {1040, 750, 200, 44}, false);
    PlaceText(scene, site, L"site_link.png", 3, {1140, 772, 0});
    site.text.value = L"lumaweave";

    auto& visit = scene.Add<LW_TextLink>(slide, L"Visit", {20, 750, 300, 44}, false);
    PlaceText(scene, visit, L"site_visit.png", {170, 772, 0});
    CastShadow(visit, 0x000000, 2);
}
