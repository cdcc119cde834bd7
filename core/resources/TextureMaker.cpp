#include "core/resources/TextureMaker.h"

#include "core/resources/MeshLoader.h"
#include "core/resources/ResourceLibrary.h"
#include "core/resources/TextureLoader.h"

TextureInfo TextureMaker::MakeTexture(const FileLinkData& record)
{
    if (!record.fileName.empty())
        return record.bytes.empty() ? MakeFileTexture(record) : TextureInfoFromMemory(record.bytes);

    const std::optional<HMODULE> module = GetLibraryModule(record.library);
    TextureInfo& image = module ? moduleTextures_[{*module, record.resourceId}]
                                : orphanTextures_[{record.library, record.resourceId}];
    if (!image.texture && module)
        image = LoadModuleTexture(*module, record.resourceId);
    if (!image.texture)
        image = TextureInfoFromMemory(record.bytes);
    if (!image.texture && !module)
        image.Set({}, 800, 600);
    return image;
}

TextureInfo TextureMaker::MakeFileTexture(const FileLinkData& record)
{
    TextureInfo& image = fileTextures_[record.fileName];
    if (!image.texture)
        image = TextureInfoFromFile(record.fileName);
    return image;
}

TextureRef TextureMaker::GetDefaultTexture()
{
    if (!defaultTexture_)
        LoadOwnTexture(kDefaultTextureId, true, defaultTexture_);
    return defaultTexture_;
}

MeshBuffers TextureMaker::MakeMesh(const FileLinkData& record, unsigned stride)
{
    MeshBuffers& cached = meshes_[record.resourceId];
    if (cached.vertexCount == 0) {
        if (const std::optional<HMODULE> module = GetLibraryModule(record.library))
            cached = LoadModuleMesh(*module, record.resourceId, stride);
    }
    if (cached.vertexCount > 0)
        return cached;
    return record.bytes.empty() ? LoadMeshFromFile(record.fileName, stride)
                                : LoadMeshFromMemory(record.bytes, stride);
}

std::optional<HMODULE> TextureMaker::GetLibraryModule(const qmi_string& name)
{
    const HMODULE module = LoadResourceLibrary(name);
    if (!module && !name.empty())
        return std::nullopt;
    return module;
}
