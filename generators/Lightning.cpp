#include "generators/Lightning.h"

#include "core/document/ReaderRegistry.h"
#include "core/math/Noise.h"
#include "core/timing/RandomTimeLine.h"
#include "generators/ParticlesObj.h"

#include <algorithm>
#include <cmath>

namespace {

enum BoltLayer : unsigned { Core, Glow, EndGlows, BoltLayerCount };

float Length(const D3DXVECTOR3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

/// The vector scaled to the length; none when it has no direction.
D3DXVECTOR3 Scaled(const D3DXVECTOR3& v, float length)
{
    const float own = Length(v);
    return own > 0 ? v / own * length : D3DXVECTOR3{0, 0, 0};
}

/// Points in a polyline of that many displacement passes, after its corners are cut.
size_t PolylinePoints(int passes)
{
    return passes > 0 ? size_t{2} << passes : 2;
}

/// Where one segment of a strip meets the next, both take the midpoints of their corners.
template <class Band>
[[gnu::always_inline]] inline void Join(Band& before, Band& after)
{
    for (const auto& [end, start] : {std::pair{2, 0}, std::pair{3, 1}}) {
        D3DXVECTOR3 &a = before.q[end], &b = after.q[start];
        a.x = b.x = (a.x + b.x) / 2;
        a.y = b.y = (a.y + b.y) / 2;
        a.z = b.z = (a.z + b.z) / 2;
    }
}

} // namespace

void LW_LightningGN::ReadRecord(IOF_Archive& archive, int version)
{
    archive->ReadUInt(coreWidth.value);
    archive->ReadUInt(subdivisions.value);
    displacement.Read(archive);
    archive->ReadUInt(seed.value);
    branchLength.Read(archive);
    branchAngle.Read(archive);
    tipWidth.Read(archive);
    archive->ReadUInt(primaryBranches.value);
    archive->ReadUInt(secondaryBranches.value);
    archive->ReadUInt(tertiaryBranches.value);
    // Milliseconds: fade-in, fade-out, shown, hidden minimum and maximum, and two that nothing uses.
    uint32_t oldTimes[7] = {};
    if (version < 2)
        for (uint32_t& time : oldTimes)
            archive->ReadUInt(time);
    flicker.Read(archive);
    archive->ReadUInt(glowWidth.value);
    archive->ReadInt(varyShape.value);
    LW_StringGenerator::ReadRecord(archive, archive.ReadHead());
    if (version >= 2)
        return;

    // The timeline of the base record gives way to the times stored here.
    std::unique_ptr<QMI_Timing> made = CreateTimingByClassName(QMI_RandomTimeLine::kClassName);
    auto& random = static_cast<QMI_RandomTimeLine&>(*made);
    const auto hundredths = [](uint32_t milliseconds) { return static_cast<unsigned>(milliseconds / 10); };
    random.hiddenRange.minimum.SetValue(hundredths(oldTimes[3]));
    random.hiddenRange.maximum.SetValue(hundredths(oldTimes[4]));
    random.shownRange.minimum.SetValue(hundredths(oldTimes[2]));
    random.shownRange.maximum.SetValue(hundredths(oldTimes[2]));
    random.fadeIn.SetValue(hundredths(oldTimes[0]));
    random.fadeOut.SetValue(hundredths(oldTimes[1]));
    timing.value = QMI_SmartTiming::Random;
    timing.SetTimeline(std::move(made));
}

void LW_LightningGN::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 2);
    archive->WriteUInt(coreWidth.value);
    archive->WriteUInt(subdivisions.value);
    displacement.Write(archive);
    archive->WriteUInt(seed.value);
    branchLength.Write(archive);
    branchAngle.Write(archive);
    tipWidth.Write(archive);
    archive->WriteUInt(primaryBranches.value);
    archive->WriteUInt(secondaryBranches.value);
    archive->WriteUInt(tertiaryBranches.value);
    flicker.Write(archive);
    archive->WriteUInt(glowWidth.value);
    archive->WriteInt(varyShape.value);
    LW_StringGenerator::Save(archive);
}

std::unique_ptr<LW_ABObj> LW_LightningGN::MakeRenderObject() const
{
    return CreateRenderObject();
}

void LW_LightningGN::Build(LW_ParticlesObj& object)
{
    LW_StringGenerator::Build(object);
    NewBolt();
    CreateMaskTarget();
    // Every quad of every layer is written again each frame.
    object.SetLayerCount(BoltLayerCount, LayerVertices::EveryFrame);
}

void LW_LightningGN::Update(float time, LW_ParticlesObj& object)
{
    boltLastTime = time;
    if (timing.Current().State() == TimingState::Hidden) {
        boltShown = false;
    } else if (!boltShown) {
        NewBolt();
        boltShown = true;
    }
    BuildBoltQuads(object);
}

