/*
 * Draws a stretch of a spline path as a textured strip of quads, with a head particle at its
 * leading end. Attaching turns the path into stripSamples and sets up the two vertex sets. Each
 * Update then steps the clock, works out the visible stretch and calls BuildStrip, which fills set
 * 0 with the strip and set 1 with the head for Render to draw. The concrete lines supply width and
 * alpha through WidthAt and AlphaAt, whose distance is measured back from the leading end.
 */
#include "particles/LineCtrl.h"

#include "core/document/DocumentError.h"
#include "core/math/Vector.h"
#include "core/render/Renderer.h"
#include "particles/ParticleSystemMech.h"

#include <cmath>

namespace {

/// Swaps the settings of two blocks, as the first line records stored them the other way round.
void SwapBlocks(ParticleRenderData& a, ParticleRenderData& b)
{
    // The first Assign overwrites a, so its settings must be kept aside for b.
    const ParticleRenderData saved(a);
    a.Assign(b);
    b.Assign(saved);
}

/// n / d where d is not 0, else 1: the envelopes then answer their leading-end value.
float FractionOr1(float n, float d)
{
    return d != 0 ? n / d : 1;
}

} // namespace

void QMI_LineCtrl::WriteRecord(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, kVersion);
    WritePoints(archive, path.points);
    archive->WriteInt(showHeads.value);
    // ReadRecord passes this number to the strip block's reader, so it has to come ahead of the
    // block.
    archive->WriteInt(ParticleRenderData::kNewestLayout);
    archive->WriteString(strip.block.textureName.value);
    strip.block.WriteRecord(archive);
    archive->WriteFloat(headSideOffset.value);
    archive->WriteFloat(headForwardOffset.value);
    QMI_ParticleSystemCtrl::WriteRecord(archive);
}

void QMI_LineCtrl::ReadRecord(IOF_Archive& archive, int version)
{
    if (version < 1 || version > kVersion)
        throw DocumentError("unknown version of a line");
    path.points.clear();
    ReadBSplinePoints(archive, path.points);
    archive->ReadInt(showHeads.value);
    int layout;
    archive->ReadInt(layout);
    archive->ReadString(strip.block.textureName.value);
    strip.block.ReadRecord(archive, layout);
    archive->ReadFloat(headSideOffset.value);
    archive->ReadFloat(headForwardOffset.value);
    if (version == 1) {
        // Version 1 has one more integer here. It must be consumed, or the base record would be
        // read from the wrong place.
        int unused;
        archive->ReadInt(unused);
    }
    QMI_ParticleSystemCtrl::ReadBaseRecord(archive);
    // Waits until both blocks have been read, as a swap any earlier would be overwritten by the
    // base record.
    if (version == 1)
        SwapBlocks(strip.block, renderData);
}

int QMI_LineCtrl::NeedsBackground() const
{
    // The same condition guards TakeBackground in Render, and the two must stay in step: this
    // count announces what Render will take.
    const bool headsGlow = showHeads.value != 0 && renderData.glowMode.value == 2 && renderData.CanGlow();
    return strip.BackgroundCount() + (headsGlow ? 1 : 0);
}

void QMI_LineCtrl::Attach(QMI_ParticleSystemMech& runtime)
{
    QMI_ParticleSystemCtrl::Attach(runtime);
    Retessellate();
}

void QMI_LineCtrl::Retessellate()
{
    // Drawing works from these samples and not from the path, so a change of reversed has no
    // effect until this runs again.
    stripSamples = path.Tessellate(kStepsPerSpan, reversed);
}

void QMI_LineCtrl::Render(LW_ABRender& renderer, int* waiting)
{
    if (!mech)
        return;
    // The strip goes first so that the heads lie over it.
    strip.DrawStrips(*mech, 0, renderer, waiting);
    if (showHeads.value == 0)
        return;
    if (renderData.glowMode.value == 2 && renderData.CanGlow())
        renderer.TakeBackground(waiting);
    renderData.DrawSet(*mech, 1, renderer);
}

void QMI_StaticLineCtrl::WriteRecord(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, kVersion);
    widthSettings.WriteValues(archive);
    alphaEnvelope.Write(archive);
    QMI_LineCtrl::WriteRecord(archive);
}

void QMI_StaticLineCtrl::ReadRecord(IOF_Archive& archive, int)
{
    widthSettings.ReadValues(archive);
    alphaEnvelope.Read(archive);
    QMI_LineCtrl::ReadBaseRecord(archive);
}

void QMI_StaticLineCtrl::Attach(QMI_ParticleSystemMech& runtime)
{
    strip.block.renderFlags |= ParticleRenderData::DefaultFilter;
    QMI_LineCtrl::Attach(runtime);
    strip.block.ResolveTextures();
    strip.PrepareSurface();
    runtime.AddSets(2);
    // Attaching again must still leave a single head. Its position here is provisional, as
    // BuildStrip moves it to the end of the strip.
    heads.Clear();
    heads.AddParticle({500, 500, 0});
}

