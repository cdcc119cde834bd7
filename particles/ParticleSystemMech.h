#pragma once

#include "core/render/Drawables.h"
#include "particles/ParticleSystemCtrl.h"

/// The runtime object of a particle system: the controller clone it runs, and the sets of quads that the
/// controller writes and draws.
class QMI_ParticleSystemMech : public LW_ABObj {
public:
    using VertexLock = BufferLock<IDirect3DVertexBuffer9, DX_V::PCT>;

    /// Attaches and resets the controller.
    explicit QMI_ParticleSystemMech(std::unique_ptr<QMI_ParticleSystemCtrl> clone);

    void Draw(LW_ABRender&) override {}
    void Render(LW_ABRender& renderer, int* waiting) override { controller_.Render(renderer, waiting); }
    bool NeedsBackground() const override { return BackgroundCount() > 0; }
    int BackgroundCount() const override { return IsActive() ? controller_.NeedsBackground() : 0; }
    void Update(float time) override { controller_.Update(time); }

    /// Sets without buffers and with counts of 0.
    void AddSets(size_t count);
    size_t SetCount() const { return sets_.size(); }
    QuadBatchMesh* Set(size_t set) { return set < sets_.size() ? &sets_[set] : nullptr; }
    unsigned QuadCount(size_t set) const { return set < counts_.size() ? counts_[set] : 0; }

    /// Lets set i hold n quads (buffers only grow, up to the most that a set holds), writes its texture
    /// coordinates and makes n its quad count.
    void PrepareSet(size_t set, unsigned quads, const FrameAnimation& sequence,
                    const ParticleRenderData& data);
    /// The corner texture coordinates of the sequence, mirrored as the data says, into every quad the set
    /// holds.
    void WriteQuadUVs(size_t set, const FrameAnimation& sequence, const ParticleRenderData& data);
    /// Grows set i for n quads and makes n its count, leaving the vertices to the caller.
    void ReserveSet(size_t set, unsigned quads);
    /// Every vertex of the set, locked; empty for no set.
    VertexLock LockSet(size_t set, unsigned quads = UINT_MAX);
    void SetQuadColour(float alpha, DX_V::PCT* quad) const;
    /// The set's quads in every pass of the technique; a null technique keeps the effect's current one.
    void DrawSet(ID3DXEffect* effect, D3DXHANDLE technique, size_t set) const;

    QMI_ParticleSystemCtrl& Controller() const { return controller_; }

private:
    QMI_ParticleSystemCtrl& controller_;
    std::vector<QuadBatchMesh> sets_;
    std::vector<unsigned> counts_;
};
