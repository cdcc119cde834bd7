// A forest in the morning, seen through a window after a shower: the sun comes and goes, its beams and
// rays fall through the trees, birds cross the sky, leaves drift down and butterflies cross the clearing, a
// spider lets itself down on its thread, fern and grass sway in the foreground, fireflies wander low over
// the grass with glowing trails, and the last drops of rain run down the glass.
#include "core/timing/ManualTimeLine.h"
#include "effects/image/LightFX.h"
#include "generators/Plant.h"
#include "particles/Brownian.h"
#include "particles/LineCtrl.h"
#include "particles/RainOnGlass.h"
#include "particles/RayOfLight.h"
#include "sprites/FishConstructor.h"
#include "sprites/LightSprites.h"
#include "sprites/LightningConstructor.h"
#include "sprites/objects3d/Butterfly.h"
#include "sprites/objects3d/FallingLeaves.h"
#include "tools/scene/SceneBuilder.h"

namespace {

void AddSunlight(SceneBuilder& scene, LW_SlideContainer& slide)
{
    // The sun comes and goes behind thin clouds: the light on the hills below it swells and fades every three
    // and a half seconds.
    auto& sun = scene.Add<LW_LightFX>(slide, L"Sunlight", {0, 320, 800, 480});
    sun.effectLink = scene.Effect(L"light");
    sun.multiplier.SetValue(80);
    sun.speed.SetValue(9);
    scene.Mask(sun, L"forest_sun_mask.png");

    auto& beams = scene.Add<LW_RayOfLight>(slide, L"Sunbeams", {0, 100, 1000, 700});
    scene.ParticleLook(beams.renderData, L"forest_beam.png", 0, 0xB0F0FF);
    beams.renderData.blend.value = 1;
    beams.renderData.colour.transparency.SetValue(55);
    // Narrow where the light breaks through by the sun, wide where it lands on the hills.
    SetCorners(beams.region, {{{300, 230, 0}, {80, 760, 0}, {440, 230, 0}, {900, 760, 0}}});
    beams.rayCount.value = 7;
    beams.rayLife.SetValue(50);
    beams.rayLife.jitter.SetValue(40);
    beams.rayWidth.SetValue(40);
    beams.rayWidth.jitter.SetValue(50);
    beams.rayDrift.SetValue(60);
    beams.rayDrift.jitter.SetValue(50);
    beams.bottomSpread.SetValue(40);
    beams.topFade.SetValue(30);
    beams.bottomFade.SetValue(45);
    beams.edgeFade.SetValue(30);
}

void AddSpider(SceneBuilder& scene, LW_SlideContainer& slide)
{
    // It lets itself down from a branch above the picture while the slide shows.
    auto& spider = scene.Add<QMI_GrovingLine>(slide, L"Spider", {900, 0, 260, 560});
    for (const D3DXVECTOR3& at :
         {D3DXVECTOR3{990, -40, 0}, D3DXVECTOR3{992, 200, 0}, D3DXVECTOR3{990, 470, 0}})
        spider.path.AddPoint(DX_SmartPnt(at), nullptr);
    scene.ParticleLook(spider.strip.block, L"forest_thread.png", 0, 0xF0FFF8);
    spider.widthSettings.width.SetValue(5);
    spider.showHeads.value = 1;
    scene.ParticleLook(spider.renderData, L"forest_spider.png", 44, 0xFFFFFF);
    auto timeline = std::make_unique<QMI_ManualTimeLine>();
    timeline->period.SetValue(800);
    timeline->segments.insert({.start = 0.5f, .end = 8, .fadeInEnd = 7.5f, .fadeOutStart = 8});
    spider.timing.value = QMI_SmartTiming::Manual;
    spider.timing.SetTimeline(std::move(timeline));
}

void AddForeground(SceneBuilder& scene, LW_SlideContainer& slide)
{
    auto& fern = scene.Add<LW_Plant>(slide, L"Fern", {0, 360, 520, 440});
    fern.images = {scene.Image(L"forest_fern.png")};
    fern.effect = scene.Effect(L"plant");
    SetRect(fern.region, {290, 380, 280, 280});
    fern.swaySpeed.SetValue(50);
    fern.frequency.SetValue(12);
    fern.windMagnitude.SetValue(30);
    fern.bendMagnitude.SetValue(10);

    auto& grass = scene.Add<LW_GrassConstructor>(slide, L"Grass", {0, 480, 1280, 320});
    grass.image = scene.Image(L"forest_grass.png");
    grass.count.value = 45;
    grass.size.value = 320;
    grass.scaleMin = 0.6f;
    grass.swayAngle = 9;
    // Tall enough to rise into the view from below it: the camera never shows the picture's lowest rows,
    // nor its far sides.
    grass.left = 0.15f;
    grass.right = 0.95f;
}

} // namespace

