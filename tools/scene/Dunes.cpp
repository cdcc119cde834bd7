// Dunes at dusk: a fire in the foreground whose heat shimmers over the whole view, and hot air rising
// around the sun.
#include "effects/image/HeatDistortion.h"
#include "effects/lights/FlameLight.h"
#include "tools/scene/SceneBuilder.h"

void AddDunes(SceneBuilder& scene)
{
    auto layer = std::make_unique<LW_FlameLight>();
    scene.LibraryEffect(LW_FireFX::kEffectId, L"fire");
    scene.LibraryEffect(63, L"heat_haze");
    scene.LibraryImage(LW_FlameLight::kPatternId, L"fire_pattern.png");
    scene.LibraryImage(LW_FlameLight::kNoiseId, L"noise.png");
    scene.LibraryImage(LW_HeatDistortion::kBumpImageId, L"bump.png");
    LW_SlideContainer& slide = scene.AddSlide(L"Dunes", L"dunes.png", std::move(layer));

    auto& heat = scene.Add<LW_HeatDistortion>(slide, L"Heat over the sun", {560, 200, 400, 400});
    heat.effectLink = scene.Effect(L"heat_distortion");
    heat.strength.SetValue(60);
    const D3DXVECTOR3 corners[] = {{560, 200, 0}, {560, 600, 0}, {960, 200, 0}, {960, 600, 0}};
    for (size_t i = 0; i < 4; ++i)
        heat.region.corners[i].value = corners[i];

    scene.AddSound(slide, L"chime.wav");
}
