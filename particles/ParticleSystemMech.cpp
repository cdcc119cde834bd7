/*
 * Holds the quad sets of one running particle system and draws them through an effect. A set is
 * added empty, given buffers by ReserveSet, filled through a lock and drawn up to its quad count.
 * That count may be smaller than what the buffers hold, and a count of 0 means that nothing is
 * drawn. Sets and their states are two vectors with the same indices, so they must change size
 * together.
 */
#include "particles/ParticleSystemMech.h"

#include "core/render/PictureLayout.h"
#include "core/render/QuadBuffers.h"

// The base class takes the clone first, and the reference then points into the document it keeps.
// Attach has to precede Reset, because a prewarm already emits and needs what Attach prepares.
QMI_ParticleSystemMech::QMI_ParticleSystemMech(std::unique_ptr<QMI_ParticleSystemCtrl> clone)
    : LW_ABObj(std::move(clone)), controller_(static_cast<QMI_ParticleSystemCtrl&>(Document()))
{
    controller_.Attach(*this);
    controller_.Reset();
}

void QMI_ParticleSystemMech::AddSets(size_t count)
{
    sets_.resize(sets_.size() + count);
    states_.resize(sets_.size());
}

void QMI_ParticleSystemMech::ReserveSet(size_t set, unsigned quads, SetVertices vertices)
{
    if (set >= sets_.size())
        return;
    quads = static_cast<unsigned>(std::min<size_t>(quads, QMI_ParticleSystemCtrl::MostParticles()));
    // A mesh has two triangles per quad. With room for 100 quads, a request for 60 keeps the
    // buffers and only lowers the count, while one for 150 makes new ones.
    QuadBatchMesh& mesh = sets_[set];
    SetState& state = states_[set];
    state.rewritten = vertices == SetVertices::RewrittenWhole;
    // The kind of buffer is chosen as it is made: a set that outgrew a dynamic one stays managed.
    if (mesh.indices.triangleCount < 2 * quads) {
        state.dynamic = false;
        if (!(state.rewritten ? CreateRewrittenQuadBuffers(mesh, quads, state.dynamic)
                              : CreateQuadBuffers(mesh, quads))) {
            // With a count of 0, DrawSet skips the set until a later reservation succeeds.
            state.quads = 0;
            return;
        }
    }
    state.quads = quads;
}

void QMI_ParticleSystemMech::PrepareSet(size_t set, unsigned quads, const FrameAnimation& sequence,
                                        const ParticleRenderData& data)
{
    ReserveSet(set, quads);
    WriteQuadUVs(set, sequence, data);
}

void QMI_ParticleSystemMech::WriteQuadUVs(size_t set, const FrameAnimation& sequence,
                                          const ParticleRenderData& data)
{
    const QuadUVs uv = data.MirroredUVs(sequence);
    // Locks all quads the set holds, not just those counted. The vertex order is left bottom, left
    // top, right bottom, right top, the same order in which WriteSeedQuads places the corners.
    const VertexLock vertices = LockSet(set);
    for (size_t first = 0; first + 4 <= vertices.size(); first += 4) {
        DX_V::PCT* quad = &vertices[first];
        quad[0].u = uv.left, quad[0].v = uv.bottom;
        quad[1].u = uv.left, quad[1].v = uv.top;
        quad[2].u = uv.right, quad[2].v = uv.bottom;
        quad[3].u = uv.right, quad[3].v = uv.top;
    }
}

QMI_ParticleSystemMech::VertexLock QMI_ParticleSystemMech::Lock(size_t set, unsigned quads, DWORD flags) const
{
    if (set >= sets_.size())
        return {nullptr, 0};
    const QuadBatchMesh& mesh = sets_[set];
    const unsigned held = mesh.indices.triangleCount / 2;
    // The smaller number is taken before multiplying, so the default of UINT_MAX cannot overflow:
    // a set that holds 100 quads gives 400 vertices.
    return mesh.vertices.Lock(4 * std::min(quads, held), flags);
}

QMI_ParticleSystemMech::VertexLock QMI_ParticleSystemMech::LockSet(size_t set, unsigned quads)
{
    // Direct3D 9 allows the discard flag on dynamic buffers only. A dynamic set that is now
    // reserved as Kept must not use it either, since its earlier vertices still count.
    const bool discard = set < states_.size() && states_[set].dynamic && states_[set].rewritten;
    return Lock(set, quads, discard ? D3DLOCK_DISCARD : 0);
}

QMI_ParticleSystemMech::VertexLock QMI_ParticleSystemMech::ReadSet(size_t set, unsigned quads) const
{
    return Lock(set, quads, D3DLOCK_READONLY);
}

void QMI_ParticleSystemMech::OnLostDevice()
{
    for (size_t set = 0; set < sets_.size(); ++set) {
        // Default-pool buffers must be released before the device can be reset; managed ones
        // survive it. The world matrix of the set is kept.
        if (!states_[set].dynamic)
            continue;
        // Made again, empty, by the next reservation; nothing is drawn from the set until then.
        sets_[set].vertices = {};
        sets_[set].indices = {};
        states_[set] = {};
    }
}

void QMI_ParticleSystemMech::SetQuadColour(float alpha, DX_V::PCT* quad) const
{
    controller_.renderData.QuadColour(quad, alpha);
}

void QMI_ParticleSystemMech::DrawSet(ID3DXEffect* effect, D3DXHANDLE technique, size_t set) const
{
    if (!effect || set >= sets_.size() || states_[set].quads == 0)
        return;
    const QuadBatchMesh& mesh = sets_[set];
    const PictureLayout& layout = *TlsViewLayout.Get();
    layout.ApplyViewAndProjection();
    layout.ApplyWorld(mesh.world);
    if (technique)
        effect->SetTechnique(technique);
    UINT passes = 0;
    if (FAILED(effect->Begin(&passes, 0)))
        return;
    IDirect3DDevice9* device = CurrentDevice();
    for (UINT pass = 0; pass < passes; ++pass) {
        effect->BeginPass(pass);
        device->SetIndices(mesh.indices.buffer.Get());
        mesh.vertices.Bind();
        // Draws the counted quads only, though the vertex range covers the whole buffer: 60 quads
        // make 120 triangles.
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, mesh.vertices.count, 0,
                                     2 * states_[set].quads);
        effect->EndPass();
    }
    effect->End();
}
