/*
 * Checks the simulation behind the falling glyphs without a device: column steps, new drops,
 * highlight marks, fading, and the limits on cells and glyphs. One helper runs a frame in a fixed
 * order: rewind the cursor, step the columns, start drops, read the glyphs. The main test compares
 * such runs with FallingCodeModel under the same seed, cell by cell. The others write cells by
 * hand or create grids at the edges of their sizes.
 */
#include "effects/lights/MatrixGrid.h"
#include "tests/effects/lights/FallingCodeModel.h"

#include <gmock/gmock.h>

namespace {

using testing::Each;
using testing::Eq;

constexpr int kGlyphs = 34;

/// One drawn frame, as the layer runs it over a batch of one quad for each cell.
int Frame(MatrixGrid& grid, MatrixGridCursor& cursor)
{
    // StepColumns is told whether the glyphs the cursor found reached the number of quads;
    // lastVisible is read after the rewind and before the new glyphs are counted.
    const int quads = static_cast<int>(grid.Cells().size());
    cursor.Rewind();
    grid.StepColumns(cursor.lastVisible >= quads);
    grid.StartDrops();
    GlyphTemplate glyph;
    // NextGlyph is called once for each quad, also after the last glyph; visible counts only the
    // calls that found one.
    for (int i = 0; i < quads; ++i)
        cursor.NextGlyph(glyph);
    return cursor.visible;
}

uint32_t HighlightMarks(const MatrixGrid& grid)
{
    uint32_t marks = 0;
    for (uint32_t cell : grid.Cells())
        marks += (cell & MatrixGrid::kHighlighted) != 0;
    return marks;
}

TEST(MatrixGrid, SeededRunsFollowTheModelCellForCell)
{
    const struct {
        int startMode, density, highlights, sparkle;
    } cases[] = {{0, 100, 10, 0}, {1, 60, 10, 0}, {2, 100, 10, 1}, {2, 20, 3, 1}, {7, 90, 50, 1}};

    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start mode " << c.startMode << ", density " << c.density);
        constexpr unsigned kSeed = 1234;
        // Seeded before Create, so that random numbers taken there belong to the compared run too.
        // The model gets the same seed as an argument.
        std::srand(kSeed);
        MatrixGrid grid;
        grid.Create({16, c.density, c.highlights, c.sparkle, c.startMode, kGlyphs}, 160, 120);
        // 160 / 16 + 1 = 11 columns and 120 / 16 + 1 = 8 rows, 88 cells.
        ASSERT_EQ(grid.Columns() * grid.Rows(), 11 * 8);
        FallingCodeModel model(kSeed, 16, 160, 120, c.density, c.highlights, c.sparkle != 0, c.startMode,
                               kGlyphs);
        MatrixGridCursor cursor{&grid};

        int mostVisible = 0;
        for (int step = 0; step < 200; ++step) {
            const int visible = Frame(grid, cursor);
            model.Frame();
            mostVisible = std::max(mostVisible, visible);
            ASSERT_EQ(visible, model.Visible()) << "step " << step;
            // Compares the whole cell word, with highlight mark and glow, so a difference shows at
            // the step where it arises and not only once it can be seen.
            for (int i = 0; i < 88; ++i)
                ASSERT_EQ(grid.Cells()[i], model.Word(i)) << "step " << step << ", cell " << i;
        }
        // Two empty grids would agree as well; this makes sure that glyphs were there to compare.
        EXPECT_GT(mostVisible, 10);
    }
}

TEST(MatrixGrid, DropChanceFollowsTheDensity)
{
    // The value falls as the density rises, from 85 below 10 to 1 from 90 on. Neighbours such as 9
    // and 10, 44 and 45 or 89 and 90 stand on both sides of a step.
    const std::pair<int, int> table[] = {{0, 85},  {9, 85},  {10, 60}, {15, 45}, {20, 25}, {25, 20},
                                         {30, 15}, {35, 10}, {44, 10}, {45, 8},  {50, 7},  {55, 5},
                                         {65, 3},  {80, 2},  {89, 2},  {90, 1},  {100, 1}};
    for (const auto& [density, chance] : table)
        EXPECT_EQ(MatrixGrid::DropChance(density), chance) << density;
}

TEST(MatrixGrid, MarksOneCellFewerThanTheHighlightCount)
{
    MatrixGrid grid;
    // A count of 0 must give no marks, just like 1, and not go below zero when one is taken off.
    for (int count : {0, 1}) {
        grid.Create({16, 20, count, 0, 0, kGlyphs}, 160, 120);
        EXPECT_EQ(HighlightMarks(grid), 0u) << count;
    }
    grid.Create({16, 20, 2, 0, 0, kGlyphs}, 160, 120);
    EXPECT_EQ(HighlightMarks(grid), 1u);
}

