#pragma once

#include "core/render/Drawables.h"

/// The most quads that 16-bit indices reach. Larger sets take 32-bit indices.
constexpr unsigned kMostShortIndexQuads = 0x10000 / 4;

/// Gives `set` new buffers for `quads` quads, releasing what it held: four vertices of `DX_V::PCT` per quad
/// (write-only and managed unless the caller asks otherwise) and a triangle list whose quad k is 4k, 4k+1,
/// 4k+2, 4k+2, 4k+1, 4k+3, written here once. `set.indices.triangleCount` becomes 2 x `quads` and
/// `set.primitiveCount` 0. Up to `kMostShortIndexQuads` the indices are 16-bit; above it they are 32-bit, so
/// `set.indices.Lock()`, which reads 16-bit ones, does not serve such a set. Returns false, leaving no
/// buffers and counts of 0, when `quads` is 0, the device cannot index that far, or a buffer cannot be made
/// or written.
bool CreateQuadBuffers(QuadBatchMesh& set, unsigned quads, DWORD vertexUsage = D3DUSAGE_WRITEONLY,
                       D3DPOOL vertexPool = D3DPOOL_MANAGED);

/// The usage of vertices written whole after every lock, in the default pool.
constexpr DWORD kDynamicQuadUsage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;

/// `CreateQuadBuffers` for quads written whole after every lock. Up to `kMostShortIndexQuads` the vertices
/// are dynamic (`kDynamicQuadUsage` in the default pool), whose discarding lock does not wait, as a managed
/// buffer's lock does under Wine, for the last frame's drawing; they go with the device. Larger sets keep
/// managed vertices: Wine 8's command stream fails an assertion on discarding maps of such buffers.
/// `dynamic` says which kind was asked for.
bool CreateRewrittenQuadBuffers(QuadBatchMesh& set, unsigned quads, bool& dynamic);

/// Whether the current device indexes the vertices of that many quads: always within the reach of 16-bit
/// indices, beyond it as far as its `MaxVertexIndex` goes. False without a device.
bool CanIndexQuads(unsigned quads);
