#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

/// What the falling-code grid is built from.
struct MatrixGridConfig {
    int cellSize = 16;
    int density = 20;
    int highlightCount = 10;
    int sparkle = 0;
    int startMode = 0;
    int glyphCount = 1;
};

/// The falling-code simulation: columns of glyph cells in which drops run down, leave trails and fade.
///
/// It draws from the C library's rand(), as the authoring tool's preview does, so a seeded run is repeatable.
class MatrixGrid {
public:
    // A cell word: the glyph (0 empty, 1..G), a signed glow, and two marks.
    static constexpr uint32_t kGlyphMask = 0xFF;
    static constexpr uint32_t kChanged = 1u << 16;
    static constexpr uint32_t kHighlighted = 1u << 17;
    /// More cells than this would ask for hundreds of megabytes of vertices: the cell grows instead.
    static constexpr int kMostCells = 262'144;
    /// Glyph numbers share a byte with nothing else.
    static constexpr int kMostGlyphs = 255;

    static int Glyph(uint32_t cell) { return static_cast<int>(cell & kGlyphMask); }
    static int Glow(uint32_t cell) { return static_cast<int8_t>(cell >> 8 & 0xFF); }
    static uint32_t WithGlow(uint32_t cell, int glow)
    {
        return (cell & ~0xFF00u) | (static_cast<uint32_t>(glow) & 0xFF) << 8;
    }

    struct Column {
        /// Glyphs still to write; at 0 or less the drop only erases.
        int remaining = 0;
        /// Steps to wait.
        int delay = 0;
        /// -1: the column shifts down under a head that stays at the top.
        int head = 0;
    };

    /// The smallest cell size from `cellSize` on that keeps the grid within kMostCells.
    static int CellSizeFor(int cellSize, int width, int height);
    /// A chance of 1 in the answer, per idle column and step, that a drop starts.
    static int DropChance(int density);

    /// Empty cells over the picture, then the highlights.
    void Create(const MatrixGridConfig& config, int width, int height);
    void PickHighlights();
    /// A negative row shifts the column down and writes the top cell.
    void SetCell(int glyph, int column, int row);
    void StepColumns(bool noNewGlyphs);
    void StartDrops();

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    int CellSize() const { return cellSize_; }
    int GlyphCount() const { return glyphCount_; }
    uint32_t& Cell(int column, int row) { return cells_[static_cast<size_t>(row) * columns_ + column]; }
    std::span<const uint32_t> Cells() const { return cells_; }
    std::span<const Column> ColumnStates() const { return states_; }

private:
    bool startTop_ = true;
    bool startMiddle_ = false;
    int density_ = 1;
    int highlightCount_ = 0;
    bool sparkle_ = false;
    int sparkleScale_ = 10;
    bool keepTrails_ = true;
    int cellSize_ = 1;
    int glyphCount_ = 1;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<uint32_t> cells_;
    std::vector<Column> states_;
};

/// What MatrixGridCursor::NextGlyph hands out for one visible cell.
struct GlyphTemplate {
    enum Kind { Fading, Resting, Bright };

    float x = 0;
    float y = 0;
    float halfWidth = 0;
    float halfHeight = 0;
    float vTop = 0;
    float vBottom = 0;
    int kind = Resting;
    uint32_t colourMask = 0xFFFFFFFF;
    int column = 0;
    int row = 0;
};

/// Walks a grid row by row, handing out its visible glyphs and ageing the cells it passes.
struct MatrixGridCursor {
    void Rewind()
    {
        row = column = 0;
        lastVisible = std::exchange(visible, 0);
    }

    /// Fills the template from the next visible cell. At the end of the grid the template loses its alpha
    /// and the answer is false.
    bool NextGlyph(GlyphTemplate& glyph);

    MatrixGrid* grid = nullptr;
    int row = 0;
    int column = 0;
    int lastVisible = 0;
    int visible = 0;
};
