// The product's name, with slow rays turning behind it, sparks rising and a firework above.
#include "generators/Firework.h"
#include "generators/RadialRays.h"
#include "particles/BurstSystems.h"
#include "tools/scene/SceneBuilder.h"

void AddTitle(SceneBuilder& scene)
{
    LW_SlideContainer& slide = scene.AddSlide(L"Lumaweave", L"title.png");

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
}
