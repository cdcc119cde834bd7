// A storm held in a glass ball that stands in a warm room: dark clouds drift over the hills, lightning
// strikes a lone tree, which burns, and rain sweeps across.
#include "core/resources/DocResManager.h"
#include "effects/image/CloudFX.h"
#include "effects/image/FireFX.h"
#include "effects/lights/GlassBallLight.h"
#include "tools/scene/SceneBuilder.h"

#include <algorithm>

namespace {

/// Where a part of the picture shows on the screen: inside the ball, nearly at the picture's scale near its
/// middle, and carried sideways by the ball's slow swing, by up to a second's worth of it.
RectF InBall(const RectF& picture)
{
    constexpr float kScaleX = 0.84f, kScaleY = 0.93f, kMargin = 16, kSwing = 20;
    const float left = std::max(295.0f, 577 + kScaleX * (picture.x - 640) - kMargin);
    const float top = std::max(55.0f, 401 + kScaleY * (picture.y - 400) - kMargin);
    const float right =
        std::min(985.0f, 577 + kScaleX * (picture.x + picture.width - 640) + kMargin + kSwing);
    const float bottom = std::min(728.0f, 401 + kScaleY * (picture.y + picture.height - 400) + kMargin);
    return {left, top, right - left, bottom - top};
}

void SetRegion(MediaQuad& region, const RectF& area)
{
    const D3DXVECTOR3 corners[] = {{area.x, area.y, 0},
                                   {area.x, area.y + area.height, 0},
                                   {area.x + area.width, area.y, 0},
                                   {area.x + area.width, area.y + area.height, 0}};
    for (size_t i = 0; i < 4; ++i)
        region.corners[i].value = corners[i];
}

void AddClouds(SceneBuilder& scene, LW_SlideContainer& slide)
{
    const RectF sky{0, 0, 1280, 460};
    auto& clouds = scene.Add<LW_CloudFX>(slide, L"Clouds", InBall(sky));
    clouds.effectLink = scene.Effect(L"cloud");
    clouds.cloudImage = scene.Image(L"storm_clouds.png");
    // Their foot thins out above the hills.
    scene.document.resources->AddGuidImage(clouds.maskKey, scene.Media(L"storm_sky_mask.png").bytes);
    SetRegion(clouds.region, sky);
    clouds.colourK1.value = 0x9C968F;
    clouds.colourK2.value = 0x302C2A;
    clouds.threshold.SetValue(100);
    clouds.density.SetValue(60);
    clouds.zoom.SetValue(100);
    clouds.speed.SetValue(30);
}

void AddBurningTree(SceneBuilder& scene, LW_SlideContainer& slide)
{
    // Over the crown of the tree that the lightning strikes.
    const RectF crown{835, 250, 150, 230};
    auto& fire = scene.Add<LW_FireFX>(slide, L"Burning tree", InBall(crown));
    fire.effectLink = scene.Effect(L"fire");
    fire.patternLink = scene.Image(L"fire_pattern.png");
    fire.noiseLink = scene.Image(L"noise.png");
    scene.document.resources->AddGuidImage(fire.maskKey, scene.Media(L"storm_fire_mask.png").bytes);
    SetRegion(fire.region, crown);
    fire.brightness.SetValue(20);
}

} // namespace

void AddStorm(SceneBuilder& scene)
{
    auto ball = std::make_unique<LW_GlassBallLight>();
    ball->firstOverlayImage = scene.Image(L"glass_shade.png");
    ball->secondOverlayImage = scene.Image(L"glass_gleam.png");
    ball->baseImage = scene.Image(L"ball_stand.png");
    ball->baseShown.value = 1;
    ball->backgroundImage = scene.Image(L"storm_room.png");
    ball->backgroundMode.value = 1;
    ball->size.value = 80;
    LW_SlideContainer& slide = scene.AddSlide(L"Storm", L"storm.png", std::move(ball));

    AddClouds(scene, slide);
    AddBurningTree(scene, slide);
}
