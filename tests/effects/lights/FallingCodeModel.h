/*
 * Simulates columns of falling glyphs on a grid, one Frame() at a time. Each column has a head
 * row, a number of glyphs left to write and a delay, while each cell has a glyph, a glow and two
 * flags. All steps draw from one generator, so the order and number of Rand() calls are part of
 * the result: one call more or less changes everything after it. Word() and Visible() expose the
 * state for comparison.
 */
#pragma once

// A second, plain reading of the falling-code simulation, with its own copy of the C library's generator,
// against which the player's grid is traced. It shares no code with the player.

#include <cstdint>
#include <vector>

class FallingCodeModel {
public:
    struct Cell {
        int glyph = 0;
        int glow = 0;
        bool changed = false;
        bool highlighted = false;

        // Packs a cell as glyph, glow byte, then the two flags. Glyph 5 with glow -1 and the
        // changed flag gives 0x1FF05. Glyphs have to stay below 256 or they would run into the
        // glow.
        uint32_t Word() const
        {
            return static_cast<uint32_t>(glyph) | (static_cast<uint32_t>(glow) & 0xFF) << 8 |
                   (changed ? 0x10000u : 0) | (highlighted ? 0x20000u : 0);
        }
    };

    FallingCodeModel(unsigned seed, int cell, int width, int height, int density, int highlights,
                     bool sparkle, int startMode, int glyphs)
        : state_(seed), columns_(width / cell + 1), rows_(height / cell + 1), highlights_(highlights),
          sparkle_(sparkle), top_(startMode != 1), middle_(startMode != 0), glyphs_(glyphs),
          cells_(columns_ * rows_), remaining_(columns_), delay_(columns_), head_(columns_)
    {
        density = density < 1 ? 1 : density > 100 ? 100 : density;
        const int limits[] = {10, 15, 20, 25, 30, 35, 45, 50, 55, 65, 80, 90};
        const int chances[] = {85, 60, 45, 25, 20, 15, 10, 8, 7, 5, 3, 2};
        chance_ = 1;
        // Going down from the largest limit, the last match is the smallest limit above the
        // density. A density of 22 ends at the limit 25 with a chance of 1 in 25; from 90 on it
        // stays 1 in 1.
        for (int i = 11; i >= 0; --i) {
            if (density < limits[i])
                chance_ = chances[i];
        }
        Highlight();
    }

    /// One drawn frame: the columns step, drops start, and the whole grid is walked for its glyphs.
    void Frame()
    {
        // Uses the count from the previous frame, which has to be read before the reset, since
        // Walk() counts anew at the end.
        const bool full = visible_ >= columns_ * rows_;
        visible_ = 0;
        for (int c = 0; c < columns_; ++c)
            StepColumn(c, full);
        Sparkle();
        for (int c = 0; c < columns_; ++c)
            StartDrop(c);
        if (Rand() % 500 == 0)
            Highlight();
        for (Cell& cell : cells_)
            Walk(cell);
    }

    uint32_t Word(int index) const { return cells_[index].Word(); }
    int Visible() const { return visible_; }

private:
    int Rand()
    {
        // Unsigned arithmetic wraps at 32 bits, as the generator needs. From state 1 the first
        // result is 41.
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>(state_ >> 16 & 0x7FFF);
    }

    Cell& At(int c, int r) { return cells_[r * columns_ + c]; }

    void Highlight()
    {
        for (Cell& cell : cells_)
            cell.highlighted = false;
        // Makes one pick fewer than the setting, so 0 and 1 mark nothing and draw no numbers.
        // Picks may coincide.
        for (int n = highlights_ - 1; n > 0; --n) {
            const int c = Rand() % columns_;
            const int r = Rand() % rows_;
            At(c, r).highlighted = true;
        }
    }

