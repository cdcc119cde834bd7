// A forest in the morning: leaves drift down and a butterfly crosses the clearing.
#include "sprites/objects3d/Butterfly.h"
#include "sprites/objects3d/FallingLeaves.h"
#include "tools/scene/SceneBuilder.h"

void AddForest(SceneBuilder& scene)
{
    scene.LibraryImage(LW_ButterflyConstructor::kBodyImageId, L"butterfly_body.png");
    scene.LibraryImage(LW_ButterflyConstructor::kBodyMeshId, L"mesh_body.x");
    scene.LibraryImage(LW_ButterflyConstructor::kWingMeshId, L"mesh_wing.x");
    LW_SlideContainer& slide = scene.AddSlide(L"Forest", L"forest.png");
    slide.mainLayer->camera.mode.value = LWM_Camera::RandomMoves;

    auto& leaves = scene.Add<LW_3D_in_2D_array_Constructor>(slide, L"Falling leaves", {0, 0, 1280, 800});
    leaves.count.value = 14;
    leaves.meshData = scene.Media(L"mesh_leaf.x");
    leaves.textureData = scene.Media(L"leaf.png");
    leaves.motion.leafSize.value = 50;

    auto& butterfly = scene.Add<LW_ButterflyConstructor>(slide, L"Butterfly", {0, 0, 1280, 800});
    butterfly.image = scene.Image(L"butterfly_wing.png");
}