void AddForest(SceneBuilder& scene)
{
    scene.LibraryImage(LW_ButterflyConstructor::kBodyImageId, L"butterfly_body.png");
    scene.LibraryImage(LW_ButterflyConstructor::kBodyMeshId, L"mesh_body.x");
    scene.LibraryImage(LW_ButterflyConstructor::kWingMeshId, L"mesh_wing.x");
    LW_SlideContainer& slide = scene.AddSlide(L"Forest", L"forest.png");
    LWM_Camera& camera = slide.mainLayer->camera;
    camera.mode.value = LWM_Camera::Path;
    camera.SetPathViewSize(1280, 800);
    camera.path.AddPoint(DX_SmartPnt({560, 420, 0}), nullptr)->scale.value = 108;
    camera.path.AddPoint(DX_SmartPnt({720, 380, 0}), nullptr)->scale.value = 116;

    AddSunlight(scene, slide);

    auto& rays = scene.Add<LW_GodRayConstructor>(slide, L"Sun rays", {0, 0, 1280, 800});
    rays.image = scene.Image(L"soft_dot.png");
    rays.count.value = 7;
    rays.size.value = 90;
    rays.blendMode.value = 1;
    rays.transparency.SetValue(55);
    rays.colour.value = 0xC0F8FF;

    auto& birds = scene.Add<LW_BirdConstructor>(slide, L"Birds", {0, 0, 1280, 420});
    birds.image = scene.Image(L"forest_bird.png");
    birds.frames = 4;
    birds.fps = 8;
    birds.animated = true;
    birds.count.value = 4;
    birds.size.value = 56;
    birds.maxSpeedX = 150;
    birds.maxSpeedY = 25;
    birds.bottom = 0.4f;

    auto& leaves = scene.Add<LW_3D_in_2D_array_Constructor>(slide, L"Falling leaves", {0, 0, 1280, 800});
    leaves.count.value = 14;
    leaves.meshData = scene.Media(L"mesh_leaf.x");
    leaves.textureData = scene.Media(L"leaf.png");
    leaves.motion.leafSize.value = 90;

    AddSpider(scene, slide);

    auto& butterfly = scene.Add<LW_ButterflyConstructor>(slide, L"Butterfly", {0, 0, 1280, 800});
    butterfly.image = scene.Image(L"butterfly_wing.png");
    butterfly.count.value = 3;
    butterfly.size.value = 120;

    AddForeground(scene, slide);

    auto& fireflies = scene.Add<QMI_Firefly>(slide, L"Fireflies", {0, 300, 1280, 500});
    scene.ParticleLook(fireflies.renderData, L"soft_dot.png", 44, 0x50FFF0);
    fireflies.renderData.blend.value = 1;
    scene.ParticleLook(fireflies.tracer.renderData, L"soft_dot.png", 16, 0x40F0D0);
    fireflies.tracer.renderData.blend.value = 1;
    fireflies.tracer.counter.rate.SetValue(12);
    fireflies.tracer.traceLife.SetValue(80);
    fireflies.tracer.traceSpread.SetValue(30);
    fireflies.tracer.traceSpeed.SetValue(20);
    fireflies.region.rectangle.SetCenteredRect(1000, 280, {640, 600, 0});
    fireflies.brownCount.value = 14;
    fireflies.brownSpeed.SetValue(25);
    fireflies.brownTurnRate.SetValue(20);
    fireflies.brownSteerTime.SetValue(49);

    // The last drops of the shower on the window, in its upper right corner.
    auto& rain = scene.Add<LW_RainOnGlass>(slide, L"Rain on the glass", {700, 0, 580, 540});
    scene.ParticleLook(rain.renderData, L"forest_drops.png", 40, 0xFFFFFF);
    rain.rectEmitter.rectangle.SetCenteredRect(360, 340, {950, 280, 0});
    rain.rateCounter.rate.SetValue(30);
    rain.fallDirection.SetValue(270);
    rain.runAcceleration.SetValue(160);
}
