/*
 * Draws falling glyphs over, or lit by, a picture. RebuildPicture turns the stored parameters into
 * a grid configuration, and the grid holds the state of the simulation. Each DrawPicture advances
 * that simulation by one step, writes the glyphs into a batch of quads and draws them, so the
 * speed of the fall follows the number of draws and not the slide time. The batch has to be
 * resized after the grid is rebuilt, since it is meant to have one quad for each cell.
 */
#include "effects/lights/MatrixCodeLight.h"

#include "core/render/PictureLayout.h"
#include "effects/image/EffectInputs.h"

// The order of the reads has to match Save. The glyph image exists from version 2 on; an older
// record leaves the link as it was. The base class's part comes last, under a head of its own.
void LW_MatrixCodeLight::ReadRecord(IOF_Archive& archive, int version)
{
    archive->ReadUInt(cellSize.value);
    archive->ReadUInt(density.value);
    archive->ReadUInt(highlightCount.value);
    archive->ReadInt(sparkle.value);
    archive->ReadInt(pictureMode.value);
    archive->ReadInt(startMode.value);
    for (SmartCOLORREF* colour : {&glyphColour, &brightGlyphColour}) {
        int stored;
        archive->ReadInt(stored);
        colour->value = static_cast<COLORREF>(stored);
    }
    transparency.Read(archive);
    if (version >= 2)
        ReadImageFileLink(archive, glyphImage);
    LW_2D_Light::ReadRecord(archive, archive.ReadHead());
}

void LW_MatrixCodeLight::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 2);
    archive->WriteUInt(cellSize.value);
    archive->WriteUInt(density.value);
    archive->WriteUInt(highlightCount.value);
    archive->WriteInt(sparkle.value);
    archive->WriteInt(pictureMode.value);
    archive->WriteInt(startMode.value);
    archive->WriteInt(static_cast<int>(glyphColour.value));
    archive->WriteInt(static_cast<int>(brightGlyphColour.value));
    transparency.Write(archive);
    WriteImageFileLink(archive, glyphImage);
    LW_2D_Light::Save(archive);
}

void LW_MatrixCodeLight::RebuildPicture()
{
    LW_2D_Light::RebuildPicture();
    SetViewQuad(QuadGeometry(SizeF{1, 1}));

    // The strip holds one square cell for each glyph; the count is two more, as the authoring tool has it.
    const TextureInfo glyphs = FirstFrameOf(glyphImage);
    // A strip 16 wide and 928 high gives 58 + 2 = 60. Without a usable texture the previous count
    // stays.
    if (glyphs.texture && glyphs.width > 0)
        config_.glyphCount =
            static_cast<int>(std::min<unsigned>(glyphs.height / glyphs.width + 2, MatrixGrid::kMostGlyphs));
    batch_.SetTexture(glyphs.texture);

    SetCellSize(cellSize.value);
    config_.density = static_cast<int>(std::clamp(density.value, 1u, 100u));
    RebuildGrid();
    // Picks beyond one for each cell change nothing but the time they take.
    config_.highlightCount =
        static_cast<int>(std::min<unsigned>(highlightCount.value, MatrixGrid::kMostCells + 1));
    // Each rebuild replaces the grid before it, so only the last one's cells remain. Still, each
    // one also draws highlight positions from std::rand, so removing a call shifts the random
    // sequence that follows.
    RebuildGrid();
    config_.sparkle = sparkle.value;
    RebuildGrid();
    config_.startMode = startMode.value;
    RebuildGrid();

    batch_.Resize(static_cast<unsigned>(grid_.Cells().size()));
    BuildLuminanceTable();
}

void LW_MatrixCodeLight::SetCellSize(unsigned size)
{
    // The upper bound keeps the cast to int from turning a huge stored value negative.
    config_.cellSize = static_cast<int>(std::clamp(size, 1u, static_cast<unsigned>(INT_MAX)));
    RebuildGrid();
    batch_.Resize(static_cast<unsigned>(grid_.Cells().size()));
}

// Starts from empty cells and puts the cursor back to its initial state, because its position and
// counts belong to the old grid. The batch is left alone: callers resize it afterwards.
void LW_MatrixCodeLight::RebuildGrid()
{
    const ViewportInfo& viewport = GetViewportInfo();
    grid_.Create(config_, viewport.width, viewport.height);
    cursor_ = {&grid_};
}

void LW_MatrixCodeLight::SetPicturePosition(PicturePosition mode)
{
    LW_2D_Light::SetPicturePosition(mode);
    RebuildGrid();
    batch_.Resize(static_cast<unsigned>(grid_.Cells().size()));
}

void LW_MatrixCodeLight::OnPictureChanged()
{
    LW_2D_Light::OnPictureChanged();
    BuildLuminanceTable();
    RebuildGrid();
    batch_.Resize(static_cast<unsigned>(grid_.Cells().size()));
}

