#pragma once

#include "core/render/GridMesh.h"

// The records in which objects hand composite geometry to the renderer.

/// Quads of four vertices and six indices each.
using QuadBatchMesh = LW_IndexedMesh<DX_V::PCT>;

/// A 3D mesh that is drawn once for each of its child frames.
struct TexturedMesh : LW_IndexedMesh<DX_V::PNT> {
    void BindStreams() const { LW_IndexedMesh::BindStreams(texture.Get()); }

    TextureRef texture;
};

/// A 3D mesh that is drawn once for each frame of a list.
struct MeshElement : TexturedMesh {
    bool transparent = false;
    /// Not owned.
    std::vector<const LW_Frame*> instances;
};

/// One frame's state of a sprite array. Nothing in it is owned.
struct SpriteArrayView {
    const QuadBatchMesh& quads;
    unsigned spriteCount = 0;
    IDirect3DTexture9* texture = nullptr;
    /// Drawn over the first in its own colours.
    IDirect3DTexture9* secondTexture = nullptr;
    bool additive = false;
};

/// A grid that sets its own world transform and texture stages before it is drawn.
class PreparedMesh {
public:
    virtual ~PreparedMesh() = default;
    virtual void Prepare(int argument) = 0;

    GridMesh grid;
};