TEST(MatrixGrid, ShiftingAColumnLeavesTrailsThatFade)
{
    MatrixGrid grid;
    grid.Create({16, 20, 0, 0, 0, kGlyphs}, 0, 48); // one column of four rows
    // Row -1 shifts the column down and writes at the top. Read from the top, the column becomes
    // 5, then 6 5, then 0 6 5.
    grid.SetCell(5, 0, -1);
    grid.SetCell(6, 0, -1);
    grid.SetCell(0, 0, -1);
    // From the top: the eraser, then the two glyphs moved down, the first at the glow it was written with.
    EXPECT_EQ(MatrixGrid::Glyph(grid.Cell(0, 0)), 0);
    EXPECT_EQ(MatrixGrid::Glyph(grid.Cell(0, 1)), 6);
    EXPECT_EQ(MatrixGrid::Glyph(grid.Cell(0, 2)), 5);
    // A second eraser turns 0 6 5 into 0 6 6 5: glyph 6 stays in row 1 with glow -1, while a copy
    // of it goes on to row 2.
    grid.SetCell(0, 0, -1);
    // The glyph under an empty cell stays where it is, and starts to fade; those below it move on.
    EXPECT_EQ(MatrixGrid::Glyph(grid.Cell(0, 1)), 6);
    EXPECT_EQ(MatrixGrid::Glow(grid.Cell(0, 1)), -1);
    EXPECT_EQ(MatrixGrid::Glyph(grid.Cell(0, 2)), 6);
    EXPECT_EQ(MatrixGrid::Glow(grid.Cell(0, 2)), 0);
    EXPECT_EQ(MatrixGrid::Glyph(grid.Cell(0, 3)), 5);

    grid.SetCell(9, 0, 4); // past the last row
    grid.SetCell(9, 0, 2);
    EXPECT_EQ(MatrixGrid::Glyph(grid.Cell(0, 2)), 9);
    // A freshly written cell starts with a glow above 0; both 1 and 2 are accepted.
    EXPECT_THAT(MatrixGrid::Glow(grid.Cell(0, 2)), testing::AnyOf(1, 2));
}

TEST(MatrixGrid, TheLastGlyphTakesTheBottomOfTheStrip)
{
    MatrixGrid grid;
    grid.Create({16, 20, 0, 0, 0, kGlyphs}, 160, 120);
    // Glyphs count from 1, since 0 is an empty cell, so glyph 34 of 34 spans 33/34 to 34/34 of the
    // strip. The position is the middle of the cell: 3 x 16 + 8 = 56 across and 2 x 16 + 8 = 40
    // down.
    grid.SetCell(kGlyphs, 3, 2);
    MatrixGridCursor cursor{&grid};
    GlyphTemplate glyph;
    ASSERT_TRUE(cursor.NextGlyph(glyph));
    EXPECT_FLOAT_EQ(glyph.vTop, 33.0f / 34);
    EXPECT_FLOAT_EQ(glyph.vBottom, 1.0f);
    EXPECT_FLOAT_EQ(glyph.x, 56);
    EXPECT_FLOAT_EQ(glyph.y, 40);
    EXPECT_EQ(glyph.kind, GlyphTemplate::Bright); // written with a glow
    EXPECT_EQ(glyph.colourMask, 0xFFFFFFFFu);

    // With no glyph left, the mask loses its alpha byte but keeps the colour bytes, and the count
    // stays at 1.
    EXPECT_FALSE(cursor.NextGlyph(glyph));
    EXPECT_EQ(glyph.colourMask, 0x00FFFFFFu);
    EXPECT_EQ(cursor.visible, 1);
}

TEST(MatrixGrid, ASingleColumnOrRowStillStartsDrops)
{
    // One column leaves nothing to sparkle, and one row no upper half to start in.
    for (const auto& [width, height] : {std::pair{8, 200}, std::pair{200, 8}, std::pair{8, 8}}) {
        MatrixGrid grid;
        // 200 / 16 + 1 makes 13 cells one way, 8 / 16 + 1 a single one the other way. For the
        // column of 13 rows the test asks only that the steps run through.
        grid.Create({16, 100, 0, 1, 1, kGlyphs}, width, height);
        for (int step = 0; step < 50; ++step) {
            grid.StepColumns(false);
            grid.StartDrops();
        }
        if (grid.Rows() == 1) {
            EXPECT_THAT(grid.ColumnStates(), Each(testing::Field(&MatrixGrid::Column::head, Eq(-1))));
        }
    }
}

TEST(MatrixGrid, ACellSizeOfNothingIsOneAndHugeGridsGetLargerCells)
{
    MatrixGrid grid;
    grid.Create({0, 20, 0, 0, 0, kGlyphs}, 100, 50);
    EXPECT_EQ(grid.CellSize(), 1);
    EXPECT_EQ(grid.Columns(), 101);

    // The size must fit while the next smaller one does not, so the result is the smallest that
    // fits. Size 1 would mean 1921 x 1081 = 2076601 cells; size 16 means 121 x 68 = 8228 and is
    // left as it is.
    const int size = MatrixGrid::CellSizeFor(1, 1920, 1080);
    EXPECT_LE((1920 / size + 1) * (1080 / size + 1), MatrixGrid::kMostCells);
    EXPECT_GT((1920 / (size - 1) + 1) * (1080 / (size - 1) + 1), MatrixGrid::kMostCells);
    EXPECT_EQ(MatrixGrid::CellSizeFor(16, 1920, 1080), 16);

    grid.Create({16, 20, 0, 0, 0, 300}, 100, 50);
    EXPECT_EQ(grid.GlyphCount(), MatrixGrid::kMostGlyphs);
}

} // namespace
