// A pond whose surface rings where drops fall.
#include "effects/lights/WaterRingLight.h"
#include "tools/scene/SceneBuilder.h"

void AddPond(SceneBuilder& scene)
{
    scene.AddSlide(L"Pond", L"pond.png", std::make_unique<LW_WaterRingLight>());
}
