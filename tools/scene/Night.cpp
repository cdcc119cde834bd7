// A night by a lake: stars twinkle and an aurora waves over the hills beside the milky way, the hills and
// the moon are mirrored in the rippling water, over which rings run out, the lights of a far town glow on the
// shore, snow drifts towards the viewer, and a clock keeps the time.
#include "effects/image/TamblinFX.h"
#include "effects/lights/FakeLake2D.h"
#include "generators/AirBrush.h"
#include "generators/Aurora.h"
#include "generators/TwinklingStars.h"
#include "particles/SplashSystems.h"
#include "particles/ThroughSpaceCtrl.h"
#include "sprites/objects3d/Clock.h"
#include "tools/scene/SceneBuilder.h"

#include <cmath>

namespace {

void AddSky(SceneBuilder& scene, LW_SlideContainer& slide)
{
    // The milky way: faint puffs along a band that rises from the hills on the right to the top of the sky.
    auto& milkyWay = scene.Add<LW_CustomAirBrush>(slide, L"Milky way", {540, 0, 740, 420}, false);
    milkyWay.image = scene.Image(L"mist_puff.png");
    milkyWay.effect = scene.Effect(L"generator");
    milkyWay.blend.value = BlendScreen;
    milkyWay.colour.color.value = 0xFFD8C0;
    milkyWay.brushSize.value = 190;
    Scatter band(7);
    for (int i = 0; i < 48; ++i) {
        const float along = static_cast<float>(i) / 47;
        const float x = 620 + 560 * along + band.Next(-40, 40), y = 340 - 300 * along + band.Next(-45, 45);
        const float size = band.Next(0.6f, 1.2f), alpha = band.Next(0.5f, 1.0f), angle = band.Next(0, 6.28f);
        GeneratorParticle* dab = milkyWay.strokeParticles.Add({x, y, 0});
        dab->Size() = size;
        dab->Alpha() = alpha;
        dab->Angle() = angle;
    }

    auto& aurora = scene.Add<LW_Aurora>(slide, L"Aurora", {60, 0, 700, 320});
    aurora.images = {scene.Image(L"aurora.png")};
    aurora.effect = scene.Effect(L"generator");
    aurora.blend.value = BlendScreen;
    aurora.brushSize.value = 40;
    aurora.rayLength.value = 170;
    aurora.heightWaveSpeed.SetValue(40);
    aurora.heightWaveAmount.SetValue(25);
    aurora.heightWaveLength.SetValue(5);
    aurora.alphaWaveSpeed.SetValue(60);
    aurora.alphaWaveAmount.SetValue(50);
    aurora.alphaWaveLength.SetValue(3);
    aurora.shiftWaveSpeed.SetValue(30);
    aurora.shiftWaveAmount.SetValue(12);
    aurora.shiftWaveLength.SetValue(7);
    // Rays stand on their middles, along a low arc above the hills, from the left up towards the moon.
    for (int i = 0; i < 40; ++i) {
        const float x = 130 + 13.5f * static_cast<float>(i);
        const float middle = 195 - 60 * std::sin(static_cast<float>(i) / 39 * 2.2f);
        aurora.AddParticle({x, middle, 0}, 0.8f + 0.3f * std::sin(static_cast<float>(i) * 0.7f), 1, 0,
                           static_cast<float>(i) * 0.35f);
    }

    auto& stars = scene.Add<LW_TwinklingStars>(slide, L"Twinkling stars", {0, 0, 1280, 320});
    stars.images = {scene.Image(L"star.png")};
    stars.effect = scene.Effect(L"generator");
    stars.blend.value = BlendScreen;
    stars.brushSize.value = 130;
    stars.twinkleSpeed.SetValue(300);
    Scatter scatter(7);
    for (int placed = 0; placed < 150;) {
        const float x = scatter.Next(20, 1260), y = scatter.Next(20, 290), size = scatter.Next(0.3f, 0.7f);
        // Not on the moon's glow.
        if (std::hypot(x - 860, y - 220) < 170)
            continue;
        stars.AddParticle({x, y, 0}, size, 0, 0, 0);
        ++placed;
    }
}

} // namespace

void AddNight(SceneBuilder& scene)
{
    scene.LibraryImage(LW_ClockConstructor::kMeshId, L"mesh_clock.x");
    scene.LibraryImage(LW_ClockConstructor::kFaceImageId, L"clock_face.png");
    scene.LibraryImage(LW_ClockConstructor::kHandsImageId, L"clock_hands.png");
    auto lake = std::make_unique<FakeLake2D>();
    lake->horizon.SetValue(30); // the shore of the picture, 520 of 800 down
    lake->speed.SetValue(20);
    // The ripples of the reflection; the layer only ever takes its bump map from the document.
    scene.document.resources->AddGuidImage(lake->textureKey, scene.Media(L"lake_bump.png").bytes);
    LW_SlideContainer& slide = scene.AddSlide(L"Night", L"night.png", std::move(lake));

    AddSky(scene, slide);

    // The lights of a town on the far shore, out of focus.
    auto& town = scene.Add<LW_BokehLights>(slide, L"Town lights", {130, 460, 400, 80});
    scene.ParticleLook(town.renderData, L"bokeh_light.png", 26, 0x58B8FF);
    town.renderData.blend.value = 1;
    town.renderData.sizeVariation.SetValue(45);
    town.renderData.alphaEnvelope.growInEnd.SetValue(30);
    town.renderData.alphaEnvelope.fadeOutStart.SetValue(65);
    town.renderData.colour.transparency.SetValue(35);
    town.rectEmitter.rectangle.SetCenteredRect(320, 20, {330, 500, 0});
    town.rateCounter.rate.SetValue(60);
    town.lifetime.SetValue(300);
    town.speed.SetValue(3);
    town.sector.spread.value = 180;

    // Rings run out over the water from below the moon.
    auto& rings = scene.Add<LW_TamblinRadial>(slide, L"Rings on the lake", {0, 500, 1280, 300});
    rings.effectLink = scene.Effect(L"tamblin_radial");
    rings.mainFX.value = 1;
    rings.centre.value = {760, 660, 0};
    rings.amplitude.SetValue(4);
    rings.speed.SetValue(20);
    scene.Mask(rings, L"lake_mask.png");

    // Snow drifts out of the night towards the viewer.
    auto& snow = scene.Add<QMI_ThroughSpaceCtrl>(slide, L"Snow", {0, 0, 1280, 800});
    scene.ParticleLook(snow.renderData, L"soft_dot.png", 10, 0xFFF0E8);
    snow.renderData.blend.value = 1;
    snow.renderData.alphaEnvelope.growInEnd.SetValue(20);
    snow.renderData.alphaEnvelope.fadeOutStart.SetValue(70);
    snow.rectEmitter.rectangle.SetCenteredRect(900, 560, {640, 360, 0});
    snow.centre.value = {640, 360, 0};
    snow.rateCounter.rate.SetValue(400);
    snow.flightSpeed.SetValue(35);
    snow.rotationSpeed.SetValue(3);

    auto& clock = scene.Add<LW_ClockConstructor>(slide, L"Clock", {1040, 60, 160, 160}, false);
    clock.size.value = 160;
    clock.clockRect.extra[0].value = 1120;
    clock.clockRect.extra[1].value = 140;
    clock.clockRect.left.value = 1040;
    clock.clockRect.right.value = 1200;
    clock.clockRect.top.value = 60;
    clock.clockRect.bottom.value = 220;
}
