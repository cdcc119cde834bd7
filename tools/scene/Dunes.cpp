// Dunes at dusk: a campfire burns on the nearest dune with its embers and smoke rising, the air shimmers
// over the fire and over the last glow of the sun, the far dunes swim in a mirage, and the first stars
// fall and shoot across the sky. A cactus stands by the camp.
#include "effects/image/HeatDistortion.h"
#include "effects/image/PerspectiveFX.h"
#include "effects/lights/FlameLight.h"
#include "generators/FallingStars.h"
#include "generators/Smoke.h"
#include "particles/BurstPresets.h"
#include "particles/ShootingLine.h"
#include "sprites/StatObjConstructor.h"
#include "tools/scene/SceneBuilder.h"

namespace {

/// Where the campfire's logs lie in the picture, as the picture and the flame's pattern draw them.
constexpr float kFireX = 400, kFireBase = 672;

std::unique_ptr<LW_FlameLight> Campfire(SceneBuilder& scene)
{
    auto camp = std::make_unique<LW_FlameLight>();
    camp->fire.effectLink = scene.Effect(L"fire");
    // The pattern is black but where the campfire burns; the noise only flickers its tongues.
    camp->fire.patternLink = scene.Image(L"campfire_pattern.png");
    camp->fire.noiseLink = scene.Image(L"campfire_noise.png");
    camp->fire.speed.SetValue(30);
    camp->haze.effectLink = scene.Effect(L"heat_haze");
    camp->haze.strength.SetValue(12);
    return camp;
}

void AddSkyEffects(SceneBuilder& scene, LW_SlideContainer& slide)
{
    auto& heat = scene.Add<LW_HeatDistortion>(slide, L"Heat over the sun", {720, 360, 280, 160});
    heat.effectLink = scene.Effect(L"heat_distortion");
    heat.strength.SetValue(300);
    heat.hazeSpeed.SetValue(200);
    SetRect(heat.region, {720, 360, 280, 160});
    scene.Mask(heat, L"heat_mask.png");

    // The far dunes stretch and settle about a line along their feet.
    auto& mirage = scene.Add<LW_StretchFX>(slide, L"Mirage", {30, 400, 600, 130});
    mirage.effectLink = scene.Effect(L"stretch");
    mirage.centre.value = {330, 520, 0};
    mirage.keepGuid = true;
    mirage.lineDirection.SetValue(0);
    mirage.waveform.SetValue(3);
    mirage.limitB.SetValue(22);
    mirage.limitC.SetValue(22);
    mirage.speed.SetValue(40);
    SetRect(mirage.region, {30, 400, 600, 130});
    scene.Mask(mirage, L"mirage_mask.png");
}

void AddCamp(SceneBuilder& scene, LW_SlideContainer& slide)
{
    auto& cactus = scene.Add<LW_StatObjConstructor>(slide, L"Cactus", {1020, 528, 80, 152}, false);
    cactus.image = scene.Image(L"cactus.png");
    cactus.size.value = 150;
    cactus.keepGuid = true;
    cactus.placement.extra[0].value = 1060;
    cactus.placement.extra[1].value = 604;

    auto& smoke = scene.Add<LW_Smoke>(slide, L"Smoke", {300, 150, 360, 420});
    smoke.images = {scene.Image(L"smoke_puff.png")};
    // Without an effect the puffs blend by their alpha, whatever technique another generator left set.
    smoke.keepGuid = true;
    smoke.colour.color.value = 0x8C8290;
    smoke.position.value = {kFireX, kFireBase - 130, 0};
    smoke.direction.SetValue(90);
    smoke.direction.spread.value = 8;
    smoke.originLife.SetValue(90);
    smoke.originRate.value = 5;
    smoke.originExtra.value = 70;
    smoke.originClock.SetValue(30);
    smoke.drift.SetValue(56);

    auto& embers = scene.Add<LW_PtclFire>(slide, L"Embers", {280, 320, 240, 370});
    scene.ParticleLook(embers.renderData, L"soft_dot.png", 18, 0x3090FF);
    embers.renderData.blend.value = 1;
    embers.renderData.gravity.SetValue(6);
    embers.renderData.sizeVariation.SetValue(60);
    embers.renderData.alphaEnvelope.fadeOutStart.SetValue(40);
    embers.emitter.point.value = {kFireX, kFireBase - 30, 0};
    embers.rateCounter.rate.SetValue(40);
    embers.speed.SetValue(18);
    embers.range.value = 300;
    embers.sector.SetValue(90);
    embers.sector.spread.value = 22;

    // Over the whole composite, so that the flame and the embers shimmer with the air.
    auto& haze = scene.Add<LW_HeatDistortion>(slide, L"Heat over the fire", {300, 420, 200, 280});
    haze.effectLink = scene.Effect(L"heat_distortion");
    haze.mainFX.value = 1;
    haze.strength.SetValue(200);
    // A bump map four times finer than the picture: ripples about the size of the flame's tongues.
    haze.bumpScale.SetValue(555);
    haze.hazeSpeed.SetValue(150);
    SetRect(haze.region, {300, 420, 200, 280});
    scene.Mask(haze, L"fire_heat_mask.png");
}

void AddStars(SceneBuilder& scene, LW_SlideContainer& slide)
{
    auto& shooting = scene.Add<QMI_ShootingLine>(slide, L"Shooting stars", {120, 20, 620, 240});
    for (const D3DXVECTOR3& at :
         {D3DXVECTOR3(140, 40, 0), D3DXVECTOR3(430, 135, 0), D3DXVECTOR3(720, 230, 0)})
        shooting.path.AddPoint(DX_SmartPnt(at), nullptr);
    scene.ParticleLook(shooting.renderData, L"soft_dot.png", 14, 0xFFF0E0);
    shooting.renderData.blend.value = 1;
    scene.ParticleLook(shooting.trail.block, L"streak.png", 8, 0xFFE0C8);
    // Blend 1 of a trail would multiply the sky behind it.
    shooting.trail.block.blend.value = 0;
    shooting.showHeads.value = 1;
    shooting.speed.SetValue(520);
    shooting.trailLength.value = 300;
    shooting.trailWidth.width.SetValue(6);
    // Faint and thin at the tail, full at the star.
    shooting.trail.block.alphaEnvelope.growInEnd.SetValue(100);
    shooting.trailWidth.envelope.growInEnd.SetValue(100);
    shooting.trailWidth.envelope.startFactor.SetValue(30);
    // Never long without one: every moment shows a star on its way.
    shooting.emissionCounter.shortest.value = 0.35f;
    shooting.emissionCounter.longest.value = 0.8f;

    auto& stars = scene.Add<LW_FallingStars>(slide, L"Falling stars", {0, 0, 1280, 600});
    stars.images = {scene.Image(L"soft_dot.png")};
    stars.effect = scene.Effect(L"generator_glow");
    stars.blend.value = BlendScreen;
    SetRect(stars.region, {80, 20, 1120, 240});
    stars.starSpeed.SetValue(30);
    stars.starRate.SetValue(120);
    stars.starDirection.SetValue(160);
    stars.starSize.SetValue(24);
    stars.glowScale.SetValue(50);
    stars.holdTime.SetValue(60);
    stars.fadeInTime.SetValue(20);
    stars.fadeOutTime.SetValue(50);
    stars.life.SetValue(80);
    stars.rate.SetValue(40);
    stars.size.SetValue(60);
    stars.speed.SetValue(5);
    stars.emitting.value = 1;
}

} // namespace

void AddDunes(SceneBuilder& scene)
{
    scene.LibraryImage(LW_HeatDistortion::kBumpImageId, L"bump.png");
    LW_SlideContainer& slide = scene.AddSlide(L"Dunes", L"campfire_dunes.png", Campfire(scene));

    // Effects first: without MainFX they redraw their regions from the picture itself, which would hide
    // the fire and whatever was drawn before them.
    AddSkyEffects(scene, slide);
    AddCamp(scene, slide);
    AddStars(scene, slide);

    scene.AddSound(slide, L"chime.wav");
}
