/*
 * Runs two kinds of animated sprite, both showing the first image's current frame on their own
 * frame clock. LW_BrownAnimation keeps a list of origins, each driven by a PBrownian process that
 * reads the generator's shared settings, and tops up or trims the list in Update. LW_PathAnimtion
 * keeps a single position, which Walk carries between Updates by cursor, direction and distance
 * along the segment. In both, Build resets the motion and Update writes the quads that are drawn.
 */
#include "generators/SpriteAnimations.h"

#include "core/math/Scalar.h"
#include "core/render/PictureLayout.h"
#include "core/resources/DocResManager.h"
#include "generators/GeneratorQuad.h"
#include "generators/ParticlesObj.h"

#include <cmath>

namespace {

/// Frames of the first image on its own clock.
void StepFrames(std::vector<TextureFrameSet>& frames, MediaSpeedParam& clock, float time)
{
    clock.Step(time);
    if (!frames.empty())
        frames[0].Advance(clock.total);
}

/// The first image's size times the scale; nothing without an image.
SizeF SpriteSize(const std::vector<TextureFrameSet>& frames, float scale)
{
    if (frames.empty())
        return {0, 0};
    return {static_cast<float>(frames[0].width) * scale, static_cast<float>(frames[0].height) * scale};
}

// Only texture coordinates change places, so the quad keeps its position and a second call undoes
// the first.
void MirrorU(GeneratorQuad& quad)
{
    std::swap(quad.v[0].u, quad.v[2].u);
    std::swap(quad.v[1].u, quad.v[3].u);
}

void MirrorV(GeneratorQuad& quad)
{
    std::swap(quad.v[0].v, quad.v[1].v);
    std::swap(quad.v[2].v, quad.v[3].v);
}

float Length(const D3DXVECTOR3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

} // namespace

// `brownian` holds the addresses of this object's own members, so a memberwise copy would go on
// reading the settings of the object it was copied from. The copy constructor therefore points it
// at the new members.
LW_BrownAnimation::LW_BrownAnimation() : brownian{&region, &wanderSpeed, &retargetTime, &steerTime} {}

// A field added to the class must be added to this list too, or the copy gets its default value.
LW_BrownAnimation::LW_BrownAnimation(const LW_BrownAnimation& other)
    : LW_ParticleRctRgnGenerator(other), spriteCount(other.spriteCount), spriteScale(other.spriteScale),
      wanderSpeed(other.wanderSpeed), frameSpeed(other.frameSpeed), retargetTime(other.retargetTime),
      steerTime(other.steerTime), brownian{&region, &wanderSpeed, &retargetTime, &steerTime}
{
    // The cloned processes still name the original's settings, which may go before the copy.
    for (GeneratorParticleList* list : {&origins, &particles}) {
        for (GeneratorParticle& sprite : *list) {
            for (size_t i = 0; i < sprite.processes.size(); ++i) {
                if (auto* wander = dynamic_cast<PBrownian*>(&sprite.processes[i]);
                    wander && wander->settings == &other.brownian)
                    wander->settings = &brownian;
            }
        }
    }
}

// Version 1 records have no frame speed, so a newly made object keeps its default of 100. Save
// writes version 2, with the speed after the other fields and before the base's record.
void LW_BrownAnimation::ReadRecord(IOF_Archive& archive, int version)
{
    archive->ReadUInt(spriteCount.value);
    spriteScale.Read(archive);
    wanderSpeed.Read(archive);
    retargetTime.Read(archive);
    steerTime.Read(archive);
    // The speed's result follows in the copy that runs.
    if (version > 1)
        archive->ReadUInt(frameSpeed.value);
    LW_ParticleRctRgnGenerator::ReadRecord(archive, archive.ReadHead());
}

void LW_BrownAnimation::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 2);
    archive->WriteUInt(spriteCount.value);
    spriteScale.Write(archive);
    wanderSpeed.Write(archive);
    retargetTime.Write(archive);
    steerTime.Write(archive);
    frameSpeed.Write(archive);
    LW_ParticleRctRgnGenerator::Save(archive);
}