void LW_LightningGN::NewBolt()
{
    if (varyShape.value == 0)
        std::srand(seed.value);
    SpareBranches(bolt, 0);

    const unsigned primary = std::min(primaryBranches.value, kMostBranches);
    const unsigned secondary = primary > 0 ? std::min(secondaryBranches.value, kMostBranches) : 0;
    const unsigned tertiary = secondary > 0 ? std::min(tertiaryBranches.value, kMostBranches) : 0;
    // Each tertiary slot goes to a random secondary, then each secondary to a random primary, in that order;
    // a slot's children keep the order of their draws.
    tertiariesOf_.assign(secondary, 0);
    for (unsigned i = 0; i < tertiary; ++i)
        ++tertiariesOf_[std::rand() % secondary];
    ownerOf_.resize(secondary);
    firstOf_.assign(primary + 1, 0);
    for (unsigned s = 0; s < secondary; ++s) {
        ownerOf_[s] = std::rand() % primary;
        ++firstOf_[ownerOf_[s] + 1];
    }
    for (unsigned p = 0; p < primary; ++p)
        firstOf_[p + 1] += firstOf_[p];

    primarySlots_.assign(primary, BranchSlot{});
    secondarySlots_.assign(secondary, BranchSlot{});
    tertiarySlots_.assign(tertiary, BranchSlot{});
    for (unsigned p = 0; p < primary; ++p)
        primarySlots_[p].children =
            std::span(secondarySlots_).subspan(firstOf_[p], firstOf_[p + 1] - firstOf_[p]);
    // firstOf_ now moves on as each primary's children are placed.
    unsigned third = 0;
    for (unsigned s = 0; s < secondary; ++s) {
        BranchSlot& slot = secondarySlots_[firstOf_[ownerOf_[s]]++];
        slot.children = std::span(tertiarySlots_).subspan(third, tertiariesOf_[s]);
        third += tertiariesOf_[s];
    }

    pointsMade_ = 0;
    const auto passes = static_cast<int>(std::min(subdivisions.value, kMostSubdivisions));
    GenerateBolt(start.value, end.value, bolt, passes, 1.0f, primarySlots_, 1.0f, 0);
}

void LW_LightningGN::SpareBranches(BoltPolyline& line, unsigned level)
{
    for (BoltPoint& point : line) {
        if (point.branch.capacity() == 0)
            continue;
        SpareBranches(point.branch, level + 1);
        spareLines_[std::min<size_t>(level + 1, spareLines_.size() - 1)].push_back(std::move(point.branch));
    }
    line.clear();
}

BoltPolyline LW_LightningGN::TakeLine(unsigned level)
{
    std::vector<BoltPolyline>& spare = spareLines_[std::min<size_t>(level, spareLines_.size() - 1)];
    if (spare.empty())
        return {};
    BoltPolyline line = std::move(spare.back());
    spare.pop_back();
    return line;
}

