// A storm held in a glass ball that stands in a warm room: dark clouds drift over the hills, lightning
// strikes a lone tree, which burns, and rain sweeps across.
#include "core/resources/DocResManager.h"
#include "core/timing/ManualTimeLine.h"
#include "effects/image/CloudFX.h"
#include "effects/image/FireFX.h"
#include "effects/lights/GlassBallLight.h"
#include "generators/Lightning.h"
#include "particles/VortexSystem.h"
#include "sprites/DischargeFX.h"
#include "sprites/Explosion.h"
#include "sprites/FlowConstructor.h"
#include "sprites/LightningConstructor.h"
#include "sprites/StatObjConstructor.h"
#include "tools/scene/SceneBuilder.h"

#include <algorithm>

namespace {

constexpr float kPictureWidth = 1280, kPictureHeight = 800;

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

/// Keeps a sprite system inside a part of the picture.
void PlaceIn(LW_ViewObjCtrl& sprites, const RectF& area)
{
    sprites.left = area.x / kPictureWidth;
    sprites.right = (area.x + area.width) / kPictureWidth;
    sprites.top = area.y / kPictureHeight;
    sprites.bottom = (area.y + area.height) / kPictureHeight;
    sprites.rectangle.left.value = static_cast<int>(area.x);
    sprites.rectangle.right.value = static_cast<int>(area.x + area.width);
    sprites.rectangle.top.value = static_cast<int>(area.y);
    sprites.rectangle.bottom.value = static_cast<int>(area.y + area.height);
}

void AddClouds(SceneBuilder& scene, LW_SlideContainer& slide)
{
    const RectF sky{0, 0, 1280, 460};
    auto& clouds = scene.Add<LW_CloudFX>(slide, L"Clouds", InBall(sky));
    clouds.effectLink = scene.Effect(L"cloud");
    clouds.cloudImage = scene.Image(L"storm_clouds.png");
    // Their foot thins out above the hills.
    scene.Mask(clouds, L"storm_sky_mask.png");
    SetRect(clouds.region, sky);
    clouds.colourK1.value = 0x9C968F;
    clouds.colourK2.value = 0x302C2A;
    clouds.threshold.SetValue(100);
    clouds.density.SetValue(60);
    clouds.zoom.SetValue(100);
    clouds.speed.SetValue(30);
}

/// Where the lightning strikes the tree, and when, in seconds of the period of 8 that the slide shows
/// for. The objects' clocks are the slide's, which starts as it begins to fade in.
const D3DXVECTOR3 kStrikeFrom{760, 20, 0}, kStrikeAt{902, 380, 0};
constexpr float kStrikes[] = {1.4f, 3.7f, 6.2f};
constexpr float kPeriod = 8;

/// Shown at each strike for `shown` seconds, fading in and out over `fadeIn` and `fadeOut`.
void StrikeTimeline(LW_ABObj_Constructor& object, float fadeIn, float shown, float fadeOut)
{
    auto timeline = std::make_unique<QMI_ManualTimeLine>();
    timeline->period.SetValue(static_cast<unsigned>(kPeriod * 100));
    for (float at : kStrikes)
        timeline->segments.insert({.start = at,
                                   .end = std::min(at + fadeIn + shown + fadeOut, kPeriod),
                                   .fadeInEnd = at + fadeIn,
                                   .fadeOutStart = at + fadeIn + shown});
    object.timing.value = QMI_SmartTiming::Manual;
    object.timing.SetTimeline(std::move(timeline));
}

void AddStrike(SceneBuilder& scene, LW_SlideContainer& slide)
{
    auto& blast = scene.Add<LW_ExplosionConstructor>(slide, L"Blast", InBall({760, 160, 290, 290}));
    blast.effectLink = scene.Effect(L"explosion");
    blast.image = scene.Image(L"ember_gradient.png");
    blast.secondImage = scene.Image(L"noise.png");
    blast.position.value = {kStrikeAt.x, kStrikeAt.y - 40, 0};
    blast.size.value = 240;
    blast.width.value = blast.height.value = 240;
    // Fuller, and less held back while it grows.
    blast.noiseParam1.SetValue(0);
    blast.noiseParam2.SetValue(45);
    blast.noiseParam3.SetValue(20);
    blast.colour.value = 0x90E0FF;
    blast.colour2.value = 0x1040C0;
    blast.noiseSeed.value = 3;
    StrikeTimeline(blast, 0.25f, 0.3f, 1.2f);

    auto& bolt = scene.Add<LW_LightningGN>(slide, L"Lightning", InBall({700, 0, 260, 330}));
    bolt.images = {scene.Image(L"bolt_strip.png")};
    bolt.effect = scene.Effect(L"generator_glow");
    bolt.blend.value = BlendScreen;
    bolt.colour.color.value = 0xFFF0E8;
    bolt.colour2.color.value = 0xFFA070;
    bolt.start.value = kStrikeFrom;
    bolt.end.value = kStrikeAt;
    bolt.coreWidth.value = 7;
    bolt.glowWidth.value = 34;
    bolt.subdivisions.value = 5;
    bolt.displacement.SetValue(70);
    bolt.seed.value = 7;
    bolt.branchLength.SetValue(45);
    bolt.branchAngle.SetValue(28);
    bolt.tipWidth.SetValue(70);
    bolt.primaryBranches.value = 3;
    bolt.secondaryBranches.value = 3;
    bolt.tertiaryBranches.value = 2;
    bolt.flicker.SetValue(40);
    StrikeTimeline(bolt, 0.05f, 0.8f, 0.25f);
}

void AddFlashes(SceneBuilder& scene, LW_SlideContainer& slide)
{
    // Far off, over the hills at the left.
    const RectF distant{260, 150, 460, 300};
    auto& flashes = scene.Add<LW_LightingConstructor>(slide, L"Distant flashes", InBall(distant));
    flashes.image = scene.Image(L"storm_flash.png");
    flashes.count.value = 5;
    flashes.size.value = 130;
    flashes.colour.value = 0xFFE8D8;
    flashes.pauses.minimum.value = 10;
    flashes.pauses.maximum.value = 80;
    PlaceIn(flashes, distant);
}

void AddBurningTree(SceneBuilder& scene, LW_SlideContainer& slide)
{
    // Over the crown of the tree that the lightning strikes.
    const RectF crown{835, 250, 150, 230};
    auto& fire = scene.Add<LW_FireFX>(slide, L"Burning tree", InBall(crown));
    fire.effectLink = scene.Effect(L"fire");
    fire.patternLink = scene.Image(L"fire_pattern.png");
    fire.noiseLink = scene.Image(L"noise.png");
    scene.Mask(fire, L"storm_fire_mask.png");
    SetRect(fire.region, crown);
    fire.brightness.SetValue(20);
    fire.coolColour.value = 0x0020D8;
}

void AddDischarges(SceneBuilder& scene, LW_SlideContainer& slide)
{
    // The charge of the strike crackles on at the foot of the tree.
    const D3DXVECTOR3 foot{906, 566, 0};
    auto& crackle =
        scene.Add<LW_DischargeConstructor>(slide, L"Crackling sparks", InBall({846, 506, 120, 120}));
    crackle.image = scene.Image(L"spark_strip.png");
    crackle.size.value = 110;
    crackle.blendMode.value = 1;
    crackle.colour.value = 0xFFE8D0;
    crackle.animated = true;
    crackle.frames = 4;
    crackle.fps = 14;
    crackle.placement.extra[0].value = static_cast<int>(foot.x);
    crackle.placement.extra[1].value = static_cast<int>(foot.y);

    // An arc creeps along the foot of the clouds at the left.
    auto& arc =
        scene.Add<LW_DischargeFXConstructor>(slide, L"Arc in the clouds", InBall({300, 150, 380, 160}));
    // The arc takes its picture from the library by its style; named here, the picture is stored with the
    // document.
    arc.image = scene.LibraryImage(LW_DischargeFXConstructor::kPictureId, L"arc_strip.png");
    arc.effectLink = scene.Effect(L"glow");
    arc.secondImage = scene.Image(L"bolt_strip.png");
    arc.startPoint.value = {330, 250, 0};
    arc.endPoint.value = {650, 190, 0};
    arc.count.value = 8;
    arc.size.value = 18;
    arc.jitter.SetValue(70);
    arc.glowColour.value = 0xFF9050;
    arc.glowIntensity.SetValue(80);
}

void AddRain(SceneBuilder& scene, LW_SlideContainer& slide)
{
    const RectF everywhere{0, 0, kPictureWidth, kPictureHeight};
    auto& rain = scene.Add<LW_RainConstructor>(slide, L"Rain", InBall(everywhere));
    rain.image = scene.Image(L"rain_streak.png");
    PlaceIn(rain, everywhere);
    rain.count.value = 240;
    rain.size.value = 60;
    rain.colour.value = 0xFFF4EC;
    // Slanted by the wind.
    rain.angle.SetValue(255);
    rain.flowSpeed = 900;
    rain.alphaRate = 1.2f;
    rain.alphaMin = 0.2f;
    rain.alphaMax = 0.95f;
}

void AddWhirl(SceneBuilder& scene, LW_SlideContainer& slide)
{
    // Leaves torn from the tree spin in the wind on the meadow below it.
    const D3DXVECTOR3 centre{640, 610, 0};
    auto& whirl = scene.Add<QMI_VortexPtclSys>(slide, L"Whirling leaves", InBall({440, 430, 400, 340}));
    scene.ParticleLook(whirl.renderData, L"leaf.png", 18, 0x34485A);
    whirl.emitter.point.value = centre;
    whirl.rateCounter.rate.SetValue(40);
    whirl.speed.SetValue(18);
    whirl.swirl.SetValue(160);
    whirl.armCount.value = 3;
    whirl.sector.spread.value = 100;
    whirl.windowSpin.SetValue(25);
    whirl.range.value = 170;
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
    AddFlashes(scene, slide);
    AddBurningTree(scene, slide);
    AddStrike(scene, slide);
    AddDischarges(scene, slide);
    AddWhirl(scene, slide);
    AddRain(scene, slide);
}
