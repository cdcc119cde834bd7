#pragma once

#include "core/ComRef.h"
#include "effects/lights/RippleField.h"

/// The water surface with its geometry on the current device: one strip that winds over the grid, and the
/// vertices, rewritten every step. Both buffers live in the default pool; the owner releases them before a
/// reset and resizes the grid afterwards.
class RippleGrid : public RippleField {
public:
    /// Sizes the grid, calms the water and makes the buffers anew.
    void Resize(float width, float height, float rowFactor, float resolution);
    /// Makes whichever buffer is missing.
    HRESULT CreateBuffers();
    void ReleaseBuffers();
    /// Relaxes the water and writes the vertices as seen from the eye.
    HRESULT Step(const D3DXVECTOR3& eye);
    HRESULT Draw() const;

    bool HasBuffers() const { return indexBuffer_ && vertexBuffer_; }

private:
    ComRef<IDirect3DIndexBuffer9> indexBuffer_;
    ComRef<IDirect3DVertexBuffer9> vertexBuffer_;
};