LW_SafePtr<ParticleBody> QMI_StaticLineCtrl::GetHead() const
{
    return heads.empty() ? LW_SafePtr<ParticleBody>() : heads[0];
}

void QMI_StaticLineCtrl::ResetHead(float lifetime)
{
    if (heads.empty())
        return;
    ParticleBody& head = *heads[0];
    // Without this, each new showing would add another ageing routine to those of earlier ones.
    head.routines.clear();
    renderData.InitParticle(head, std::make_unique<IPR_HeadAge>(lifetime));
    head.age = 0;
}

void QMI_StaticLineCtrl::StepClock(float time)
{
    // Has to run before BuildStrip, which advances the head by systemSpeed.dt.
    systemSpeed.Step(time);
    renderData.Tick(time);
}

// Builds the strip between two distances along the path, walking from start to end while d falls
// from the stretch's length to 0. Its vertices and the head are rebuilt together, so the head sits
// where the walk stopped.
void QMI_StaticLineCtrl::BuildStrip(float start, float end)
{
    if (!mech)
        return;
    PathWalker walker(stripSamples);
    const float length = end - start;
    // Path length covered by one repeat of the texture. A width of 20 and an aspect of 4 give 80,
    // so v is 2.5 at 200 from the leading end. v is 0 at that end, which makes the texture travel
    // with it; a width of 0 gives 0 throughout instead of dividing by zero.
    const float texLength = static_cast<float>(widthSettings.width.value) * strip.Aspect();
    const auto vAt = [texLength](float d) { return texLength > 0 ? d / texLength : 0; };
    const D3DXVECTOR3 rgb = ColourOf(strip.block.colour.color.value);
    const float r = rgb.x, g = rgb.y, b = rgb.z;

    D3DXVECTOR3 p(0, 0, 0), dir(0, 0, 0);
    walker.Advance(start, p, dir);
    dir = Normalised(dir);
    StripPoint previous;
    previous.position = p;
    previous.direction = dir;
    // The first point has no quad before it to join, so its sides are placed here directly, half
    // the width each way.
    previous.PlaceSides(WidthAt(length) * 0.5f);
    previous.v = vAt(length);
    previous.r = r, previous.g = g, previous.b = b, previous.a = AlphaAt(length) / 255;

    const int segments = walker.CountSegmentsAhead(length);
    mech->ReserveSet(0, static_cast<unsigned>(std::max(segments, 0)), SetVertices::RewrittenWhole);
    const unsigned quads = mech->QuadCount(0);
    // With nothing to draw, the head is neither advanced nor rebuilt in this call.
    if (quads < 1)
        return;
    {
        // The lock lives in its own block so that it ends before BuildQuads fills the head's set.
        const QMI_ParticleSystemMech::VertexLock vertices = mech->LockSet(0, quads);
        if (vertices.empty())
            return;
        DX_V::PCT* out = vertices.data();
        DX_V::PCT* const last = out + vertices.size();
        // Each quad takes four vertices. The test against last keeps the walk inside the locked
        // range even if it makes more steps than were counted.
        for (float d = length; d > 0 && out < last; out += 4) {
            walker.StepSegment(d, p, dir);
            StripPoint current;
            current.position = p;
            current.direction = dir;
            current.v = vAt(d);
            current.r = r, current.g = g, current.b = b, current.a = AlphaAt(d) / 255;
            WriteStripQuadMitred(out, previous, WidthAt(d), current);
            // The end of this quad becomes the start of the next, so neighbours share an edge.
            previous = current;
        }
        // A walk cut short by rounding leaves its last quads empty rather than stale.
        std::fill(out, last, DX_V::PCT{});
    }

    heads.Advance(systemSpeed.dt);
    // The advance may have removed a head whose life is over.
    if (heads.empty())
        return;
    ParticleBody& head = *heads[0];
    const D3DXVECTOR3 normal(-dir.y, dir.x, 0);
    // For a direction of (1, 0) the normal is (0, 1), so a side offset of 5 and a forward offset
    // of 10 move the head from (100, 50) to (110, 55).
    head.position = p + normal * headSideOffset.value + dir * headForwardOffset.value;
    head.velocity = dir;
    renderData.BuildQuads(heads, *mech, renderData.size.value, 1);
}

void QMI_GrovingLine::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, kVersion);
    startWidthEnvelope.Write(archive);
    startAlphaEnvelope.Write(archive);
    QMI_StaticLineCtrl::WriteRecord(archive);
}

