// Dunes at dusk: hot air shimmers around the setting sun and the first stars fall across the sky.
#include "effects/image/HeatDistortion.h"
#include "generators/FallingStars.h"
#include "tools/scene/SceneBuilder.h"

void AddDunes(SceneBuilder& scene)
{
    scene.LibraryImage(LW_HeatDistortion::kBumpImageId, L"bump.png");
    LW_SlideContainer& slide = scene.AddSlide(L"Dunes", L"dunes.png");

    auto& heat = scene.Add<LW_HeatDistortion>(slide, L"Heat over the sun", {580, 200, 360, 300});
    heat.effectLink = scene.Effect(L"heat_distortion");
    heat.strength.SetValue(300);
    heat.hazeSpeed.SetValue(300);
    const D3DXVECTOR3 corners[] = {{580, 200, 0}, {580, 500, 0}, {940, 200, 0}, {940, 500, 0}};
    for (size_t i = 0; i < 4; ++i)
        heat.region.corners[i].value = corners[i];

    auto& stars = scene.Add<LW_FallingStars>(slide, L"Falling stars", {0, 0, 1280, 600});
    stars.images = {scene.Image(L"soft_dot.png")};
    stars.effect = scene.Effect(L"generator_glow");
    stars.blend.value = BlendScreen;
    const D3DXVECTOR3 sky[] = {{80, 20, 0}, {80, 260, 0}, {1200, 20, 0}, {1200, 260, 0}};
    for (size_t i = 0; i < 4; ++i)
        stars.region.corners[i].value = sky[i];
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

    scene.AddSound(slide, L"chime.wav");
}
