/*
 * Simulates glyphs falling through a grid of packed cells. A frame first calls StepColumns to move
 * the running drops, then StartDrops to give idle columns new ones, and then NextGlyph until it
 * has enough glyphs. NextGlyph reports the cells that hold a glyph and ages glow and flicker on
 * the way, so reading the grid changes it. Glyph 0 means an empty cell; positive glow is bright,
 * negative glow is fading.
 */
#include "effects/lights/MatrixGrid.h"

#include <algorithm>
#include <cstdlib>

// Enlarges the cell until the grid fits kMostCells. A view of 800 by 600 with cells of 16 needs 51
// * 38 = 1938. The loop ends at the latest when one cell covers the view. The product is taken in
// 64 bits so that small cells on a large view don't overflow it.
int MatrixGrid::CellSizeFor(int cellSize, int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    int size = std::max(cellSize, 1);
    while (static_cast<int64_t>(width / size + 1) * (height / size + 1) > kMostCells)
        ++size;
    return size;
}

// Answers n for a chance of one in n. The first bound above the density wins, so the table must
// stay in ascending order: 20 is not below 20 but is below 25, giving 25. From 90 on, the answer
// is 1.
int MatrixGrid::DropChance(int density)
{
    static constexpr std::pair<int, int> kChances[] = {{10, 85}, {15, 60}, {20, 45}, {25, 25},
                                                       {30, 20}, {35, 15}, {45, 10}, {50, 8},
                                                       {55, 7},  {65, 5},  {80, 3},  {90, 2}};
    for (const auto& [below, chance] : kChances) {
        if (density < below)
            return chance;
    }
    return 1;
}

void MatrixGrid::Create(const MatrixGridConfig& config, int width, int height)
{
    startTop_ = config.startMode != 1;
    startMiddle_ = config.startMode != 0;
    density_ = config.density;
    highlightCount_ = config.highlightCount;
    sparkle_ = config.sparkle != 0;
    cellSize_ = CellSizeFor(config.cellSize, width, height);
    glyphCount_ = std::clamp(config.glyphCount, 1, kMostGlyphs);
    // The extra one covers the partial cell at the edge and keeps both counts at 1 or more, which
    // the remainders by columns_ and rows_ rely on.
    columns_ = std::max(width, 0) / cellSize_ + 1;
    rows_ = std::max(height, 0) / cellSize_ + 1;
    cells_.assign(static_cast<size_t>(columns_) * rows_, 0);
    states_.assign(columns_, {});
    PickHighlights();
}

void MatrixGrid::PickHighlights()
{
    for (uint32_t& cell : cells_)
        cell &= ~kHighlighted;
    // Counting from 1 makes 49 picks for a count of 50. Picks may hit the same cell, so fewer may
    // be highlighted.
    for (int i = 1; i < highlightCount_; ++i) {
        const int column = std::rand() % columns_;
        Cell(column, std::rand() % rows_) |= kHighlighted;
    }
}

// A negative row pushes the whole column down by one and writes the glyph at the top; any other
// row changes just that cell. Rows past the bottom are ignored, since a drop's head runs on below
// the grid.
void MatrixGrid::SetCell(int glyph, int column, int row)
{
    if (row >= rows_)
        return;

    if (row < 0) {
        // Goes from the bottom up, so that each cell takes its upper neighbour's content before
        // that is overwritten.
        for (int k = rows_ - 1; k > 0; --k) {
            uint32_t& cell = Cell(column, k);
            const uint32_t above = Cell(column, k - 1);
            if (keepTrails_ && Glyph(cell) != 0 && Glyph(above) == 0)
                cell = WithGlow(cell, -1); // the trail starts to fade
            else
                cell = (cell & ~0xFFFFu) | (above & 0xFFFFu);
            cell |= kChanged;
        }
    }

    uint32_t& target = Cell(column, std::max(row, 0));
    target = (target & ~kGlyphMask) | static_cast<uint32_t>(glyph) | kChanged;
    if (glyph != 0)
        target = WithGlow(target, row < 0 ? 0 : std::rand() % 2 + 1);
}

void MatrixGrid::StepColumns(bool noNewGlyphs)
{
    for (int c = 0; c < columns_; ++c) {
        Column& state = states_[c];
        if (state.delay > 0) {
            --state.delay;
        } else {
            if (state.remaining > 0) {
                SetCell(noNewGlyphs ? 0 : std::rand() % glyphCount_ + 1, c, state.head);
                --state.remaining;
            } else {
                SetCell(0, c, state.head); // the drop's eraser
            }
            // A head of -1 stays there: such a drop feeds glyphs in at the top and the column
            // scrolls. Other heads walk down over cells that stay in place.
            if (state.head >= 0)
                ++state.head;
        }
        if (std::rand() % 10 == 0)
            state.delay = std::rand() % 5 + std::rand() % 5;
    }
}