void QMI_GrovingLine::ReadRecord(IOF_Archive& archive, int)
{
    startWidthEnvelope.Read(archive);
    startAlphaEnvelope.Read(archive);
    QMI_StaticLineCtrl::ReadBaseRecord(archive);
}

void QMI_GrovingLine::Update(float time)
{
    StepClock(time);
    const QMI_Timing& timeline = timing.Current();
    const float cycle = timeline.CycleLength();
    const int state = static_cast<int>(timeline.State());
    constexpr int kHidden = static_cast<int>(TimingState::Hidden);
    // Restarts the head when the line comes out of hiding. A cycle of length 0 restarts it on each
    // visible update. lastState is replaced after this test, since the test needs the previous
    // state.
    if (state != kHidden && (cycle == 0 || lastState == kHidden))
        ResetHead(cycle);
    lastState = state;
    // Must be set before BuildStrip, because WidthAt and AlphaAt read it. A path of 400 at
    // visibility 0.25 grows to 100.
    headDistance = PathLength() * timeline.Visibility();
    BuildStrip(0, headDistance);
}

// Multiplies two envelopes, one running back from the head and one forward from the path's start.
// Both are fractions of the whole path, not of the part grown so far: on a path of 400 with the
// head at 100, d = 40 gives 0.1 and 60 / 400 = 0.15.
float QMI_GrovingLine::WidthAt(float d) const
{
    const float length = PathLength();
    return static_cast<float>(widthSettings.width.value) *
           EnvelopeFactor(widthSettings.envelope, FractionOr1(d, length)) *
           EnvelopeFactor(startWidthEnvelope, FractionOr1(headDistance - d, length));
}

float QMI_GrovingLine::AlphaAt(float d) const
{
    const float length = PathLength();
    // Stays on the 0 to 255 scale, which BuildStrip divides down.
    return StripAlpha() * EnvelopeFactor(alphaEnvelope, FractionOr1(d, length)) *
           EnvelopeFactor(startAlphaEnvelope, FractionOr1(headDistance - d, length));
}

void QMI_SlidingLine::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, kVersion);
    archive->WriteUInt(segmentLength.value);
    archive->WriteInt(slideMode.value);
    QMI_StaticLineCtrl::WriteRecord(archive);
}

void QMI_SlidingLine::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadUInt(segmentLength.value);
    archive->ReadInt(slideMode.value);
    QMI_StaticLineCtrl::ReadBaseRecord(archive);
}

void QMI_SlidingLine::Update(float time)
{
    StepClock(time);
    const QMI_Timing& timeline = timing.Current();
    const bool shown = timeline.State() == TimingState::Shown;
    const float segment = static_cast<float>(segmentLength.value), length = PathLength();
    // armed lets this run once per showing; it is set again when the timeline leaves the Shown
    // state.
    if (armed && shown) {
        armed = false;
        if (slideMode.value == 1) {
            // Mode 1 turns the direction round at each showing. Other modes go forwards and
            // rebuild the samples only if an earlier showing left them reversed.
            reversed = !reversed;
            Retessellate();
        } else if (reversed) {
            reversed = false;
            Retessellate();
        }
        const float travel = segment + length;
        // The head lives until the front reaches the path's end. With a segment of 100, a path of
        // 300 and a cycle of 4 seconds, that is 4 * 300 / 400 = 3 seconds.
        ResetHead(travel > 0 ? timeline.CycleLength() * length / travel : 0);
    }
    if (!armed && !shown)
        armed = true;

    // The front travels a segment's length past the path so that the tail can leave it too. With a
    // segment of 100 and a path of 300, progress 0.5 shows 100 to 200, and 0.1 shows 0 to 40, the
    // tail being held at the start.
    const float m = timeline.Progress() * (segment + length);
    const float a = std::max(m - segment, 0.0f);
    // Past the path's end the head's alpha seed goes to 0 while the rest of the segment slides
    // out. This comes before BuildStrip, which builds the head's quad.
    if (m > length) {
        if (const LW_SafePtr<ParticleBody> head = GetHead())
            head->alphaSeed = 0;
    }
    BuildStrip(a, m);
}

float QMI_SlidingLine::AlongSegment(float d) const
{
    const float segment = static_cast<float>(segmentLength.value);
    // Runs from 1 at the front to 0 a full segment behind it, so d = 25 in a segment of 100 gives
    // 0.75. While the segment is still entering, its tail has not reached 0: at a length of 40 it
    // stands at 0.6.
    return segment != 0 ? 1 - d / segment : 1;
}

float QMI_SlidingLine::WidthAt(float d) const
{
    return static_cast<float>(widthSettings.width.value) *
           EnvelopeFactor(widthSettings.envelope, AlongSegment(d));
}

float QMI_SlidingLine::AlphaAt(float d) const
{
    return StripAlpha() * EnvelopeFactor(alphaEnvelope, AlongSegment(d));
}
