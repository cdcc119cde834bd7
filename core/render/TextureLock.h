#pragma once

#include "core/Platform.h"

#include <span>

/// One level of a texture locked for writing, row by row. It is empty when there is no texture or the lock
/// fails.
template <class Texel>
class TextureLock {
public:
    explicit TextureLock(IDirect3DTexture9* texture, UINT level = 0)
    {
        D3DSURFACE_DESC desc;
        if (texture && SUCCEEDED(texture->GetLevelDesc(level, &desc)) &&
            SUCCEEDED(texture->LockRect(level, &locked_, nullptr, 0))) {
            texture_ = texture;
            level_ = level;
            width_ = desc.Width;
            height_ = desc.Height;
        }
    }
    TextureLock(const TextureLock&) = delete;
    TextureLock& operator=(const TextureLock&) = delete;
    ~TextureLock()
    {
        if (texture_)
            texture_->UnlockRect(level_);
    }

    explicit operator bool() const { return texture_ != nullptr; }
    unsigned Width() const { return width_; }
    unsigned Height() const { return height_; }

    std::span<Texel> Row(unsigned y) const
    {
        return {reinterpret_cast<Texel*>(static_cast<uint8_t*>(locked_.pBits) + y * locked_.Pitch), width_};
    }

private:
    IDirect3DTexture9* texture_ = nullptr;
    UINT level_ = 0;
    D3DLOCKED_RECT locked_{};
    unsigned width_ = 0;
    unsigned height_ = 0;
};
