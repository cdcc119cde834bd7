// A night by a lake: the hills and the moon mirrored in the water, and a clock that keeps the time.
#include "effects/lights/FakeLake2D.h"
#include "sprites/objects3d/Clock.h"
#include "tools/scene/SceneBuilder.h"

void AddNight(SceneBuilder& scene)
{
    scene.LibraryImage(LW_ClockConstructor::kMeshId, L"mesh_clock.x");
    scene.LibraryImage(LW_ClockConstructor::kFaceImageId, L"clock_face.png");
    scene.LibraryImage(LW_ClockConstructor::kHandsImageId, L"clock_hands.png");
    auto lake = std::make_unique<FakeLake2D>();
    lake->horizon.SetValue(30); // the shore of the picture, 520 of 800 down
    LW_SlideContainer& slide = scene.AddSlide(L"Night", L"night.png", std::move(lake));

    auto& clock = scene.Add<LW_ClockConstructor>(slide, L"Clock", {1040, 60, 160, 160}, false);
    clock.size.value = 160;
    clock.clockRect.extra[0].value = 1120;
    clock.clockRect.extra[1].value = 140;
    clock.clockRect.left.value = 1040;
    clock.clockRect.right.value = 1200;
    clock.clockRect.top.value = 60;
    clock.clockRect.bottom.value = 220;
}
