// A night by a lake: the hills and the moon mirrored in the water, and a clock that keeps the time.
#include "effects/lights/FakeLake2D.h"
#include "sprites/objects3d/Clock.h"
#include "tools/scene/SceneBuilder.h"

void AddNight(SceneBuilder& scene)
{
    scene.LibraryImage(LW_ClockConstructor::kMeshId, L"mesh_clock.x");
    scene.LibraryImage(LW_ClockConstructor::kFaceImageId, L"clock_face.png");
    scene.LibraryImage(LW_ClockConstructor::kHandsImageId, L"clock_hands.png");
    auto layer = std::make_unique<FakeLake2D>();
    LW_SlideContainer& slide = scene.AddSlide(L"Night", L"night.png", std::move(layer));
    LWM_Camera& camera = slide.mainLayer->camera;
    camera.mode.value = LWM_Camera::Path;
    camera.SetPathViewSize(1280, 800);
    camera.path.AddPoint(DX_SmartPnt({540, 460, 0}), nullptr)->scale.value = 100;
    camera.path.AddPoint(DX_SmartPnt({780, 320, 0}), nullptr)->scale.value = 115;

    auto& clock = scene.Add<LW_ClockConstructor>(slide, L"Clock", {1040, 80, 160, 160}, false);
    clock.size.value = 160;
    clock.clockRect.extra[0].value = 1120;
    clock.clockRect.extra[1].value = 160;
    clock.clockRect.left.value = 1040;
    clock.clockRect.right.value = 1200;
    clock.clockRect.top.value = 80;
    clock.clockRect.bottom.value = 240;
}
