/*
 * Draws an electric arc as a chain of sprites that slide from one random zigzag to the next. Each
 * frame UpdateEffect must run before the UpdateSprite calls, since it rewinds the cursor from
 * which each call takes its segment. When the zigzag's time is up the target becomes the starting
 * shape and a new target is drawn. GenerateArc corrects its course at every step, so that each
 * zigzag ends on the end point.
 */
#include "sprites/DischargeFX.h"

#include "core/math/Scalar.h"
#include "core/resources/DocResManager.h"
#include "core/resources/ResourceLibrary.h"
#include "sprites/SpriteEntry.h"

#include <cmath>

namespace {

/// A zero vector stays zero. By the reciprocal of the length: core's Normalised divides by it, which gives
/// other last bits for about a quarter of all vectors, and so other arcs.
D3DXVECTOR3 Normalised(const D3DXVECTOR3& v)
{
    const float length = D3DXVec3Length(&v);
    return length > 0 ? v * (1 / length) : D3DXVECTOR3(0, 0, 0);
}

D3DXVECTOR3 Between(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float t)
{
    return a + (b - a) * t;
}

} // namespace

LW_DischargeFXConstructor::LW_DischargeFXConstructor()
{
    effectLink = LW_HLSLEffectFile(kEffectId, kSharedLibrary);
    size.value = 50;
    blendMode.value = 1;
    // Red is the low byte, as VertexColour reads it: 0xFFFFCC is red 204, green 255, blue 255.
    colour.value = 0xFFFFCC;
    glowColour.value = 0xFF9900;
}

LW_DischargeFXConstructor::LW_DischargeFXConstructor(const LW_DischargeFXConstructor& other) = default;

void LW_DischargeFXConstructor::ReadRecord(IOF_Archive& archive, int)
{
    archive.ReadVector3(startPoint.value);
    archive.ReadVector3(endPoint.value);
    jitter.Read(archive);
    archive->ReadInt(style.value);
    flickerInterval.Read(archive);
    morphRate.Read(archive);
    LW_GlowEffectCtrl::ReadRecord(archive, archive.ReadHead());
}

void LW_DischargeFXConstructor::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive.WriteVector3(startPoint.value);
    archive.WriteVector3(endPoint.value);
    jitter.Write(archive);
    archive->WriteInt(style.value);
    flickerInterval.Write(archive);
    morphRate.Write(archive);
    LW_GlowEffectCtrl::Save(archive);
}

void LW_DischargeFXConstructor::Reset()
{
    LW_GlowEffectCtrl::Reset();
    // Must go back together with `total`. If it stayed at 8 while the clock restarted, no new
    // zigzag would come until the clock had passed 8.1.
    arcTime = 0;
    dt = last = total = 0;
}

void LW_DischargeFXConstructor::GenerateArc(std::vector<ArcSegment>& arc) const
{
    const size_t n = arc.size();
    if (n == 0)
        return;
    const D3DXVECTOR3 start = startPoint.value, end = endPoint.value;
    const D3DXVECTOR3 whole = end - start;
    // One sideways vector, at right angles to the whole line in the view plane, serves every
    // segment. It is zero when both ends share the same x and y.
    const D3DXVECTOR3 side = Normalised({whole.y, -whole.x, 0});
    const float j = jitter.result;
    D3DXVECTOR3 at = start;
    for (size_t i = 0; i < n; ++i) {
        const D3DXVECTOR3 rest = end - at;
        // The distance still to go is shared among the segments left, so detours are made up on
        // the way: 300 with 3 left gives a step of 100.
        const float step = D3DXVec3Length(&rest) / static_cast<float>(n - i);
        D3DXVECTOR3 heading = rest;
        // The last segment takes no jitter and its step is the whole remaining distance, so it
        // lands on the end point.
        if (i + 1 < n) {
            const float r1 = RandomFraction() * 2 * j - j;
            const float r2 = RandomFraction() * 2 * j - j;
            // With jitter 0.5 both factors lie between -0.5 and 0.5. A rest of (300, 0, 0) with r2
            // = 0.5 heads for (300, 150, 0), half as far sideways as forward.
            heading = {rest.x + r1 * rest.y, rest.y + r2 * rest.x, 2 * rest.z};
        }
        ArcSegment& segment = arc[i];
        segment.direction = Normalised(heading);
        segment.side = side;
        const D3DXVECTOR3 next = at + segment.direction * step;
        segment.centre = (at + next) * 0.5f;
        segment.length = step;
        at = next;
    }
}

