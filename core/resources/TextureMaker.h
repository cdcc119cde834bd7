#pragma once

#include "core/render/Mesh.h"
#include "core/render/Texture.h"
#include "core/resources/FileData.h"

#include <map>

/// Turns link records into textures and meshes. It caches what it finds by name or id, but never a failure.
class TextureMaker {
public:
    /// A library record takes the library's image before its own bytes. With neither library nor bytes it
    /// gives a null texture of 800 x 600.
    TextureInfo MakeTexture(const FileLinkData& record);
    TextureInfo MakeFileTexture(const FileLinkData& record);
    TextureRef GetDefaultTexture();

    /// Meshes from libraries are cached by resource id alone.
    MeshBuffers MakeMesh(const FileLinkData& record, unsigned stride);

    /// Nothing when the library cannot be loaded. The empty name gives null, which is this program.
    static std::optional<HMODULE> GetLibraryModule(const qmi_string& name);

private:
    TextureRef defaultTexture_;
    std::map<qmi_string, TextureInfo> fileTextures_;
    std::map<std::pair<HMODULE, int>, TextureInfo> moduleTextures_;
    std::map<std::pair<qmi_string, int>, TextureInfo> orphanTextures_;
    std::map<int, MeshBuffers> meshes_;
};