void LW_BrownAnimation::Build(LW_ParticlesObj& object)
{
    LW_ParticleRctRgnGenerator::Build(object);
    origins.Clear();
    object.SetLayerCount(1);
}

size_t LW_BrownAnimation::SpriteCount() const
{
    // The filling loop in Update ends only when the list reaches this number, so it must not be
    // more than the list can hold.
    return std::min<size_t>(spriteCount.value, GeneratorParticleList::kMostParticles);
}

void LW_BrownAnimation::Update(float time, LW_ParticlesObj& object)
{
    StepFrames(frames, frameSpeed, time);
    LW_ParticleGenerator::Update(time, object);

    const size_t count = SpriteCount();
    // Corners 0 and 3 serve as opposite ends of the region. With x from 100 to 300, a fraction of
    // 0.25 places a sprite at 150.
    const D3DXVECTOR3 low = region.corners[0].value, high = region.corners[3].value;
    while (origins.size() < count) {
        const float y = RandomFraction() * (high.y - low.y) + low.y;
        const float x = RandomFraction() * (high.x - low.x) + low.x;
        origins.Add({x, y, 0})->processes.Add<PBrownian>(brownian);
    }
    while (origins.size() > count)
        origins.Remove(origins.size() - 1);

    // The count is set before the early return, so a count of 0 also clears the quads of the frame
    // before.
    object.SetQuadCount(0, static_cast<unsigned>(count));
    if (count == 0 || !object.LockLayer(0))
        return;
    const SizeF size = SpriteSize(frames, spriteScale.result);
    const D3DCOLOR tint = PackColour(colour, 1.0f);
    for (unsigned i = 0; const GeneratorParticle& sprite : origins) {
        GeneratorQuad quad = MakeCenteredQuad(size.width, size.height, sprite.position);
        PaintQuad(quad, tint);
        object.SetQuad(0, i++, quad);
    }
    object.UnlockLayer(0);
}

void LW_PathAnimtion::ReadRecord(IOF_Archive& archive, int version)
{
    archive->ReadUInt(moveSpeed.value);
    spriteScale.Read(archive);
    archive->ReadInt(orientation.value);
    archive->ReadInt(flipV.value);
    archive->ReadInt(flipH.value);
    // The speeds' results follow in the copy that runs.
    if (version > 1)
        archive->ReadUInt(frameSpeed.value);
    LW_PathGenerator::ReadRecord(archive, archive.ReadHead());
}

void LW_PathAnimtion::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 2);
    moveSpeed.Write(archive);
    spriteScale.Write(archive);
    archive->WriteInt(orientation.value);
    archive->WriteInt(flipV.value);
    archive->WriteInt(flipH.value);
    frameSpeed.Write(archive);
    LW_PathGenerator::Save(archive);
}

void LW_PathAnimtion::Build(LW_ParticlesObj& object)
{
    // Without keepGuid the path is replaced by two points at mid height: a 1920 by 1080 view gives
    // (640, 540) and (1280, 540). This comes before the walk is reset, because the start position
    // is read from the first point.
    if (!keepGuid) {
        const SizeF view = TlsViewLayout.Get() ? TlsViewLayout->pictureSize : SizeF{};
        path.points = {MakeSafePtr<DX_SmartPnt>(D3DXVECTOR3(view.width / 3, view.height / 2, 0)),
                       MakeSafePtr<DX_SmartPnt>(D3DXVECTOR3(view.width * 2 / 3, view.height / 2, 0))};
    }
    LW_TexParticleGenerator::Build(object);
    origins.Clear();
    object.SetLayerCount(1);
    segmentCursor = 0;
    travelled = 0;
    backwards = false;
    heading = {1, 0, 0};
    currentPosition = previousPosition = path.points.empty() ? D3DXVECTOR3(0, 0, 0) : path.points[0]->value;
}

