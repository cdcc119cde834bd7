/*
 * Keeps the simulated water in two device buffers and draws it as one triangle strip. The indices
 * are written once for each grid size, since the topology does not change, while Step rewrites all
 * vertices after relaxing the water. Failures come back as results, except from Resize, after
 * which HasBuffers tells whether both buffers exist.
 */
#include "effects/lights/RippleGrid.h"

#include "core/DrawContext.h"

void RippleGrid::Resize(float width, float height, float rowFactor, float resolution)
{
    ResizeField(width, height, rowFactor, resolution);
    // CreateBuffers keeps a buffer that exists, so those of the old size have to go first.
    ReleaseBuffers();
    CreateBuffers();
}

void RippleGrid::ReleaseBuffers()
{
    indexBuffer_.Reset();
    vertexBuffer_.Reset();
}

HRESULT RippleGrid::CreateBuffers()
{
    IDirect3DDevice9* device = CurrentDevice();
    if (!device)
        return E_POINTER;
    if (!indexBuffer_) {
        const UINT bytes = IndexCount() * sizeof(uint16_t);
        if (const HRESULT result = device->CreateIndexBuffer(bytes, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT,
                                                             indexBuffer_.Put(), nullptr);
            FAILED(result))
            return result;
        void* data = nullptr;
        if (const HRESULT result = indexBuffer_->Lock(0, bytes, &data, 0); FAILED(result)) {
            // An unfilled buffer must not stay, or the next call would take it for finished and
            // skip the indices.
            indexBuffer_.Reset();
            return result;
        }
        FillSpiral({static_cast<uint16_t*>(data), IndexCount()});
        indexBuffer_->Unlock();
    }
    if (!vertexBuffer_)
        return device->CreateVertexBuffer(PointCount() * sizeof(RippleVertex),
                                          D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, RippleVertex::kFvf,
                                          D3DPOOL_DEFAULT, vertexBuffer_.Put(), nullptr);
    return S_OK;
}

HRESULT RippleGrid::Step(const D3DXVECTOR3& eye)
{
    // Before the buffer check, so the water moves on even while there is nothing to write to.
    Relax();
    if (!vertexBuffer_)
        return E_POINTER;
    void* data = nullptr;
    if (const HRESULT result = vertexBuffer_->Lock(0, 0, &data, D3DLOCK_DISCARD); FAILED(result))
        return result;
    FillVertices({static_cast<RippleVertex*>(data), PointCount()}, eye);
    return vertexBuffer_->Unlock();
}

HRESULT RippleGrid::Draw() const
{
    IDirect3DDevice9* device = CurrentDevice();
    if (!HasBuffers())
        return E_POINTER;
    HRESULT result = device->SetFVF(RippleVertex::kFvf);
    if (SUCCEEDED(result))
        result = device->SetStreamSource(0, vertexBuffer_.Get(), 0, sizeof(RippleVertex));
    if (SUCCEEDED(result))
        result = device->SetIndices(indexBuffer_.Get());
    // A strip makes two triangles fewer than it has indices: 128 by 96 points give 24576 indices
    // and 24574 triangles.
    if (SUCCEEDED(result))
        result = device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, PointCount(), 0, IndexCount() - 2);
    return result;
}
