/*
 * Builds a one-slide document of 800 by 600 with fish, a clock, butterflies and leaves, plays it,
 * and checks both the resulting objects and one drawn frame. Pictures and meshes reach the
 * constructors either through the document's own resource manager or as file data set on the
 * constructor. The slide then takes ownership of the constructors, and Played turns the source
 * into a second document, whose first slide is expected to list its drawn objects in the same
 * order. The frame at time 1.0 is judged by colour alone.
 */
#include "core/scene/Slide.h"
#include "sprites/FishConstructor.h"
#include "sprites/SpriteArrayObj.h"
#include "sprites/objects3d/Butterfly.h"
#include "sprites/objects3d/Clock.h"
#include "sprites/objects3d/FallingLeaves.h"
#include "tests/sprites/objects3d/Media3D.h"
#include "tests/support/DeviceTest.h"

namespace {

/// Sprites and 3D objects saved in a document and played from it, as the player does.
TEST_F(DeviceTest, SavedSpritesAndObjectsPlayFromTheirDocument)
{
    SceneDocument source = EmptyDocument();
    LW_SlideContainer& slide = AddSlide(source, 0x304050, 800, 600);
    LW_DocResManager& stored = *source.resources;
    StoreObjectMedia(stored);

    auto fish = std::make_unique<LW_FishConstructor>();
    fish->count.value = 6;
    fish->size.value = 60;
    fish->image = stored.AddImageData(FileLinkData(L"fish.png", SolidPng(32, 16, 0xFF8040)));
    auto clock = std::make_unique<LW_ClockConstructor>();
    clock->clockRect.extra[0].value = 400;
    clock->clockRect.extra[1].value = 300;
    clock->size.value = 300;
    auto butterflies = std::make_unique<LW_ButterflyConstructor>();
    butterflies->count.value = 2;
    butterflies->image = StoreWingImage(stored);
    auto leaves = std::make_unique<LW_3D_in_2D_array_Constructor>();
    leaves->count.value = 8;
    leaves->meshData = FileLinkData(L"leaf.x", BuiltMedia(L"mesh_leaf.x"));
    leaves->textureData = FileLinkData(L"leaf.png", BuiltMedia(L"leaf.png"));
    leaves->motion.leafSize.value = 40;
    // The push order is what the checks below index by: drawn[0] is the fish, drawn[1] the clock,
    // drawn[2] the butterflies and drawn[3] the leaves. The moves leave the four local pointers
    // null, so settings have to be complete before this point.
    slide.drawnDocs.push_back(std::move(fish));
    slide.drawnDocs.push_back(std::move(clock));
    slide.drawnDocs.push_back(std::move(butterflies));
    slide.drawnDocs.push_back(std::move(leaves));

    SceneDocument document = Played(source, PicturePosition::Fit);
    const auto& drawn = document.root->slides[0]->drawn;
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_NE(dynamic_cast<LW_SpriteArrayObj*>(drawn[0].Get()), nullptr);
    EXPECT_NE(dynamic_cast<LW_3DObjArray*>(drawn[1].Get()), nullptr);
    EXPECT_NE(dynamic_cast<LW_3DObjArray*>(drawn[2].Get()), nullptr);
    EXPECT_NE(dynamic_cast<LW_3D_in_2D_array*>(drawn[3].Get()), nullptr);
    const auto& sprites = static_cast<const LW_SpriteArrayObj&>(*drawn[0]);
    EXPECT_EQ(sprites.sprites.size(), 6u);
    EXPECT_NE(sprites.CurrentImage(), nullptr) << "the fish image came with the document";
    EXPECT_EQ(static_cast<const LW_3DObjArray&>(*drawn[2]).elements[1].texture.Get() != nullptr, true);

    const Image frame = FrameAt(document, 1.0f);
    // Thin hands may cross one of them, never all three.
    const int face =
        std::ranges::count_if(std::array{frame.Rgb(340, 360), frame.Rgb(460, 240), frame.Rgb(330, 250)},
                              [](D3DCOLOR c) { return testing::Value(c, IsColour(0xFAF4E1u)); });
    EXPECT_GE(face, 2) << "the clock's face";
    // The mask drops alpha, and the rest must equal the picture's colour exactly, so pixels
    // blended with their surroundings do not count.
    const auto orange =
        std::ranges::count_if(frame.pixels, [](D3DCOLOR c) { return (c & 0xFFFFFF) == 0xFF8040; });
    EXPECT_GT(orange, 500) << "the fish";
}

} // namespace
