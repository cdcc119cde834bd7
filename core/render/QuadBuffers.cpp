#include "core/render/QuadBuffers.h"

namespace {

template <class Index>
bool WriteQuadIndices(IDirect3DIndexBuffer9* buffer, unsigned quads)
{
    const BufferLock<IDirect3DIndexBuffer9, Index> indices(buffer, size_t{6} * quads);
    if (indices.empty())
        return false;
    Index* out = indices.data();
    for (unsigned first = 0; first < 4 * quads; first += 4) {
        *out++ = Index(first);
        *out++ = Index(first + 1);
        *out++ = Index(first + 2);
        *out++ = Index(first + 2);
        *out++ = Index(first + 1);
        *out++ = Index(first + 3);
    }
    return true;
}

bool CreateIndices(GridIndices& indices, unsigned quads)
{
    IDirect3DDevice9* device = CurrentDevice();
    const bool wide = quads > kMostShortIndexQuads;
    if (!CanIndexQuads(quads))
        return false;
    // 16-bit sets keep the customary 32 bytes a quad, of which the indices use 12.
    const UINT length = wide ? 24 * quads : 32 * quads;
    if (FAILED(device->CreateIndexBuffer(length, D3DUSAGE_WRITEONLY, wide ? D3DFMT_INDEX32 : D3DFMT_INDEX16,
                                         D3DPOOL_MANAGED, indices.buffer.Put(), nullptr)))
        return false;
    // Unwritten indices would draw whatever the new buffer holds.
    if (!(wide ? WriteQuadIndices<uint32_t>(indices.buffer.Get(), quads)
               : WriteQuadIndices<uint16_t>(indices.buffer.Get(), quads)))
        return false;
    indices.triangleCount = 2 * quads;
    return true;
}

} // namespace

bool CanIndexQuads(unsigned quads)
{
    IDirect3DDevice9* device = CurrentDevice();
    if (!device)
        return false;
    if (quads <= kMostShortIndexQuads)
        return true;
    // Asking the device costs some 0.2 ms under Wine, and systems ask every frame: the answer is kept for the
    // device that gave it.
    static IDirect3DDevice9* asked = nullptr;
    static DWORD mostIndex = 0;
    if (device != asked) {
        D3DCAPS9 caps{};
        mostIndex = SUCCEEDED(device->GetDeviceCaps(&caps)) ? caps.MaxVertexIndex : 0;
        asked = device;
    }
    return mostIndex >= 4 * quads - 1;
}

bool CreateQuadBuffers(QuadBatchMesh& set, unsigned quads, DWORD vertexUsage, D3DPOOL vertexPool)
{
    set.vertices = {};
    set.indices = {};
    set.primitiveCount = 0;
    // Beyond this the byte lengths would not fit a UINT.
    constexpr unsigned kMostQuads = UINT_MAX / 4 / sizeof(DX_V::PCT);
    if (quads == 0 || quads > kMostQuads || !CurrentDevice())
        return false;
    set.primitiveType = D3DPT_TRIANGLELIST;
    if (set.vertices.Create(4 * quads, vertexUsage, vertexPool) && CreateIndices(set.indices, quads))
        return true;
    set.vertices = {};
    set.indices = {};
    return false;
}

bool CreateRewrittenQuadBuffers(QuadBatchMesh& set, unsigned quads, bool& dynamic)
{
    dynamic = quads <= kMostShortIndexQuads;
    return dynamic ? CreateQuadBuffers(set, quads, kDynamicQuadUsage, D3DPOOL_DEFAULT)
                   : CreateQuadBuffers(set, quads);
}
