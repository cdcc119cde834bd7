#include "core/resources/TextureLoader.h"

#include "core/DrawContext.h"
#include "core/resources/ResourceLibrary.h"

namespace {

struct DecodeOptions {
    DWORD filter = D3DX_FILTER_TRIANGLE;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    bool fullMipChain = false;
};

HRESULT Decode(ByteSpan bytes, const DecodeOptions& options, TextureInfo& image)
{
    if (bytes.empty() || !CurrentDevice())
        return E_FAIL;

    TextureRef texture;
    D3DXIMAGE_INFO source{};
    const HRESULT result = D3DXCreateTextureFromFileInMemoryEx(
        CurrentDevice(), bytes.data(), bytes.size(), D3DX_DEFAULT, D3DX_DEFAULT,
        options.fullMipChain ? D3DX_DEFAULT : 1, 0, options.format, D3DPOOL_MANAGED, options.filter,
        options.fullMipChain ? D3DX_DEFAULT : D3DX_FILTER_NONE, 0, &source, nullptr, texture.Put());
    if (SUCCEEDED(result))
        image.Set(std::move(texture), source.Width, source.Height);
    return result;
}

} // namespace

TextureInfo TextureInfoFromMemory(ByteSpan bytes)
{
    TextureInfo image;
    Decode(bytes, {}, image);
    return image;
}

TextureInfo TextureInfoFromFile(const qmi_string& path)
{
    return TextureInfoFromMemory(ReadDocumentFile(path));
}

TextureInfo LoadModuleTexture(HMODULE module, int id)
{
    return TextureInfoFromMemory(FindResourceBytes(module, kMediaResourceType, id));
}

HRESULT LoadOwnTexture(int id, bool fullMipChain, TextureRef& texture)
{
    TextureInfo image;
    const HRESULT result = Decode(FindResourceBytes(nullptr, kMediaResourceType, id),
                                  {.filter = D3DX_FILTER_NONE, .fullMipChain = fullMipChain}, image);
    texture = image.texture;
    return result;
}

FrameAnimation DecodeFrames(std::span<const ImageFrameData> frames, bool dxt1, DWORD filter)
{
    FrameAnimation animation;
    for (const ImageFrameData& frame : frames) {
        TextureInfo image;
        if (SUCCEEDED(Decode(frame.bytes, {.filter = filter, .format = dxt1 ? D3DFMT_DXT1 : D3DFMT_UNKNOWN},
                             image))) {
            animation.imageWidth = image.width;
            animation.imageHeight = image.height;
        }
        animation.frames.push_back(image.texture);
        animation.durations.push_back(frame.duration);
    }
    if (frames.empty() || !animation.frames.front())
        return animation;

    const D3DSURFACE_DESC texture = animation.frames.front().Desc();
    animation.textureWidth = texture.Width;
    animation.textureHeight = texture.Height;
    animation.aspect = AspectOf(animation.imageWidth, animation.imageHeight);
    if (filter == D3DX_FILTER_NONE) {
        animation.uScale = static_cast<float>(animation.imageWidth) / static_cast<float>(texture.Width);
        animation.vScale = static_cast<float>(animation.imageHeight) / static_cast<float>(texture.Height);
    }
    return animation;
}