ArcSegment LW_DischargeFXConstructor::InterpolateSegment(size_t index, float t) const
{
    const ArcSegment& from = arcFrom[index];
    const ArcSegment& to = arcTo[index];
    return {Between(from.centre, to.centre, t), Between(from.direction, to.direction, t),
            Between(from.side, to.side, t), from.length + (to.length - from.length) * t};
}

void LW_DischargeFXConstructor::InitSprite(SpriteEntry&)
{
    // Sized first, because GenerateArc takes its number of segments from the vector.
    arcFrom.resize(SegmentCount());
    arcTo.resize(SegmentCount());
    GenerateArc(arcFrom);
    GenerateArc(arcTo);
}

void LW_DischargeFXConstructor::UpdateEffect()
{
    segmentCursor = 0;
    if (total - arcTime > kZigzagTime) {
        arcTime = total;
        arcFrom = arcTo;
        GenerateArc(arcTo);
    }
}

void LW_DischargeFXConstructor::UpdateSprite(SpriteEntry& sprite)
{
    const int index = segmentCursor++;
    // Sprites beyond the segments drawn so far keep their last pose.
    if (index < 0 || static_cast<size_t>(index) >= std::min(arcFrom.size(), arcTo.size()))
        return;
    // At the default rate of 5 per second the slide gets to 0.5 in the 0.1 seconds between
    // zigzags. A rate of 10 just completes it, and t is not clamped beyond that.
    const ArcSegment s = InterpolateSegment(static_cast<size_t>(index), (total - arcTime) * morphRate.result);
    sprite.axisX = s.direction;
    sprite.axisY = s.side;
    sprite.halfW = s.length * 0.5f;
    sprite.halfH = static_cast<float>(size.value) * 0.5f;
    sprite.dir = sprite.vel = {0, 0, 0};
    sprite.pos = s.centre;
    if (last - sprite.timer > flickerInterval.result) {
        sprite.timer = last;
        // One of the two halves of the picture across the arc, either way up.
        if (std::rand() % 2 == 0)
            sprite.vMin = 0.5f, sprite.vMax = 1.0f;
        else
            sprite.vMin = 0.0f, sprite.vMax = 0.5f;
        if (std::rand() % 2 != 0)
            std::swap(sprite.vMin, sprite.vMax);
    }
    const int lastIndex = static_cast<int>(SegmentCount()) - 1;
    // Inner segments show only the middle of the picture, 0.195 to 0.805. Its left end appears on
    // the first segment and its right end on the last, and a lone segment shows all of it.
    sprite.uMax = index == lastIndex ? 1.0f : 0.805f;
    sprite.uMin = index == 0 ? 0.0f : 0.195f;
    sprite.colour = VertexColour(static_cast<uint8_t>(static_cast<int>(AlphaByte() * sprite.alpha)));
}

void LW_DischargeFXConstructor::ReloadEffect()
{
    image = LW_ImageFileLink(style.value != 0 ? kPictureId : kPlainPictureId, kSharedLibrary);
    LW_GlowEffectCtrl::ReloadEffect();
    // The end points get defaults only once, after which the flag protects them from later
    // reloads. In a view of 800 x 600 with `right` and `bottom` at 1 they are (100, 100) and (700,
    // 500).
    if (keepGuid)
        return;
    const ViewportInfo& view = GetViewportInfo();
    const auto w = static_cast<float>(view.width), h = static_cast<float>(view.height);
    startPoint.SetValue({100, 100, 0});
    endPoint.SetValue({w * right - 100, h * bottom - 100, 0});
    keepGuid = true;
}
