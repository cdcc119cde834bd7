// A pond: koi swim under a surface that rings where drops fall and a breeze ruffles, water lilies sway on
// it and glints sparkle over it, a frog splashes in, mist drifts across, and a dragonfly hovers above the
// lilies.
#include "core/timing/ManualTimeLine.h"
#include "effects/image/WavesFX.h"
#include "effects/lights/WaterRingLight.h"
#include "generators/Bling.h"
#include "generators/StaticAnimation.h"
#include "particles/SplashSystems.h"
#include "sprites/FishConstructor.h"
#include "sprites/StatObjConstructor.h"
#include "tools/scene/SceneBuilder.h"

#include <string>

namespace {

void AddLily(SceneBuilder& scene, LW_SlideContainer& slide, const qmi_string& name, int x, int y,
             unsigned turn)
{
    auto& lily = scene.Add<LW_FlowerConstructor>(slide, name, {x - 120.0f, y - 120.0f, 240, 240});
    lily.image = scene.Image(L"water_lily.png");
    lily.size.value = 200;
    lily.rotation.value = turn;
    lily.swayAngle = 4;
    lily.placement.extra[0].value = x;
    lily.placement.extra[1].value = y;
}

} // namespace

void AddPond(SceneBuilder& scene)
{
    auto water = std::make_unique<LW_WaterRingLight>();
    // The fish are under the water, so the rings bend them too.
    water->mode.value = LW_WaterRingLight::kOverComposite;
    water->waveHeight.value = 60;
    // The ripple step runs on the processor; the default grid keeps it within a frame's share.
    water->dropStrength.value = 70;
    water->dropRate.SetValue(60);
    LW_SlideContainer& slide = scene.AddSlide(L"Pond", L"pond.png", std::move(water));
    scene.AddRandomLayer(slide);

    // Under the koi: without MainFX the waves redraw the picture itself, over everything drawn before them.
    auto& breeze = scene.Add<LW_WavesFX>(slide, L"Breeze", {20, 170, 1240, 420});
    breeze.effectLink = scene.Effect(L"waves");
    breeze.amplitude.SetValue(40);
    breeze.frequency.SetValue(60);
    breeze.angle.value = 30;
    scene.Mask(breeze, L"breeze_mask.png");

    auto& koi = scene.Add<LW_FishConstructor>(slide, L"Koi", {0, 0, 1280, 800});
    koi.image = scene.Image(L"koi.png");
    koi.count.value = 5;
    koi.size.value = 110;

    AddLily(scene, slide, L"Lily by the dragonfly", 770, 560, 20);
    AddLily(scene, slide, L"Lily far out", 990, 150, 200);

    // A frog leaps in each time the pond shows, some four seconds after it has begun to fade in.
    auto& splash = scene.Add<QMI_SplashPtclSys>(slide, L"Splash", {300, 340, 240, 160});
    scene.ParticleLook(splash.renderData, L"soft_dot.png", 15, 0xFFF4E0);
    splash.renderData.blend.value = 1;
    splash.renderData.renderFlags |= ParticleRenderData::Physics;
    splash.renderData.gravityMode.value = 1;
    splash.renderData.gravity.SetValue(90);
    splash.renderData.sizeVariation.SetValue(50);
    splash.renderData.alphaEnvelope.fadeOutStart.SetValue(60);
    splash.rectEmitter.rectangle.SetCenteredRect(24, 6, {420, 480, 0});
    splash.burstCount.value = 50;
    splash.lifetime.SetValue(90);
    splash.sector.SetValue(90);
    splash.sector.spread.value = 40;
    splash.speed.SetValue(300);
    auto leap = std::make_unique<QMI_ManualTimeLine>();
    leap->period.SetValue(800);
    leap->segments.insert({.start = 4.2f, .end = 5, .fadeInEnd = 4.2f, .fadeOutStart = 5});
    splash.timing.value = QMI_SmartTiming::Manual;
    splash.timing.SetTimeline(std::move(leap));

    auto& glints = scene.Add<LW_Bling>(slide, L"Glints", {0, 0, 1280, 720});
    glints.images = {scene.Image(L"star.png"), scene.Image(L"soft_dot.png")};
    glints.effect = scene.Effect(L"generator");
    glints.blend.value = BlendScreen;
    glints.colour.color.value = 0xFFF8E8;
    glints.colour2.color.value = 0xFFFFFF;
    glints.brushSize.value = 46;
    glints.growTime.SetValue(35);
    glints.shrinkTime.SetValue(90);
    glints.sparkleClock.SetValue(50);
    glints.spinClock.SetValue(20);
    glints.minSize.SetValue(0);
    Scatter scatter(5);
    for (int i = 0; i < 40; ++i) {
        GeneratorParticle* dab =
            glints.strokeParticles.Add({scatter.Next(40, 1240), scatter.Next(40, 690), 0});
        dab->channels[6] = scatter.Next(0.5f, 1.2f);
        dab->channels[9] = scatter.Next(0, 6.28f);
    }

    auto& mist = scene.Add<LW_PtclFog>(slide, L"Mist", {0, 0, 1280, 800});
    scene.ParticleLook(mist.renderData, L"mist_puff.png", 360, 0xF0F0E8);
    mist.renderData.colour.transparency.SetValue(55);
    mist.renderData.alphaEnvelope.growInEnd.SetValue(35);
    mist.renderData.alphaEnvelope.fadeOutStart.SetValue(60);
    mist.renderData.sizeVariation.SetValue(40);
    mist.rectEmitter.rectangle.SetCenteredRect(1100, 600, {560, 400, 0});
    mist.rateCounter.rate.SetValue(120);
    mist.lifetime.SetValue(900);
    mist.speed.SetValue(1800);
    mist.sector.spread.value = 15;

    auto& dragonfly = scene.Add<LW_StaticAnimation>(slide, L"Dragonfly", {780, 360, 150, 190});
    std::vector<FileLinkData> frames;
    for (int frame = 0; frame < 4; ++frame)
        frames.push_back(scene.Media(L"dragonfly_" + std::to_wstring(frame) + L".png"));
    dragonfly.images = {scene.document.resources->AddAnimatedImageData(frames, {0.04f, 0.04f, 0.04f, 0.04f})};
    dragonfly.effect = scene.Effect(L"static_animation");
    dragonfly.frameSpeed.SetValue(100);
    dragonfly.region.SetCenteredRect(120, 160, {855, 455, 0});
}