void LW_LightningGN::GenerateBolt(const D3DXVECTOR3& a, const D3DXVECTOR3& b, BoltPolyline& line, int passes,
                                  float w, std::span<BranchSlot> plan, float tip, unsigned level)
{
    // The points are worked on as positions, and become bolt points at the end. A branch is made after its
    // parent's points are, so every line shares the two work lists.
    std::vector<D3DXVECTOR3>& points = points_;
    std::vector<D3DXVECTOR3>& next = next_;
    points.assign({a, b});
    const float most = displacement.result;
    for (int pass = 0; pass < passes; ++pass) {
        next.clear();
        next.reserve(2 * points.size() - 1);
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const D3DXVECTOR3 &p = points[i], &q = points[i + 1];
            const float r = RandomFraction() * most;
            const float s = std::rand() % 2 != 0 ? -1.0f : 1.0f;
            const float k = r * s;
            next.push_back(p);
            next.push_back(
                {(p.x + q.x) / 2 + k * (q.y - p.y), (p.y + q.y) / 2 + k * -(q.x - p.x), (p.z + q.z) / 2});
        }
        next.push_back(points.back());
        points.swap(next);
    }

    // Cutting the corners moves every point but the first towards the one before, the last included, and
    // adds one towards the next.
    next.clear();
    next.reserve(2 * points.size() - 2);
    next.push_back(points[0]);
    D3DXVECTOR3 before = points[0];
    for (size_t i = 1; i < points.size(); ++i) {
        const D3DXVECTOR3 own = points[i];
        next.push_back(before + 0.67f * (own - before));
        if (i + 1 == points.size())
            break;
        const D3DXVECTOR3& after = points[i + 1];
        next.push_back(after + 0.67f * (own - after));
        before = own;
    }

    const size_t n = next.size();
    pointsMade_ += n;
    line.resize(n);
    for (size_t i = 0; i < n; ++i)
        line[i].position = next[i];
    for (BranchSlot& slot : plan)
        slot.pointIndex = std::rand() % static_cast<int>(n);

    const D3DXVECTOR3 d = a - b;
    const float across = Length(d);
    // A bolt that does not go anywhere has no side to branch to.
    const D3DXVECTOR3 normal =
        across > 0 ? D3DXVECTOR3{d.y / across, -d.x / across, 0} : D3DXVECTOR3{0, 0, 0};
    const float cosine = std::cos(branchAngle.result), sine = std::sin(branchAngle.result);
    const float tipWidthFactor = tipWidth.result;
    const float widening = (1.0f - tipWidthFactor) * w / static_cast<float>(n);
    float width = tipWidthFactor * w;
    for (size_t i = n; i-- > 0;) {
        BoltPoint& point = line[i];
        point.width = width;
        point.tipDistance = tip * static_cast<float>(n - 1 - i) / static_cast<float>(n - 1);
        // Only the first slot on a point makes a branch.
        const auto slot = std::ranges::find(plan, static_cast<int>(i), &BranchSlot::pointIndex);
        if (slot != plan.end()) {
            const D3DXVECTOR3 e = b - point.position;
            const float l = Length(e);
            const float side = std::rand() % 2 != 0 ? -1.0f : 1.0f;
            const float f = RandomFraction() * 0.5f + 0.5f;
            const D3DXVECTOR3 direction = e * cosine + normal * (side * l * sine);
            const D3DXVECTOR3 branchEnd = point.position + direction * (f * branchLength.result);
            if (pointsMade_ + PolylinePoints(passes - 1) <= kMostPoints) {
                point.branch = TakeLine(level + 1);
                GenerateBolt(point.position, branchEnd, point.branch, passes - 1, point.width, slot->children,
                             point.tipDistance, level + 1);
            }
        }
        width = std::min(width + widening, 1.0f);
    }
}

unsigned LW_LightningGN::CountSegments(const BoltPolyline& line)
{
    if (line.empty())
        return 0;
    auto count = static_cast<unsigned>(line.size() - 1);
    for (const BoltPoint& point : line)
        count += CountSegments(point.branch);
    return count;
}

unsigned LW_LightningGN::CountPolylineEnds(const BoltPolyline& line)
{
    if (line.empty())
        return 0;
    unsigned count = 2;
    for (const BoltPoint& point : line)
        count += CountPolylineEnds(point.branch);
    return count;
}

LW_LightningGN::Brightness LW_LightningGN::CurrentBrightness() const
{
    const QMI_Timing& timeline = timing.Current();
    Brightness brightness{timeline.State(), timeline.Visibility()};
    if (brightness.state == TimingState::Shown) {
        const auto noise = static_cast<float>(ValueNoise1D(4, boltLastTime * 1000.0f, 75.0, 0.5));
        brightness.shown = 1 - (noise + 1) * flicker.result * 0.5f;
    }
    return brightness;
}

float LW_LightningGN::Brightness::At(float tip) const
{
    switch (state) {
    case TimingState::Shown:
        return shown;
    case TimingState::FadingIn:
        // The bolt lights up from its start towards its tips.
        return visibility > 1 - tip ? 1.0f : (visibility + tip - 0.666f) * 3.0f;
    case TimingState::FadingOut:
        return visibility * visibility;
    case TimingState::Hidden:
        break;
    }
    return visibility;
}

/// Writes the quads of a tree, each layer from its own running index.
struct LW_LightningGN::QuadWriter {
    /// A band's corners, its colours at either end and where its texture runs.
    struct Band {
        D3DXVECTOR3 q[4];
        D3DCOLOR nearColour, farColour;
        float u0, u1;
    };

    void Polyline(const BoltPolyline& line, float u0);
    [[gnu::always_inline]] void Put(unsigned layer, unsigned i, const Band& band, float vLeft, float vRight)
    {
        object.SetStripQuad(layer, i, band.q, band.nearColour, band.farColour, band.u0, band.u1, vLeft,
                            vRight);
    }
    D3DCOLOR CoreColour(float tip) const { return core(brightness.At(tip)); }
    D3DCOLOR GlowColour(float tip) const { return glow(brightness.At(tip)); }

    LW_ParticlesObj& object;
    Brightness brightness;
    ColourPacking core, glow;
    /// The texture's height over its width.
    float aspect;
    float coreWidth;
    float glowWidth;
    unsigned next[BoltLayerCount] = {};
};