void MatrixGrid::StartDrops()
{
    // One column leaves no pair to spread the sparkle over.
    if (const int pairs = columns_ / 2; sparkle_ && pairs > 0) {
        // With 51 columns there are 25 pairs and the count runs from -1 to 23; the loop does
        // nothing for -1 and 0.
        const int count = std::rand() % (pairs * sparkleScale_) / sparkleScale_ - 1;
        for (int i = 0; i < count; ++i) {
            const int column = std::rand() % columns_;
            uint32_t& cell = Cell(column, std::rand() % rows_);
            if (Glyph(cell) != 0 && Glow(cell) == 0)
                cell = WithGlow(cell, std::rand() % 20) | kChanged;
        }
    }

    const int chance = DropChance(density_);
    for (Column& state : states_) {
        if (state.remaining > 0 || std::rand() % chance != 0)
            continue;
        // For 38 rows this is 3 to 40 glyphs.
        state.remaining = std::rand() % rows_ + 3;
        state.delay = std::rand() % 5 + std::rand() % 5;
        if (std::rand() % 4 != 0)
            state.remaining = 0; // three drops in four only erase
        // At least one of the two flags is set, so a drop has a place to start. With 38 rows, a
        // start in the middle falls on rows 0 to 18.
        const bool middle = startMiddle_ && (!startTop_ || (std::rand() & 1) != 0);
        // A single row has no upper half: such a drop starts at the top.
        state.head = middle && rows_ / 2 > 0 ? std::rand() % (rows_ / 2) : -1;
    }

    if (std::rand() % 500 == 0)
        PickHighlights();
}

// Continues where the last call stopped and answers with the next cell that holds a glyph, or
// false at the end of the grid. The glyph is described as it was before ageing: a glow of 2 is
// shown bright in two passes and resting in the third.
bool MatrixGridCursor::NextGlyph(GlyphTemplate& glyph)
{
    const int columns = grid->Columns();
    const int rows = grid->Rows();
    const float cellSize = static_cast<float>(grid->CellSize());
    const float glyphCount = static_cast<float>(grid->GlyphCount());

    while (row < rows) {
        const int c = column, r = row;
        if (++column == columns) {
            column = 0;
            ++row;
        }

        uint32_t& cell = grid->Cell(c, r);
        const int g = MatrixGrid::Glyph(cell);
        const int glow = MatrixGrid::Glow(cell);
        if (g != 0) {
            ++visible;
            glyph.x = (static_cast<float>(c) + 0.5f) * cellSize;
            glyph.y = (static_cast<float>(r) + 0.5f) * cellSize;
            glyph.vTop = static_cast<float>(g - 1) / glyphCount;
            glyph.vBottom = static_cast<float>(g) / glyphCount;
            glyph.kind = glow > 0 || (cell & MatrixGrid::kHighlighted) ? GlyphTemplate::Bright
                         : glow == 0                                   ? GlyphTemplate::Resting
                                                                       : GlyphTemplate::Fading;
            glyph.colourMask = 0xFFFFFFFF;
            glyph.column = c;
            glyph.row = r;
        }

        // Only cells marked as changed are aged. Setting the mark again brings the cell back in
        // the next pass until its glow has reached 0.
        if (cell & MatrixGrid::kChanged) {
            cell &= ~MatrixGrid::kChanged;
            if (glow > 0) {
                cell = MatrixGrid::WithGlow(cell, glow - 1) | MatrixGrid::kChanged;
            } else if (glow < 0) {
                cell = MatrixGrid::WithGlow(cell, glow + 1) | MatrixGrid::kChanged;
                // The glyph was reported as fading in this pass and is gone in the next.
                if (glow == -1)
                    cell &= ~MatrixGrid::kGlyphMask;
            }
            if ((cell & MatrixGrid::kHighlighted) && MatrixGrid::Glyph(cell) != 0) {
                cell = (cell & ~MatrixGrid::kGlyphMask) |
                       static_cast<uint32_t>(std::rand() % grid->GlyphCount()) | MatrixGrid::kChanged;
            }
        }

        if (g != 0)
            return true;
    }
    glyph.colourMask = 0x00FFFFFF;
    return false;
}
