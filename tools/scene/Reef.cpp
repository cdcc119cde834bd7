// Under the sea, on a reef: the whole view sways as seen through water, and the surface above glints.
#include "core/resources/DocResManager.h"
#include "core/timing/ManualTimeLine.h"
#include "effects/image/WaterFX.h"
#include "effects/image/WaterfallFX.h"
#include "effects/lights/FakeUndervater.h"
#include "generators/SpriteAnimations.h"
#include "particles/ParticlePathCtrl.h"
#include "particles/PathParticles.h"
#include "particles/SingleParticle.h"
#include "particles/StreamSystems.h"
#include "sprites/FishConstructor.h"
#include "sprites/FlowConstructor.h"
#include "tools/scene/SceneBuilder.h"

namespace {

/// Keeps a sprite system to the rectangle, in picture pixels.
void SetRectangle(LW_ViewObjCtrl& sprites, float left, float top, float right, float bottom)
{
    sprites.left = left / 1280;
    sprites.right = right / 1280;
    sprites.top = top / 800;
    sprites.bottom = bottom / 800;
}

} // namespace

void AddReef(SceneBuilder& scene)
{
    scene.LibraryEffect(LW_UnderwaterFX::kEffectId, L"underwater");
    auto sea = std::make_unique<FakeUndervater>();
    sea->effect.amplitude.SetValue(60);
    sea->effect.frequency.SetValue(30);
    LW_SlideContainer& slide = scene.AddSlide(L"Reef", L"reef.png", std::move(sea));

    // The surface lies in the band that its mask leaves open at the top of the picture.
    auto& surface = scene.Add<LW_WaterFX>(slide, L"Surface", {0, 0, 1280, 330});
    surface.effectLink = scene.Effect(L"water");
    surface.bumpLink = scene.Image(L"bump.png");
    surface.surface.SetValue(3000);
    surface.bumpAmount.SetValue(40);
    surface.shadows.SetValue(100);
    surface.lightHeight.SetValue(30);
    surface.colour.value = 0xFFF8F0;
    SetRect(surface.region, {0, 0, 1280, 300});
    scene.Mask(surface, L"reef_surface.png");

    // Light focused by the waves plays over the sand, in bands that drift across it one after another.
    auto& caustics = scene.Add<LW_WaterfallFX>(slide, L"Caustics", {0, 600, 1280, 200});
    caustics.effectLink = scene.Effect(L"waterfall");
    caustics.noiseLink = scene.Image(L"reef_caustics.png");
    SetRect(caustics.region, {0, 620, 1280, 180});
    scene.Mask(caustics, L"reef_floor.png");
    caustics.baseColour.value = 0xC0F8FF;
    caustics.bandCount.value = 3;
    caustics.bandFade.SetValue(70);
    caustics.threshold.SetValue(400);
    caustics.angle.SetValue(20);
    caustics.amount.SetValue(12);
    caustics.speed.SetValue(12);

    // The sun seen up through the water, its rays turning slowly as the surface moves.
    auto& sun = scene.Add<QMI_StaticObject>(slide, L"Sun", {760, 0, 440, 290});
    scene.ParticleLook(sun.renderData, L"reef_sun.png", 400, 0xFFFFFF);
    SetRect(sun.quad, {780, -140, 400, 400});
    sun.rotationSpeed.SetValue(15);

    // Once each showing, the crest of a wave passes over and a line of glints runs along under it.
    auto& crest = scene.Add<QMI_ParticleTrace>(slide, L"Glints", {0, 120, 1280, 200});
    scene.ParticleLook(crest.renderData, L"soft_dot.png", 18, 0xF0FFFF);
    crest.renderData.blend.value = 1;
    crest.renderData.sizeVariation.SetValue(60);
    for (const D3DXVECTOR3& point : {D3DXVECTOR3(-20, 230, 0), D3DXVECTOR3(420, 190, 0),
                                     D3DXVECTOR3(860, 240, 0), D3DXVECTOR3(1300, 200, 0)})
        crest.path.AddPoint(DX_SmartPnt(point), nullptr);
    crest.dropCount.value = 90;
    crest.lifetime.SetValue(200);
    crest.ringRadius.value = 14;
    crest.flySpeed.SetValue(25);
    auto passing = std::make_unique<QMI_ManualTimeLine>();
    passing->period.SetValue(800);
    passing->segments.insert({.start = 0.5f, .end = 7.5f, .fadeInEnd = 1, .fadeOutStart = 7});
    crest.timing.value = QMI_SmartTiming::Manual;
    crest.timing.SetTimeline(std::move(passing));

    // Bubbles rise from the anemone's rock to the surface, spreading as they go.
    auto& bubbles = scene.Add<LW_StreamPtclSys>(slide, L"Bubbles", {420, 0, 360, 740});
    scene.ParticleLook(bubbles.renderData, L"reef_bubble.png", 18, 0xFFF0E0);
    bubbles.renderData.sizeVariation.SetValue(60);
    SetCorners(bubbles.region, {{{560, 700, 0}, {480, 40, 0}, {610, 700, 0}, {720, 40, 0}}});
    bubbles.rateCounter.rate.SetValue(40);
    bubbles.lifetime.SetValue(900);
    bubbles.speed.SetValue(40);
    bubbles.speed.jitter.SetValue(40);
    bubbles.targetSpread.SetValue(60);

    // A turtle swims across, turning back at the far end of its way.
    auto& turtle = scene.Add<QMI_SigleObjectPath>(slide, L"Turtle", {130, 180, 340, 250});
    scene.ParticleLook(turtle.renderData, L"reef_turtle.png", 90, 0xFFFFFF);
    for (const D3DXVECTOR3& point : {D3DXVECTOR3(150, 330, 0), D3DXVECTOR3(560, 250, 0),
                                     D3DXVECTOR3(1000, 290, 0), D3DXVECTOR3(1180, 380, 0)})
        turtle.path.AddPoint(DX_SmartPnt(point), nullptr);
    turtle.speed.SetValue(12);
    turtle.orientation.value = QMI_SigleObjectPath::MirrorLeftwards;

    // Jellyfish drift in the open water on the right; a fish turns back only once wholly out of
    // its rectangle, so they reach past its sides by their width.
    auto& jellies = scene.Add<LW_GhostConstructor>(slide, L"Jellyfish", {680, 50, 600, 440});
    jellies.image = scene.Image(L"reef_jelly.png");
    jellies.count.value = 4;
    jellies.size.value = 120;
    jellies.transparency.SetValue(30);
    jellies.maxSpeedX = 18;
    jellies.maxSpeedY = 24;
    SetRectangle(jellies, 790, 80, 1190, 470);

    // A school of small fish streams past above the corals, the smaller ones further off and slower.
    auto& school = scene.Add<LW_FlowConstructor>(slide, L"School", {0, 330, 1280, 260});
    school.image = scene.Image(L"reef_fish.png");
    school.count.value = 16;
    school.size.value = 64;
    school.scaleMin = 0.6f;
    school.flowSpeed = 90;
    school.wobble.value = 5;
    school.turnRate.value = 4;
    SetRectangle(school, 0, 370, 1280, 550);

    // Specks of plankton glint as a current carries them along the reef, weaving as they go.
    auto& plankton = scene.Add<QMI_ParticlePath>(slide, L"Plankton", {0, 300, 1280, 300});
    scene.ParticleLook(plankton.renderData, L"soft_dot.png", 12, 0xC0FFE8);
    plankton.renderData.blend.value = 1;
    plankton.renderData.sizeVariation.SetValue(50);
    for (const D3DXVECTOR3& point :
         {D3DXVECTOR3(-20, 520, 0), D3DXVECTOR3(320, 430, 0), D3DXVECTOR3(640, 470, 0),
          D3DXVECTOR3(960, 380, 0), D3DXVECTOR3(1300, 420, 0)})
        plankton.path.AddPoint(DX_SmartPnt(point), nullptr);
    plankton.emissionCounter.rate.SetValue(60);
    plankton.speed.SetValue(70);
    plankton.speedJitter.SetValue(60);
    plankton.waveAmplitude.value = 70;
    plankton.waveFrequency.SetValue(60);
    plankton.growInEnd.SetValue(10);
    plankton.fadeOutStart.SetValue(90);

    // A crab scuttles sideways along the sand in front of the corals and back.
    auto& crab = scene.Add<LW_PathAnimtion>(slide, L"Crab", {500, 676, 540, 100});
    crab.images = {scene.Image(L"reef_crab.png")};
    for (const D3DXVECTOR3& point :
         {D3DXVECTOR3(560, 724, 0), D3DXVECTOR3(760, 732, 0), D3DXVECTOR3(980, 722, 0)})
        crab.path.AddPoint(DX_SmartPnt(point), nullptr);
    crab.moveSpeed.SetValue(14);
    crab.spriteScale.SetValue(100);

    // Seahorses hover by the corals on the left, wandering a little this way and that.
    auto& seahorses = scene.Add<LW_BrownAnimation>(slide, L"Seahorses", {20, 330, 540, 390});
    seahorses.images = {scene.Image(L"reef_seahorse.png")};
    SetRect(seahorses.region, {100, 430, 360, 180});
    seahorses.spriteCount.value = 4;
    seahorses.spriteScale.SetValue(80);
    seahorses.wanderSpeed.SetValue(8);
    seahorses.retargetTime.SetValue(20);
    seahorses.steerTime.SetValue(50);
}