// Reduces the picture to a square table of brightness from 0 to 1, which GlyphColour looks up by a
// cell's relative position. In a mode other than the two named ones the table is left as it is,
// since GlyphColour reads it only for LuminanceOnBlack.
void LW_MatrixCodeLight::BuildLuminanceTable()
{
    if (pictureMode.value == PictureUnder) {
        luminance_ = {};
        return;
    }
    if (pictureMode.value != LuminanceOnBlack)
        return;

    // Read by the copy's own format: without a copy there is no table, and the glyphs keep their brightness.
    luminance_ = {};
    const TextureRef copy =
        pictureQuad.Picture().texture.MakeResizedCopy(kLuminanceSide, kLuminanceSide, D3DFMT_X8R8G8B8);
    const D3DSURFACE_DESC desc = copy.Desc();
    D3DLOCKED_RECT locked;
    // The loop below reads four bytes for each texel and a fixed number of rows, so a copy of
    // another format or size must be turned away.
    if (!copy || (desc.Format != D3DFMT_X8R8G8B8 && desc.Format != D3DFMT_A8R8G8B8) ||
        desc.Width != kLuminanceSide || desc.Height != kLuminanceSide ||
        FAILED(copy->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
        return;

    luminance_.resize(kLuminanceSide * kLuminanceSide);
    for (unsigned y = 0; y < kLuminanceSide; ++y) {
        // Rows are Pitch bytes apart, which may be more than the texels take up.
        const auto* texel = static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch;
        for (unsigned x = 0; x < kLuminanceSide; ++x, texel += 4) {
            // The bytes lie in memory as blue, green, red, so index 2 is red. A pure red texel
            // gives 0.299, and white gives 1.
            luminance_[y * kLuminanceSide + x] = static_cast<float>(texel[2]) / 255 * 0.299f +
                                                 static_cast<float>(texel[1]) / 255 * 0.587f +
                                                 static_cast<float>(texel[0]) / 255 * 0.114f;
        }
    }
    copy->UnlockRect(0);
}

void LW_MatrixCodeLight::PrepareDeviceStates()
{
    LW_2D_Light::PrepareDeviceStates();
    batch_.OnResetDevice();
    // Texture times vertex colour: this is how a glyph gets its tint, and its alpha from
    // GlyphColour.
    CurrentDevice()->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    CurrentDevice()->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}

void LW_MatrixCodeLight::ReleaseDeviceObjects()
{
    LW_2D_Light::ReleaseDeviceObjects();
    batch_.OnLostDevice();
}

D3DCOLOR LW_MatrixCodeLight::GlyphColour(const GlyphTemplate& glyph) const
{
    const float factor = transparency.result;
    // With a factor of 1, a fading glyph gets 0.5 and so an alpha of 127.
    float brightness = glyph.kind == GlyphTemplate::Fading ? factor * 0.5f : factor;
    if (pictureMode.value == LuminanceOnBlack && glyph.kind != GlyphTemplate::Bright && !luminance_.empty()) {
        const int side = static_cast<int>(kLuminanceSide);
        // Multiplying before dividing keeps the fraction: row 10 of 40 reads table row 64. As the
        // row is below Rows(), the index stays below 256.
        const int v = side * glyph.row / grid_.Rows(), u = side * glyph.column / grid_.Columns();
        brightness = luminance_[static_cast<size_t>(v) * kLuminanceSide + u] * factor;
    }
    const COLORREF rgb = glyph.kind == GlyphTemplate::Bright ? brightGlyphColour.value : glyphColour.value;
    const auto alpha = static_cast<D3DCOLOR>(Saturate(brightness) * 255);
    // The mask is all ones for a glyph that was found. Once the cursor has run out it clears the
    // alpha, so the quad is invisible.
    return (alpha << 24 | RgbFromColorRef(rgb)) & glyph.colourMask;
}

void LW_MatrixCodeLight::BuildQuads(float time)
{
    camera.Update(time);

    cursor_.Rewind();
    GlyphTemplate glyph;
    glyph.halfWidth = glyph.halfHeight = static_cast<float>(grid_.CellSize()) * 0.5f;

    // When the count of visible glyphs has reached the number of quads, the drops go on moving but
    // write empty cells, which frees quads again.
    grid_.StepColumns(cursor_.lastVisible >= static_cast<int>(batch_.Count()));
    grid_.StartDrops();

    batch_.LockAll();
    for (unsigned i = 0; i < batch_.Count(); ++i) {
        // Called before the test for a quad, because the cursor also ages the cells it passes: the
        // simulation moves on even when there is no memory to write to.
        cursor_.NextGlyph(glyph);
        DX_V::PCT* quad = batch_.Quad(i);
        if (!quad)
            continue;
        const D3DCOLOR colour = GlyphColour(glyph);
        const float left = glyph.x - glyph.halfWidth, right = glyph.x + glyph.halfWidth;
        const float top = glyph.y - glyph.halfHeight, bottom = glyph.y + glyph.halfHeight;
        quad[0] = {left, bottom, 0, colour, 0, glyph.vBottom};
        quad[1] = {left, top, 0, colour, 0, glyph.vTop};
        quad[2] = {right, bottom, 0, colour, 1, glyph.vBottom};
        quad[3] = {right, top, 0, colour, 1, glyph.vTop};
    }
    batch_.UnlockAll();
}

void LW_MatrixCodeLight::DrawPicture(bool nested)
{
    // Comes first because it also updates the camera, on which the picture and the glyphs below
    // depend.
    BuildQuads(time_);
    if (pictureMode.value == PictureUnder)
        LW_2D_Light::DrawPicture(nested);
    else if (pictureMode.value == LuminanceOnBlack)
        CurrentDevice()->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);

    IDirect3DDevice9& device = *CurrentDevice();
    device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    // Objects drawn before may have left the alpha to the texture alone.
    device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device.SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    PictureLayout& layout = *TlsViewLayout.Get();
    // The glyphs use the picture's own world matrix, so their pixel coordinates follow it.
    layout.SetParallax(0);
    layout.ApplyViewAndProjection();
    layout.ApplyWorld(pictureQuad.world);
    batch_.Draw();
    device.SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

void LW_MatrixCodeLight::DrawScreenImage(const TexturedScreenQuad& quad)
{
    LW_2D_Light::DrawScreenImage(quad);
    // Leaves the stage multiplying the alphas after the base class has drawn, as
    // PrepareDeviceStates set it.
    CurrentDevice()->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}

bool LW_MatrixCodeLight::AddScreenRect(std::vector<RectF>& rects)
{
    return AddWholePictureRect(rects);
}
