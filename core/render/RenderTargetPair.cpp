#include "core/render/RenderTargetPair.h"

#include "core/render/DeviceUtil.h"

bool RenderTargetPair::Create(unsigned width, unsigned height)
{
    ReleaseTextures();
    width_ = width;
    height_ = height;
    if (width == 0 || height == 0)
        return false;

    for (TextureRef& texture : textures_) {
        if (FAILED(CreateRenderTexture(texture, width, height))) {
            ReleaseTextures();
            return false;
        }
    }
    return true;
}

bool RenderTargetPair::CreateFrom(const TextureRef& source, unsigned width, unsigned height)
{
    if (!Create(width, height))
        return false;
    if (source)
        Current().CopyFrom(source);
    return true;
}

void RenderTargetPair::ReleaseTextures()
{
    End();
    for (TextureRef& texture : textures_)
        ReleaseRenderTexture(texture);
}

const TextureRef& RenderTargetPair::Flip()
{
    const TextureRef& finished = Current();
    if (Active()) {
        index_ = 1 - index_;
        redirect_.Begin(Current());
        ClearTarget(0xFF000000);
    }
    return finished;
}
