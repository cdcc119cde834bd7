/*
 * Stores a coloured rectangle and draws it through a runtime object that works on its own copy of
 * the settings. The background mode decides which way Render goes and whether Draw paints the
 * background first.
 */
#include "tests/support/TestObject.h"

#include "core/render/PictureLayout.h"
#include "core/render/Renderer.h"

void TestObject::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadUInt(colour);
    // The rectangle is stored as its raw bytes, so a change to RectF's layout changes the record.
    archive->ReadRaw(sizeof rect, &rect);
    archive->ReadInt(background);
    LW_ABObj_Constructor::ReadRecord(archive, archive.ReadHead());
}

void TestObject::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive->WriteUInt(colour);
    archive->WriteRaw(sizeof rect, &rect);
    archive->WriteInt(background);
    LW_ABObj_Constructor::Save(archive);
}

std::unique_ptr<LW_ABObj> TestObject::CreateRenderObject() const
{
    return std::make_unique<TestRuntimeObject>(*this);
}

void TestRuntimeObject::Render(LW_ABRender& renderer, int* waiting)
{
    // NeedsBackground is true in this mode too, but the base's Render is passed over.
    if (Settings().background == TestObject::OnlyClaims)
        Draw(renderer);
    else
        LW_ABObj::Render(renderer, waiting);
}

void TestRuntimeObject::Draw(LW_ABRender& renderer)
{
    TlsViewLayout->ApplyViewAndProjection();
    TlsViewLayout->ApplyWorld(Identity());
    backgroundSeen = renderer.GetBackground().Get();
    if (Settings().background == TestObject::Redraws) {
        // Drawn before the rectangle, which then lies on top.
        CurrentDevice()->SetTexture(0, backgroundSeen);
        renderer.GetScreenQuad().vertices.Bind();
        renderer.GetScreenQuad().DrawPrimitives();
    }

    // Built on the first draw and kept, so later changes to the settings do not show. The mask
    // adds full alpha: 0x102030 becomes 0xFF102030.
    if (!quad_.vertices.buffer)
        quad_.Set(Settings().rect, 0xFF000000 | Settings().colour);
    quad_.Draw();
}
