/*
 * Draws a row of glyph pictures, each a quad of one layer with its own texture. Build loads the
 * frame sets, writes a quad for each glyph that has an origin, then sets a layer matrix that
 * scales them all about the position. Update moves the glyphs' frames on by one shared clock, and
 * Render binds each glyph's current frame and draws its single quad. Glyph, origin and quad share
 * one index, so the order of the images must match that of the origins.
 */
#include "generators/AnimatedFont.h"

#include "core/math/Transform.h"
#include "core/render/Renderer.h"
#include "core/resources/DocResManager.h"
#include "generators/ParticlesObj.h"

void LW_AnimatedFont::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadString(text.value);
    archive->ReadUInt(glyphSpeed.value);
    glyphScale.Read(archive);
    archive->ReadUInt(fontParam1.value);
    archive->ReadUInt(fontParam2.value);
    archive->ReadUInt(fontParam3.value);
    archive->ReadInt(fontParam4.value);
    for (size_t left = archive.ReadElementCount(); left > 0; --left) {
        // Stored signed but keyed unsigned: a stored -1 becomes key 65535, and Save casts it back.
        // If a character occurs twice, the later link replaces the earlier one.
        int16_t character;
        archive->ReadShort(character);
        FileLinkKey link;
        ReadFileLinkKey(archive, link);
        glyphMap[static_cast<uint16_t>(character)] = std::move(link);
    }
    archive.ReadImageLinkVector(glyphImages);
    LW_StaticGenerator::ReadRecord(archive, archive.ReadHead());
}

void LW_AnimatedFont::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive->WriteString(text.value);
    glyphSpeed.Write(archive);
    glyphScale.Write(archive);
    archive->WriteUInt(fontParam1.value);
    archive->WriteUInt(fontParam2.value);
    archive->WriteUInt(fontParam3.value);
    archive->WriteInt(fontParam4.value);
    archive.WriteElementCount(glyphMap.size());
    for (const auto& [character, link] : glyphMap) {
        archive->WriteShort(static_cast<int16_t>(character));
        WriteFileLinkKey(archive, link);
    }
    archive.WriteImageLinkVector(glyphImages);
    LW_StaticGenerator::Save(archive);
}

// The frame sets come first because the quads take their width and height from them. Clearing the
// list keeps a second build from appending the glyphs again.
void LW_AnimatedFont::Build(LW_ParticlesObj& object)
{
    LW_StaticGenerator::Build(object);
    object.SetLayerCount(1);
    glyphFrames.clear();
    if (LW_DocResManager* resources = TlsDocResManager.Get()) {
        for (const LW_ImageFileLink& link : glyphImages)
            glyphFrames.push_back(resources->GetResourceFrameSet(link));
    }
    MakeGlyphQuads(object);
    ApplyGlyphLayout(object);
}

void LW_AnimatedFont::MakeGlyphQuads(LW_ParticlesObj& object)
{
    const auto glyphs = static_cast<unsigned>(glyphFrames.size());
    object.SetQuadCount(0, glyphs);
    // Reset before the early return, so that Render draws nothing when there are no glyphs or the
    // layer cannot be locked.
    placedGlyphs_ = 0;
    if (glyphs == 0 || !object.LockLayer(0))
        return;
    // The shorter list decides: 8 glyphs with 5 origins place 5, and the other 3 are not drawn.
    placedGlyphs_ = std::min(glyphs, static_cast<unsigned>(origins.size()));
    for (unsigned i = 0; i < placedGlyphs_; ++i) {
        const TextureFrameSet& glyph = glyphFrames[i];
        object.SetQuad(0, i,
                       MakeCornerQuad(static_cast<float>(glyph.width), static_cast<float>(glyph.height),
                                      origins[i].position));
    }
    object.UnlockLayer(0);
}

void LW_AnimatedFont::ApplyGlyphLayout(LW_ParticlesObj& object)
{
    const D3DXVECTOR3 p = position.value;
    const float g = glyphScale.result;
    // Moves the position to the origin, scales, and moves back, so the position itself stays put.
    // With p.x = 100 and a scale of 0.5, a corner at x = 140 lands at (140 - 100) * 0.5 + 100 =
    // 120.
    const D3DXMATRIX layout = Translation(-p.x, -p.y, -p.z) * Scaling(g, g, g) * Translation(p.x, p.y, p.z);
    object.SetLayerMatrix(0, layout);
    // Computed from the untouched source corners, so calling this again does not scale the bounds
    // twice.
    for (size_t corner = 0; corner < glyphBounds.corners.size(); ++corner)
        D3DXVec3TransformCoord(&glyphBounds.corners[corner].value, &glyphBoundsSource.corners[corner].value,
                               &layout);
}

void LW_AnimatedFont::Update(float time, LW_ParticlesObj&)
{
    glyphSpeed.Step(time);
    for (TextureFrameSet& glyph : glyphFrames)
        glyph.Advance(glyphSpeed.total);
}

void LW_AnimatedFont::Render(LW_ABRender& renderer, LW_ParticlesObj& object)
{
    // With no effect to draw with, the device is told directly to show both faces of the quads.
    if (!fx)
        CurrentDevice()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    for (unsigned i = 0; i < placedGlyphs_; ++i) {
        // A glyph without a current frame is skipped, but its quad keeps its place and the later
        // indices still match.
        if (IDirect3DTexture9* frame = glyphFrames[i].CurrentFrame()) {
            CurrentDevice()->SetTexture(0, frame);
            object.DrawQuads(renderer, fx.Get(), 0, i, 1);
        }
    }
}
