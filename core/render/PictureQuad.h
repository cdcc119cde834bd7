#pragma once

#include "core/render/Mesh.h"
#include "core/render/Texture.h"

class LW_ImageFileLink;

/// A slide's picture on a quad that spans it in picture pixels.
class PictureQuad : public LW_SimpleMesh<DX_V::PT> {
public:
    /// Makes the vertex buffer anew, with texture coordinates from 0 to 1.
    void ResetTexCoords();
    void SetPositions(unsigned width, unsigned height);
    void SetTexture(const TextureInfo& picture);
    /// Takes the first frame of the link's image from the current resource manager.
    void SetTextureFromLink(const LW_ImageFileLink& link);

    const TextureInfo& Picture() const { return picture_; }

private:
    TextureInfo picture_;
};
