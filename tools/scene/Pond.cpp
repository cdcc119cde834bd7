// A pond: koi swim under a surface that rings where drops fall.
#include "effects/lights/WaterRingLight.h"
#include "sprites/FishConstructor.h"
#include "tools/scene/SceneBuilder.h"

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

    auto& koi = scene.Add<LW_FishConstructor>(slide, L"Koi", {0, 0, 1280, 800});
    koi.image = scene.Image(L"koi.png");
    koi.count.value = 5;
    koi.size.value = 110;
}
