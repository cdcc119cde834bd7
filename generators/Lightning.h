#pragma once

#include "generators/PlacementGenerators.h"

#include <array>
#include <span>

/// One point of a bolt's polyline, with the polyline of the branch that forks there.
struct BoltPoint {
    D3DXVECTOR3 position{0, 0, 0};
    /// From 0 to 1.
    float width = 0;
    /// 1 at the start of the bolt, falling to 0 at the end of every polyline.
    float tipDistance = 0;
    std::vector<BoltPoint> branch;
};

using BoltPolyline = std::vector<BoltPoint>;

/// Where a branch is to fork, and the branches that fork from it; made anew for every bolt.
struct BranchSlot {
    /// -1 until drawn.
    int pointIndex = -1;
    std::span<BranchSlot> children;
};

/// A forked lightning bolt from the start point to the end point: a core strip in the first colour, a glow
/// strip and end glows in the second. A new bolt comes each time the timeline comes out of hiding; it
/// flickers while shown, lights up from its start while fading in and dims while fading out.
class LW_LightningGN final : public LW_StringGenerator {
public:
    static constexpr const wchar_t* kClassName = L"LW_LightningGN";

    // Bounds on the size of a tree: the bolt stops growing there.
    static constexpr unsigned kMostSubdivisions = 12;
    static constexpr unsigned kMostBranches = 1024;
    static constexpr size_t kMostPoints = 65536;

    /// How bright a point is drawn in the present state of the timeline.
    struct Brightness {
        float At(float tip) const;

        TimingState state = TimingState::Shown;
        float visibility = 1;
        /// While shown, the same for every point.
        float shown = 1;
    };

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    void Reset() override { boltLastTime = 0; }
    /// Makes what CreateRenderObject makes.
    std::unique_ptr<LW_ABObj> MakeRenderObject() const override;
    void Render(LW_ABRender& renderer, LW_ParticlesObj& object) override { MaxBlendPass(renderer, object); }
    /// Makes a new bolt on coming out of hiding, and writes the quads, by the local time as it stands.
    void Update(float time, LW_ParticlesObj& object) override;
    void Build(LW_ParticlesObj& object) override;
    std::unique_ptr<LW_ParticleGenerator> Clone() const override
    {
        return std::make_unique<LW_LightningGN>(*this);
    }

    void NewBolt();
    /// Builds the polyline from a to b into the empty `line`, with its branches as the plan places them;
    /// `level` counts the forks from the bolt to the line.
    void GenerateBolt(const D3DXVECTOR3& a, const D3DXVECTOR3& b, BoltPolyline& line, int passes, float w,
                      std::span<BranchSlot> plan, float tip, unsigned level);
    /// Core with caps, glow and end glows in layers 0, 1 and 2.
    void BuildBoltQuads(LW_ParticlesObj& object);
    Brightness CurrentBrightness() const;
    float BoltBrightness(float tip) const { return CurrentBrightness().At(tip); }

    static unsigned CountSegments(const BoltPolyline& line);
    static unsigned CountPolylineEnds(const BoltPolyline& line);

    /// View units across the core at width 1.
    MediaParamT<unsigned> coreWidth{0};
    MediaParamT<unsigned> subdivisions{0};
    /// The largest sideways offset of a midpoint, over the length of its segment.
    UINTSclaleTo<float> displacement{0, 0.004f};
    MediaParamT<unsigned> seed{0};
    UINTSclaleTo<float> branchLength{0, 0.01f};
    /// Radians.
    UINTSclaleTo<float> branchAngle{0, 0.015707964f};
    /// The width at the end of a polyline over that at its start.
    UINTSclaleTo<float> tipWidth{0, -0.01f, 1.0f};
    MediaParamT<unsigned> primaryBranches{0};
    MediaParamT<unsigned> secondaryBranches{0};
    MediaParamT<unsigned> tertiaryBranches{0};
    UINTSclaleTo<float> flicker{0, 0.01f};
    /// View units across the glow, and the side of an end glow, at width 1.
    MediaParamT<unsigned> glowWidth{0};
    /// 0: every bolt starts from the seed, so all are alike.
    MediaParamT<int> varyShape{0};

    // Not stored.
    BoltPolyline bolt;
    float boltLastTime = 0;
    /// A bolt has been made since the timeline was last seen hidden.
    bool boltShown = false;

private:
    struct QuadWriter;

    /// Empties the line, keeping the storage of its branches, by level, for the next bolt's.
    void SpareBranches(BoltPolyline& line, unsigned level);
    /// An empty line for a branch at the level: a spare one when there is one.
    BoltPolyline TakeLine(unsigned level);

    /// The points the bolt being made holds so far.
    size_t pointsMade_ = 0;

    // Kept from bolt to bolt, so that a new bolt of the same settings allocates nothing; every NewBolt makes
    // them again. The plan's slots lie in three rows, a row a level, each slot's children side by side in the
    // next row.
    std::vector<BranchSlot> primarySlots_, secondarySlots_, tertiarySlots_;
    std::vector<unsigned> tertiariesOf_, ownerOf_, firstOf_;
    std::vector<D3DXVECTOR3> points_, next_;
    /// The plan has three levels below the bolt.
    std::array<std::vector<BoltPolyline>, 4> spareLines_;
};
