// A pond: koi swim under a surface that rings where drops fall.
#include "effects/lights/WaterRingLight.h"
#include "sprites/FishConstructor.h"
#include "sprites/StatObjConstructor.h"
#include "tools/scene/SceneBuilder.h"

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

    auto& koi = scene.Add<LW_FishConstructor>(slide, L"Koi", {0, 0, 1280, 800});
    koi.image = scene.Image(L"koi.png");
    koi.count.value = 5;
    koi.size.value = 110;

    AddLily(scene, slide, L"Lily by the dragonfly", 770, 560, 20);
    AddLily(scene, slide, L"Lily far out", 990, 150, 200);
}
