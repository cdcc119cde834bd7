#pragma once

#include "core/params/ColorParams.h"
#include "core/scene/PictureLayer.h"
#include "effects/lights/MatrixGrid.h"
#include "effects/lights/QuadBatch.h"

/// A picture layer over which glyphs fall in columns, cut from a strip of glyph cells and drawn in picture
/// space, so that they pan and zoom with the picture.
class LW_MatrixCodeLight final : public LW_2D_Light {
public:
    static constexpr const wchar_t* kClassName = L"LW_MatrixCodeLight";
    static constexpr int kGlyphImageId = 40;
    static constexpr unsigned kLuminanceSide = 256;

    enum PictureMode { PictureUnder, LuminanceOnBlack };

    LW_MatrixCodeLight() = default;

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    void RebuildPicture() override;
    void PrepareDeviceStates() override;
    void ReleaseDeviceObjects() override;
    void DrawPicture(bool nested) override;
    /// The camera moves when the picture is drawn.
    void UpdateCamera(float slideTime) override { time_ = slideTime; }
    void SetPicturePosition(PicturePosition mode) override;
    void DrawScreenImage(const TexturedScreenQuad& quad) override;
    bool AddScreenRect(std::vector<RectF>& rects) override;
    void OnPictureChanged() override;

    /// 0 counts as 1. Rebuilds the grid, which empties the screen.
    void SetCellSize(unsigned size);
    /// Steps the simulation once and writes its glyphs into the quads.
    void BuildQuads(float time);

    MediaParamT<unsigned> cellSize{16};
    /// Clamped to 1..100 where it is used.
    MediaParamT<unsigned> density{20};
    /// One more than the number of flickering cells.
    MediaParamT<unsigned> highlightCount{50};
    MediaParamT<int> sparkle{0};
    /// PictureMode, or anything else for nothing under the glyphs.
    MediaParamT<int> pictureMode{PictureUnder};
    /// 0: drops start at the top; 1: in the upper half; anything else: either.
    MediaParamT<int> startMode{2};
    SmartCOLORREF glyphColour;
    SmartCOLORREF brightGlyphColour;
    /// The factor scales the glyphs' alpha.
    UINTSclaleTo<float> transparency{0, -0.01f, 1.0f};
    LW_ImageFileLink glyphImage{kGlyphImageId, kSharedLibrary};

    const MatrixGrid& Grid() const { return grid_; }
    const QuadBatch& Batch() const { return batch_; }
    const MatrixGridConfig& Config() const { return config_; }
    /// Empty unless the picture shows through the glyphs' brightness.
    const std::vector<float>& Luminance() const { return luminance_; }

private:
    void RebuildGrid();
    void BuildLuminanceTable();
    D3DCOLOR GlyphColour(const GlyphTemplate& glyph) const;

    QuadBatch batch_;
    MatrixGridConfig config_;
    MatrixGrid grid_;
    MatrixGridCursor cursor_{&grid_};
    std::vector<float> luminance_;
    float time_ = 0;
};