    // A row below the grid is ignored without drawing a number. A negative row pushes the whole
    // column down by one and writes at the top without glow; otherwise a new glyph gets a glow of
    // 1 or 2.
    void Write(int glyph, int c, int r)
    {
        if (r >= rows_)
            return;
        int target = r;
        if (r < 0) {
            // Runs from the bottom up, so each cell still reads the old value above it. Where a
            // glyph would be overwritten by an empty cell it stays with glow -1, and Walk()
            // removes it.
            for (int k = rows_ - 1; k >= 1; --k) {
                Cell& below = At(c, k);
                const Cell& above = At(c, k - 1);
                if (below.glyph != 0 && above.glyph == 0) {
                    below.glow = -1;
                } else {
                    below.glyph = above.glyph;
                    below.glow = above.glow;
                }
                below.changed = true;
            }
            target = 0;
        }
        Cell& cell = At(c, target);
        cell.glyph = glyph;
        cell.changed = true;
        if (glyph != 0)
            cell.glow = r < 0 ? 0 : Rand() % 2 + 1;
    }

    void StepColumn(int c, bool full)
    {
        if (delay_[c] > 0) {
            delay_[c] -= 1;
        } else {
            if (remaining_[c] > 0) {
                int glyph = 0;
                if (!full)
                    glyph = Rand() % glyphs_ + 1;
                Write(glyph, c, head_[c]);
                remaining_[c] -= 1;
            } else {
                Write(0, c, head_[c]);
            }
            // A head at -1 stays there, so its column keeps being pushed down from the top. Other
            // heads move down one row and finally leave the grid.
            if (head_[c] >= 0)
                head_[c] += 1;
        }
        if (Rand() % 10 == 0) {
            const int a = Rand() % 5;
            delay_[c] = a + Rand() % 5;
        }
    }

    void Sparkle()
    {
        if (!sparkle_ || columns_ < 2)
            return;
        // With 51 columns this is Rand() % 250 / 10 - 1, from -1 to 23, and values below 1 do
        // nothing. Fewer than 2 columns would make the divisor zero, hence the return above.
        const int n = Rand() % (columns_ / 2 * 10) / 10 - 1;
        for (int i = 0; i < n; ++i) {
            const int c = Rand() % columns_;
            const int r = Rand() % rows_;
            Cell& cell = At(c, r);
            if (cell.glyph != 0 && cell.glow == 0) {
                cell.glow = Rand() % 20;
                cell.changed = true;
            }
        }
    }

    void StartDrop(int c)
    {
        if (remaining_[c] > 0)
            return;
        if (Rand() % chance_ != 0)
            return;
        remaining_[c] = Rand() % rows_ + 3;
        const int a = Rand() % 5;
        delay_[c] = a + Rand() % 5;
        // Three drops in four lose their glyphs but still get a new head, from which StepColumn()
        // writes empty cells and so clears the column.
        if (Rand() % 4 != 0)
            remaining_[c] = 0;
        bool fromMiddle = middle_;
        if (top_ && middle_)
            fromMiddle = (Rand() & 1) == 1;
        // The upper half is used only with at least 2 rows, because the divisor would otherwise be
        // zero. In that case no number is drawn.
        head_[c] = fromMiddle && rows_ >= 2 ? Rand() % (rows_ / 2) : -1;
    }

    // Counts a glyph before it may be removed, so one that vanishes in this frame is still in
    // Visible(). The changed flag stays set while the glow moves towards 0 or a highlighted glyph
    // keeps changing.
    void Walk(Cell& cell)
    {
        if (cell.glyph != 0)
            ++visible_;
        if (!cell.changed)
            return;
        cell.changed = false;
        if (cell.glow > 0) {
            cell.glow -= 1;
            cell.changed = true;
        } else if (cell.glow < 0) {
            if (cell.glow == -1)
                cell.glyph = 0;
            cell.glow += 1;
            cell.changed = true;
        }
        if (cell.highlighted && cell.glyph != 0) {
            // Unlike in StepColumn() nothing is added here, so the draw can be 0, which empties
            // the cell.
            cell.glyph = Rand() % glyphs_;
            cell.changed = true;
        }
    }

    uint32_t state_;
    int columns_;
    int rows_;
    int highlights_;
    bool sparkle_;
    bool top_;
    bool middle_;
    int glyphs_;
    int chance_ = 1;
    int visible_ = 0;
    std::vector<Cell> cells_;
    std::vector<int> remaining_;
    std::vector<int> delay_;
    std::vector<int> head_;
};
