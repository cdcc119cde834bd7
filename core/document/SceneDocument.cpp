/*
 * Reads, writes and loads a whole scene document: a header string, then the slide show's record,
 * then the resource manager's. Both loaders end in the same parse; the one for resources only
 * finds the bytes first. After a parse the new manager is made the current one, and saving does
 * the same before it writes any record.
 */
#include "core/document/SceneDocument.h"

#include "core/document/DocumentError.h"
#include "core/document/ReaderRegistry.h"
#include "core/document/ResourceBuffer.h"

SceneDocument SceneDocument::Read(ResourceBuffer& buffer)
{
    // The header names the authoring tool's version; the records carry their own.
    buffer.ReadString();

    IOF_Archive archive(buffer);
    SceneDocument document;
    document.root = archive.ReadSlideShow();
    document.resources = archive.ReadDocResManager();
    return document;
}

void SceneDocument::Save(IOF_Archive& archive) const
{
    // The objects' writers collect their data in the current manager.
    TlsDocResManager.Set(resources.get());
    // Read skips this text without comparing it.
    archive->WriteString(L"LWV v 4.0.0");
    root->Save(archive);
    resources->Save(archive);
}

void SceneDocument::OnLostDevice()
{
    root->Invalidate();
    resources->OnLostDevice();
}

void SceneDocument::OnResetDevice()
{
    root->Restore();
}

SceneDocument LW_SlideShow_Light::LoadFromResource()
{
    const ByteSpan bytes = FindResourceBytes(nullptr, kMediaResourceType, kSceneResourceId);
    if (bytes.empty())
        throw DocumentError("the program holds no scene document");
    return LoadFromMemory(bytes);
}

SceneDocument LW_SlideShow_Light::LoadFromMemory(ByteSpan bytes)
{
    ResourceBuffer buffer(bytes);
    SceneDocument document = SceneDocument::Read(buffer);
    // Returning moves the unique_ptr and leaves the manager at its address, so this pointer stays
    // good while the returned document keeps its manager.
    TlsDocResManager.Set(document.resources.get());
    return document;
}

std::unique_ptr<LW_SlideShow_Light> IOF_Archive::ReadSlideShow()
{
    return ReadNew<LW_SlideShow_Light>(*this, ReadHead());
}

std::unique_ptr<LW_DocResManager> IOF_Archive::ReadDocResManager()
{
    auto manager = std::make_unique<LW_DocResManager>();
    manager->Read(*this, ReadHead());
    return manager;
}
