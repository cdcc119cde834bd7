#pragma once

#include "core/render/AnimatedTextures.h"
#include "core/resources/FileData.h"

// Managed textures on the current device. What does not decode, and anything without a device, gives a null
// texture of size 0 x 0. Unless said otherwise the image is scaled over one level of power-of-two size.

constexpr int kDefaultTextureId = 2;
constexpr int kSplashImageId = 5;

TextureInfo TextureInfoFromMemory(ByteSpan bytes);
/// Refuses a path that is not local.
TextureInfo TextureInfoFromFile(const qmi_string& path);
/// A null module is this program.
TextureInfo LoadModuleTexture(HMODULE module, int id);

/// One of this program's images, unscaled. E_FAIL when there is no such image.
HRESULT LoadOwnTexture(int id, bool fullMipChain, TextureRef& texture);

/// D3DX_FILTER_NONE keeps each image unscaled in the corner of its texture; any other filter stretches it.
FrameAnimation DecodeFrames(std::span<const ImageFrameData> frames, bool dxt1, DWORD filter);