void LW_PathAnimtion::Walk(float distance)
{
    previousPosition = currentPosition;
    const auto& points = path.points;
    const size_t n = points.size();
    if (n == 0)
        return;
    // Whatever the state was set to, the next point of the walk is a point of the path.
    segmentCursor = std::min(segmentCursor, n - 1);
    // The direction is forced at both ends, so next() cannot step below point 0 or past the last
    // point.
    if (segmentCursor == 0)
        backwards = false;
    else if (segmentCursor == n - 1)
        backwards = true;
    const auto at = [&](size_t i) { return points[i]->value; };
    float length = 0;
    for (size_t i = 1; i < n; ++i)
        length += Length(at(i) - at(i - 1));
    if (!(length > 0) || !std::isfinite(length)) {
        // No segment to follow: the sprite stands where its walk has come to.
        currentPosition = at(segmentCursor);
        return;
    }
    // A round trip brings the walk back where it was, so no update walks a segment more than twice.
    if (distance > 2 * length)
        distance = std::fmod(distance, 2 * length);
    // A negative or NaN distance adds nothing, and neither does an infinite one, for which fmod
    // gives NaN.
    if (distance > 0)
        travelled += distance;

    const auto next = [&] { return backwards ? segmentCursor - 1 : segmentCursor + 1; };
    // With points at x = 0, 100 and 300, a walk of 350 from the start uses up 100 and then 200,
    // turns at the last point with 50 left, and ends at x = 250.
    for (;;) {
        const float segment = Length(at(next()) - at(segmentCursor));
        // A walk that ends exactly on a point stays on the segment it came by; the cursor moves
        // on, and the direction turns if need be, only when there is distance left over.
        if (travelled <= segment)
            break;
        travelled -= segment;
        segmentCursor = next();
        if (segmentCursor == 0)
            backwards = false;
        else if (segmentCursor == n - 1)
            backwards = true;
    }
    const D3DXVECTOR3 p = at(segmentCursor), q = at(next());
    const float segment = Length(q - p);
    // A segment of no length is a point.
    currentPosition = segment > 0 ? p + (q - p) / segment * travelled : p;
}

void LW_PathAnimtion::Update(float time, LW_ParticlesObj& object)
{
    moveSpeed.Step(time);
    StepFrames(frames, frameSpeed, time);
    // Both clocks have already stepped here, so an empty path does not stop the frames.
    if (path.points.empty()) {
        object.SetQuadCount(0, 0);
        return;
    }
    object.SetQuadCount(0, 1);
    // The walk follows the clock whether or not this frame's quad can be written.
    Walk(moveSpeed.dt);
    if (!object.LockLayer(0))
        return;
    const SizeF size = SpriteSize(frames, spriteScale.result);

    GeneratorQuad quad;
    if (orientation.value == Turned) {
        // This is the net move of the whole update, so a sprite that passes a corner within one
        // frame faces along the straight line between its two positions.
        const D3DXVECTOR3 moved = currentPosition - previousPosition;
        // Standing still, the sprite keeps the way it last faced.
        if (const float length = Length(moved); length > 0)
            heading = moved / length;
        const D3DXVECTOR3 x = heading * size.width;
        const D3DXVECTOR3 y = D3DXVECTOR3(heading.y, -heading.x, 0) * size.height;
        quad = MakeAxisQuad(currentPosition, x, y, 1);
    } else {
        quad = MakeCenteredQuad(size.width, size.height, currentPosition);
    }
    const bool leftOrStanding = previousPosition.x - currentPosition.x >= 0;
    const bool down = previousPosition.y < currentPosition.y;
    // The fixed flip and the flip by direction cancel each other. A move from x = 300 to 250 under
    // MirroredByX mirrors the image when flipH is 0 and leaves it as it is when flipH is set.
    // Standing still counts as moving left here, but not as moving down below.
    if ((flipH.value != 0) != (orientation.value == MirroredByX && leftOrStanding))
        MirrorU(quad);
    if ((flipV.value != 0) != (orientation.value == MirroredByY && down))
        MirrorV(quad);
    PaintQuad(quad, PackColour(colour, 1.0f));
    object.SetQuad(0, 0, quad);
    object.UnlockLayer(0);
}
