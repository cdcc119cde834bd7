/*
 * Checks how frames combine their matrices down a tree, and how a grid mesh numbers, fills and
 * limits its vertices.
 */
#include "core/render/GridMesh.h"
#include "tests/support/DeviceTest.h"

namespace {

struct MoveDown : FrameController {
    // Overwrites the world matrix, so the result shows whether the frame's own local matrix still
    // counts.
    void Apply(LW_Frame& frame) override { frame.world = Translation(0, 7); }
};

TEST(Frame, ComposesDownTheTreeAndKeepsItsControllerToItself)
{
    LW_Frame parent, child, grandchild;
    parent.local = Scaling(2, 2) * Translation(10, 0);
    child.local = grandchild.local = Translation(0, 5);
    grandchild.controller = std::make_unique<MoveDown>();
    parent.AddChild(&child);
    child.AddChild(&grandchild);

    parent.UpdateWorld();
    EXPECT_THAT(Transformed({0, 0, 0}, child.world), IsAt(10, 10));
    // The controller's 7 takes the place of the local 5, and the parents' matrices still follow:
    // (7 + 5) * 2 = 24.
    EXPECT_THAT(Transformed({0, 0, 0}, grandchild.world), IsAt(10, 24));
    // A copied frame gets no controller, as the original remains its sole owner.
    EXPECT_EQ(LW_Frame(grandchild).controller, nullptr);
}

using Grid = DeviceTest;

TEST_F(Grid, IndexesAndFillsItsCellsRowByRow)
{
    GridMesh grid;
    ASSERT_TRUE(grid.Create(2, 1));
    // Corners go top left, top right, bottom left, bottom right, each with its texture
    // coordinates. Vertex 4 is the middle of the bottom edge: ((2 + 30) / 2, (20 + 40) / 2) = (16,
    // 30).
    grid.FillBilinear({0, 0, 0, 0, 0}, {10, 2, 0, 1, 0}, {2, 20, 0, 0, 1}, {30, 40, 0, 1, 1});

    // Wine keeps managed buffers readable, write-only or not.
    const auto indices = grid.indices.Lock();
    EXPECT_THAT(std::vector(indices.begin(), indices.end()),
                testing::ElementsAre(0, 1, 3, 3, 1, 4, 1, 2, 4, 4, 2, 5));
    const auto vertices = grid.vertices.Lock();
    ASSERT_EQ(vertices.size(), 6u);
    EXPECT_THAT(vertices[1], IsAt(5, 1));
    EXPECT_THAT(vertices[4], IsAt(16, 30));
    EXPECT_EQ(vertices[4].u, 0.5f);
}

TEST_F(Grid, RefusesSizesThatItsIndicesCannotServe)
{
    GridMesh grid;
    // 256 x 256 vertices are the 65536 that 16-bit indices can reach.
    EXPECT_TRUE(grid.Create(255, 255));
    for (const auto& [columns, rows] :
         {std::pair{0u, 1u}, {1u, 0u}, {256u, 255u}, {65535u, 65535u}, {UINT_MAX, 1u}}) {
        EXPECT_FALSE(grid.Create(columns, rows)) << columns << " x " << rows;
        // Filling after a refusal must do nothing, and the large grid made before must not remain
        // drawable.
        grid.FillBilinear({}, {}, {}, {});
        EXPECT_EQ(grid.primitiveCount, 0u);
    }
}

} // namespace