void LW_LightningGN::QuadWriter::Polyline(const BoltPolyline& line, float u0)
{
    if (line.size() < 2)
        return;
    const BoltPoint &first = line.front(), &final = line.back();
    for (const BoltPoint* end : {&first, &final}) {
        const float side = glowWidth * end->width;
        object.SetCenteredQuad(EndGlows, next[EndGlows]++, end->position, side, side,
                               GlowColour(end->tipDistance));
    }
    if (!first.branch.empty())
        Polyline(first.branch, 0);

    // The start cap reaches back past the first point; its far side is the strip's near one.
    Band cap;
    const float startWidth = coreWidth * first.width, startLength = 0.5f * startWidth;
    SegmentAxis(startLength, first.position, Scaled(first.position - line[1].position, startLength))
        .Corners(first.position, startWidth, startWidth, cap.q);
    cap.nearColour = cap.farColour = CoreColour(first.tipDistance);
    cap.u0 = u0;
    cap.u1 = u0 + 0.5f * aspect;
    Put(Core, next[Core]++, cap, 0, 1);

    // Each segment waits for the next to join it: where they meet, both take the midpoints of their corners.
    // A point's colours serve the segment that ends there and the one that starts there.
    // The bands of this segment and the held ones of the one before take turns in two pairs.
    Band cores[2], glows[2];
    unsigned heldAt[2] = {};
    float u = u0;
    D3DCOLOR coreNear = CoreColour(first.tipDistance), glowNear = GlowColour(first.tipDistance);
    for (size_t j = 0; j + 1 < line.size(); ++j) {
        const BoltPoint &p = line[j], &q = line[j + 1];
        if (!q.branch.empty())
            Polyline(q.branch, 0);
        const unsigned coreAt = next[Core]++, glowAt = next[Glow]++;
        Band &core = cores[j & 1], &glow = glows[j & 1];

        const D3DXVECTOR3 v = q.position - p.position;
        const float length = Length(v);
        const SegmentAxis axis(length, p.position, v);
        axis.Corners(p.position, coreWidth * p.width, coreWidth * q.width, core.q);
        axis.Corners(p.position, glowWidth * p.width, glowWidth * q.width, glow.q);
        // The image repeats every core width along the strip.
        const float across = coreWidth * q.width;
        const float advance = across != 0 ? length / across : 0.0f;
        core.u0 = glow.u0 = u;
        u += advance * aspect;
        core.u1 = glow.u1 = u;
        core.nearColour = coreNear;
        glow.nearColour = glowNear;
        core.farColour = coreNear = CoreColour(q.tipDistance);
        glow.farColour = glowNear = GlowColour(q.tipDistance);

        if (j > 0) {
            Band &heldCore = cores[~j & 1], &heldGlow = glows[~j & 1];
            Join(heldCore, core);
            Join(heldGlow, glow);
            Put(Core, heldAt[0], heldCore, 1, 0);
            Put(Glow, heldAt[1], heldGlow, 1, 0);
        }
        heldAt[0] = coreAt;
        heldAt[1] = glowAt;
    }
    // The last segment, unjoined at its far end.
    const size_t last = (line.size() - 2) & 1;
    Put(Core, heldAt[0], cores[last], 1, 0);
    Put(Glow, heldAt[1], glows[last], 1, 0);

    // The end cap tapers to a tip.
    const float endWidth = coreWidth * final.width, taper = 0.7f * endWidth;
    SegmentAxis(taper, final.position, Scaled(final.position - line[line.size() - 2].position, taper))
        .Corners(final.position, endWidth, taper, cap.q);
    cap.nearColour = cap.farColour = CoreColour(final.tipDistance);
    cap.u0 = u;
    cap.u1 = u + 0.7f * aspect;
    Put(Core, next[Core]++, cap, 1, 0);
}

void LW_LightningGN::BuildBoltQuads(LW_ParticlesObj& object)
{
    if (object.LayerCount() < BoltLayerCount)
        return;
    const unsigned segments = CountSegments(bolt), ends = CountPolylineEnds(bolt);
    object.SetQuadCount(Core, segments + ends);
    object.SetQuadCount(Glow, segments);
    object.SetQuadCount(EndGlows, ends);
    for (unsigned layer = 0; layer < BoltLayerCount; ++layer)
        object.LockLayer(layer);

    const TextureFrameSet* image = frames.empty() ? nullptr : &frames[0];
    const float aspect = image && image->width != 0
                             ? static_cast<float>(image->height) / static_cast<float>(image->width)
                             : 1.0f;
    QuadWriter writer{object,
                      CurrentBrightness(),
                      ColourPacking(colour),
                      ColourPacking(colour2),
                      aspect,
                      static_cast<float>(coreWidth.value),
                      static_cast<float>(glowWidth.value)};
    writer.Polyline(bolt, 0);

    for (unsigned layer = 0; layer < BoltLayerCount; ++layer)
        object.UnlockLayer(layer);
}
