// The product's name.
#include "tools/scene/SceneBuilder.h"

void AddTitle(SceneBuilder& scene)
{
    scene.AddSlide(L"Lumaweave", L"title.png");
}
