#pragma once

#include "core/render/Drawables.h"
#include "core/render/Losable.h"
#include "particles/ParticleSystemCtrl.h"

/// How a set's vertices are written: in parts that later frames keep, or whole after every lock. A set
/// written whole, of up to `kMostShortIndexQuads` quads, lives in a dynamic buffer whose lock discards what
/// it held: under Wine, the lock of a managed buffer waits until the last frame has been drawn.
enum class SetVertices { Kept, RewrittenWhole };

/// The runtime object of a particle system: the controller clone it runs, and the sets of quads that the
/// controller writes and draws.
class QMI_ParticleSystemMech : public LW_ABObj, private QMI_LosableObj {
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
    unsigned QuadCount(size_t set) const { return set < states_.size() ? states_[set].quads : 0; }

    /// Lets set i hold n quads (buffers only grow, up to the most that a set holds), writes its texture
    /// coordinates and makes n its quad count.
    void PrepareSet(size_t set, unsigned quads, const FrameAnimation& sequence,
                    const ParticleRenderData& data);
    /// The corner texture coordinates of the sequence, mirrored as the data says, into every quad the set
    /// holds.
    void WriteQuadUVs(size_t set, const FrameAnimation& sequence, const ParticleRenderData& data);
    /// Grows set i for n quads and makes n its count, leaving the vertices to the caller, who writes them as
    /// `vertices` says until the next call.
    void ReserveSet(size_t set, unsigned quads, SetVertices vertices = SetVertices::Kept);
    /// The first n quads' vertices of the set (all by default), locked for writing; empty for no set. A set
    /// rewritten whole may lose what it held: the caller writes every quad it draws.
    VertexLock LockSet(size_t set, unsigned quads = UINT_MAX);
    /// The same vertices, locked for reading only.
    VertexLock ReadSet(size_t set, unsigned quads = UINT_MAX) const;
    void SetQuadColour(float alpha, DX_V::PCT* quad) const;
    /// The set's quads in every pass of the technique; a null technique keeps the effect's current one.
    void DrawSet(ID3DXEffect* effect, D3DXHANDLE technique, size_t set) const;

    QMI_ParticleSystemCtrl& Controller() const { return controller_; }

private:
    struct SetState {
        unsigned quads = 0;
        bool rewritten = false;
        /// A default-pool buffer, which goes with the device.
        bool dynamic = false;
    };

    void OnLostDevice() override;
    void OnResetDevice() override {}
    VertexLock Lock(size_t set, unsigned quads, DWORD flags) const;

    QMI_ParticleSystemCtrl& controller_;
    std::vector<QuadBatchMesh> sets_;
    std::vector<SetState> states_;
};
