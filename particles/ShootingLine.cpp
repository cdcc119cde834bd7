/*
 * Shoots particles along a tessellated curve and draws waving trails behind them. A shot is a head
 * in `particles` and a TrailRecord whose front and tail move on their own, so a trail can outlast
 * its head; the three share a side offset and a wave phase, which keeps them on one curve. Attach
 * has to run first, since it builds the samples, the walker and the work particle. Update then
 * moves the heads, fills set 0 with their quads, lets StepTrails age the trails and reserve set 1,
 * and has WriteTrails fill that set for Render.
 */
#include "particles/ShootingLine.h"

#include "core/document/DocumentError.h"
#include "core/math/Scalar.h"
#include "core/math/Trig.h"
#include "core/math/Vector.h"
#include "core/render/Renderer.h"
#include "particles/ParticleSystemMech.h"

#include <cmath>
#include <limits>

namespace {

/// For a walk over the trails, at record i: asks the processor for the ends of the record far ahead, and for
/// the routines of the ends near ahead, whose bodies it asked for earlier. The ends of a steady stream of
/// shots lie scattered in memory. Always inlined, as GCC drops calls to a helper that only prefetches.
[[gnu::always_inline]] inline void PrefetchTrails(const std::vector<TrailRecord>& records, size_t i)
{
    constexpr size_t kNear = 3, kFar = 10;
    if (i + kFar < records.size()) {
        PrefetchBody(&records[i + kFar].front, 0, 1);
        PrefetchBody(&records[i + kFar].tail, 0, 1);
    }
    if (i + kNear < records.size())
        for (const ParticleBody* body : {records[i + kNear].front.Get(), records[i + kNear].tail.Get()})
            if (body)
                PrefetchRoutines(*body);
}

} // namespace

QMI_ShootingLine::QMI_ShootingLine() = default;

// The walker, the work particle and the wave buffers are left out: Attach makes the first two for
// the copy, and WriteTrails sizes the buffers when it needs them.
QMI_ShootingLine::QMI_ShootingLine(const QMI_ShootingLine& other)
    : QMI_ParticleSystemCtrl(other), path(other.path), trail(other.trail),
      emissionCounter(other.emissionCounter), speed(other.speed), waveAmplitude(other.waveAmplitude),
      trailLength(other.trailLength), trailWidth(other.trailWidth), waveFrequency(other.waveFrequency),
      showHeads(other.showHeads), unusedFirst(other.unusedFirst), unusedSecond(other.unusedSecond),
      trailSamples(other.trailSamples), trails(other.trails)
{
}

void QMI_ShootingLine::WriteRecord(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, kVersion);
    WritePoints(archive, path.points);
    archive->WriteInt(ParticleRenderData::kNewestLayout);
    archive->WriteString(trail.block.textureName.value);
    trail.block.WriteRecord(archive);
    archive->WriteFloat(emissionCounter.shortest.value);
    archive->WriteFloat(emissionCounter.longest.value);
    speed.Write(archive);
    archive->WriteUInt(waveAmplitude.value);
    archive->WriteUInt(trailLength.value);
    trailWidth.WriteValues(archive);
    waveFrequency.Write(archive);
    archive->WriteInt(showHeads.value);
    archive->WriteFloat(unusedFirst.value);
    archive->WriteFloat(unusedSecond.value);
    QMI_ParticleSystemCtrl::WriteRecord(archive);
}

void QMI_ShootingLine::ReadRecord(IOF_Archive& archive, int version)
{
    if (version < 1 || version > kVersion)
        throw DocumentError("unknown version of a shooting line");
    path.points.clear();
    ReadBSplinePoints(archive, path.points);
    int layout;
    archive->ReadInt(layout);
    archive->ReadString(trail.block.textureName.value);
    trail.block.ReadRecord(archive, layout);
    archive->ReadFloat(emissionCounter.shortest.value);
    archive->ReadFloat(emissionCounter.longest.value);
    speed.Read(archive);
    archive->ReadUInt(waveAmplitude.value);
    archive->ReadUInt(trailLength.value);
    trailWidth.ReadValues(archive);
    waveFrequency.Read(archive);
    archive->ReadInt(showHeads.value);
    archive->ReadFloat(unusedFirst.value);
    archive->ReadFloat(unusedSecond.value);
    QMI_ParticleSystemCtrl::ReadBaseRecord(archive);
    // This has to come after the base record, which is what fills renderData.
    if (version == 1) {
        // The first records kept the two blocks the other way round.
        const ParticleRenderData saved(trail.block);
        trail.block.Assign(renderData);
        renderData.Assign(saved);
    }
}

void QMI_Tears::Save(IOF_Archive& archive) const
{
    // The shooting line's record begins with a head of its own, so a saved QMI_Tears carries two
    // heads, its own first.
    archive.WriteHead(kClassName, kVersion);
    QMI_ShootingLine::WriteRecord(archive);
}

int QMI_ShootingLine::NeedsBackground() const
{
    // This must stay the condition under which Render takes the background for the heads, or the
    // count would not match what is drawn.
    const bool headsGlow = showHeads.value != 0 && renderData.glowMode.value == 2 && renderData.CanGlow();
    return trail.BackgroundCount() + (headsGlow ? 1 : 0);
}

void QMI_ShootingLine::Attach(QMI_ParticleSystemMech& runtime)
{
    QMI_ParticleSystemCtrl::Attach(runtime);
    runtime.AddSets(2);
    trail.block.ResolveTextures();
    trail.PrepareSurface();
    path.Rebuild();
    Retessellate();

    work_ = std::make_unique<ParticleBody>(D3DXVECTOR3(0, 0, 0));
    auto wave = std::make_unique<IPR_Harmonic>(6, 0.0f, 0.0f, waveFrequency.result, 1.0f);
    // The plain pointer is taken before the move and stays good as long as work_ keeps the
    // routine; WriteTrails sets frequency and phase through it.
    workWave_ = wave.get();
    work_->AddRoutine(std::move(wave));
    work_->AddRoutine(std::make_unique<IPR_IndexedPathPoint>(trailSamples, waveAmplitude));
}

void QMI_ShootingLine::Retessellate()
{
    walker = MakeSafePtr<PathWalker>(trailSamples);
    trailSamples = path.Tessellate(kStepsPerSpan, false);
}

void QMI_ShootingLine::Reset()
{
    if (timing.value != QMI_SmartTiming::Continuous) {
        particles.Clear();
        return;
    }
    for (int step = PrewarmSteps(GetPrewarmTime()); step > 0; --step) {
        // Of a trail, just the front is stepped here: StepTrails later works out the tail from it
        // and drops the trails that have run off the path.
        Advance(kPrewarmStep);
        for (TrailRecord& record : trails)
            record.front->Step(kPrewarmStep);
    }
}

ParticleList QMI_ShootingLine::Emit(float dt)
{
    if (path.Count() < 2)
        return EmitNone();
    const int counted = emissionCounter.Count(timing.Current().Visibility() * dt);
    // Shots that never end and trails that never run out would otherwise pile up without limit.
    const size_t most = MostParticles();
    // A shot needs a place among the heads and one among the trails: with a limit of 1000, 990
    // trails and 200 free places for heads, a count of 30 gives 10 shots. The test before the
    // subtraction keeps the unsigned difference from wrapping.
    const size_t room = std::min(Room(), trails.size() < most ? most - trails.size() : 0);
    const int shots = static_cast<int>(std::min<size_t>(std::max(counted, 0), room));
    const D3DXVECTOR3 start = path.points.front()->value;
    for (int i = 0; i < shots; ++i) {
        ParticleBody& head = *particles.AddParticle(start);
        SetUpShot(head, RandomFraction() * 6.2831855f);
        head.Step(dt);
    }
    return EmitNone();
}

void QMI_ShootingLine::SetUpShot(ParticleBody& head, float phase)
{
    // From -1 to 1: to which side of the path the wave carries the shot, and how far. MakeTrail
    // copies it, so it must be drawn before that call.
    head.pathOffset = RandomFraction() * 2 - 1;
    renderData.InitParticle(head, RoutinePool<IPR_ConstPath>::Make(path, speed));
    // The wave goes in ahead of the path point, whose side offset uses the wave's value.
    AddWave(head, phase);
    head.AddRoutine(RoutinePool<IPR_PathPoint>::Make(walker, waveAmplitude));
    trails.push_back(MakeTrail(head, phase));
}

void QMI_ShootingLine::AddWave(ParticleBody& particle, float phase) const
{
    RoutineRef wave = RoutinePool<IPR_Harmonic>::Make(6, phase, 0.0f, waveFrequency.result, 1.0f);
    wave->Apply(0, particle);
    particle.AddRoutine(std::move(wave));
}

TrailRecord QMI_ShootingLine::MakeTrail(const ParticleBody& head, float phase)
{
    TrailRecord record{ParticleList::TakeBody({0, 0, 0}), ParticleList::TakeBody({0, 0, 0}), phase};
    record.front->pathOffset = record.tail->pathOffset = head.pathOffset;
    // The front gets a distance without end, as it must run on past the end of the path until its
    // tail gets there. The tail has no life routine because StepTrails sets its age.
    record.front->SetLifeRoutine(
        RoutinePool<IPR_ConstDistance>::Make(std::numeric_limits<float>::infinity(), speed));
    for (ParticleBody* end : {record.front.Get(), record.tail.Get()}) {
        AddWave(*end, phase);
        end->AddRoutine(RoutinePool<IPR_PathPoint>::Make(walker, waveAmplitude));
    }
    return record;
}

// What the trails have in common during one WriteTrails, worked out once by Look. An age here is a
// distance along the path. The envelope pointers lead into the system itself, so a TrailLook must
// not outlive it.
struct QMI_ShootingLine::TrailLook {
    /// Of a trail, from its tail to its front.
    float length;
    /// The block's, from 0 to 255.
    float alpha;
    float width;
    /// Of the texture along the trail; 0 where the block has no picture.
    float texLength;
    const ParticleEnvelope* alphaEnvelope;
    const ParticleEnvelope* widthEnvelope;
    /// The block's colour, its alpha byte clear.
    D3DCOLOR rgb;

    /// From 0 at the tail to 1 at the front, at the point of an age on a trail whose front has another.
    float Along(float frontAge, float age) const { return length != 0 ? 1 - (frontAge - age) / length : 1; }
    float AlphaAt(float u) const { return alpha * EnvelopeFactor(*alphaEnvelope, u); }
    float WidthAt(float u) const { return width * EnvelopeFactor(*widthEnvelope, u); }
    // Depends on the distance alone, so the picture stays put on the path while the trail passes
    // over it: a texture length of 100 gives 2.5 at distance 250.
    float VAt(float age) const { return texLength > 0 ? age / texLength : 0; }
    D3DCOLOR Colour(const StripPoint& point) const { return ChannelByte(point.a) << 24 | rgb; }
};

QMI_ShootingLine::TrailLook QMI_ShootingLine::Look() const
{
    const D3DXVECTOR3 rgb = ColourOf(trail.block.colour.color.value);
    const float width = static_cast<float>(trailWidth.width.value);
    return {static_cast<float>(trailLength.value),
            static_cast<float>(trail.block.colour.Alpha()),
            width,
            width * trail.Aspect(),
            &trail.block.alphaEnvelope,
            &trailWidth.envelope,
            ChannelByte(rgb.x) << 16 | ChannelByte(rgb.y) << 8 | ChannelByte(rgb.z)};
}

StripPoint QMI_ShootingLine::MakeTrailPoint(const ParticleBody& particle, const TrailRecord& record,
                                            const TrailLook& look) const
{
    StripPoint point;
    point.position = particle.position;
    // With a trail length of 200 and the front at 500, a point at 450 lies at 0.75. A young trail
    // with its front at 50 has its tail held at 0, so its tail lies at 0.75 too.
    point.a = look.AlphaAt(look.Along(record.front->age, particle.age)) / 255;
    point.v = look.VAt(particle.age);
    return point;
}

float QMI_ShootingLine::SampleDistance(int index) const
{
    const int last = static_cast<int>(trailSamples.size()) - 1;
    index = std::min(index, last);
    // A sample stores the distance at its end, so the distance at sample 2 is read from sample 1.
    // Sample 0 and an empty list give 0, and an index past the end counts as the last sample.
    return index < 1 ? 0 : trailSamples[index - 1].endDistance;
}

void QMI_ShootingLine::Update(float time)
{
    systemSpeed.Step(time);
    renderData.Tick(time);
    Advance(systemSpeed.dt);
    if (!mech)
        return;
    ReserveWithRoom(0, particles.size());
    renderData.BuildQuads(particles, *mech, renderData.size.value, 0);
    StepTrails(systemSpeed.dt);
    WriteTrails();
}

void QMI_ShootingLine::StepTrails(float dt)
{
    const float length = PathLength();
    const float behind = static_cast<float>(trailLength.value);
    size_t quads = 0;
    size_t kept = 0;
    for (size_t i = 0; i < trails.size(); ++i) {
        PrefetchTrails(trails, i);
        TrailRecord& record = trails[i];
        record.front->Step(dt);
        ParticleBody& tail = *record.tail;
        tail.age = std::max(record.front->age - behind, 0.0f);
        // On a path of 500 with a trail length of 200, a trail is dropped once its front has
        // passed 700.
        if (tail.age > length) {
            // Its ends and their routines serve the next shots.
            ParticleList::Recycle(record.front);
            ParticleList::Recycle(record.tail);
            continue;
        }
        // No time passes here; the step brings position and pathIndex up to the age just set.
        tail.Step(0);
        // One quad for each sample passed between tail and front, and one to close the strip:
        // indices 8 and 12 give 5.
        quads += static_cast<size_t>(std::max(record.front->pathIndex - tail.pathIndex, 0)) + 1;
        if (&trails[kept] != &record)
            trails[kept] = std::move(record);
        ++kept;
    }
    trails.resize(kept);
    if (!mech)
        return;
    ReserveWithRoom(1, quads);
}

void QMI_ShootingLine::ReserveWithRoom(size_t set, size_t quads)
{
    const unsigned needed = static_cast<unsigned>(std::min<size_t>(quads, MostParticles()));
    // The counts wander with every launch: room for half as many again spares a new buffer at each new high.
    if (const QuadBatchMesh* mesh = mech->Set(set); mesh && mesh->indices.triangleCount < 2 * needed)
        mech->ReserveSet(set, needed + needed / 2, SetVertices::RewrittenWhole);
    // Comes back to the count needed now. For 100 quads where the mesh has 90, the call above
    // makes room for 150 and this one asks for 100; a set with no mesh yet gets this call alone.
    mech->ReserveSet(set, needed, SetVertices::RewrittenWhole);
}

void QMI_ShootingLine::WriteTrails()
{
    if (!mech || mech->SetCount() < 2 || !work_)
        return;
    const QMI_ParticleSystemMech::VertexLock vertices = mech->LockSet(1, mech->QuadCount(1));
    if (vertices.empty())
        return;

    const float length = PathLength();
    DX_V::PCT* out = vertices.data();
    DX_V::PCT* const end = out + vertices.size();
    const int lastSample = static_cast<int>(trailSamples.size()) - 1;
    const TrailLook look = Look();
    workWave_->frequency = waveFrequency.result;
    // The work particle's wave and side offset, worked out here for the samples between a tail and its front
    // as its routines would: a factor of 1 times the wave, then along the normal of the sample.
    const float frequency = workWave_->frequency, swing = workWave_->amplitude, base = workWave_->base;
    const float amplitude = static_cast<float>(waveAmplitude.value);
    for (size_t i = 0; i < trails.size(); ++i) {
        // The set may hold fewer quads than the trails need, as its count is capped at
        // MostParticles.
        if (out == end)
            break;
        PrefetchTrails(trails, i);
        const TrailRecord& record = trails[i];
        const ParticleBody& front = *record.front;
        const ParticleBody& tail = *record.tail;
        StripPoint points[2];
        StripPoint* previous = &points[0];
        StripPoint* current = &points[1];
        *previous = MakeTrailPoint(tail, record, look);
        D3DCOLOR before = look.Colour(*previous);
        // Does its work for the tail's point: that has no earlier segment, so its direction waits
        // for the next point, be it a sample or the end of the trail.
        const auto giveSides = [&](const StripPoint& next) {
            if (previous->sidesDone != 0)
                return;
            previous->direction = Normalised(next.position - previous->position);
            previous->PlaceSides(look.WidthAt(look.Along(front.age, tail.age)) * 0.5f);
        };
        // The waves of the samples between the tail and the front first, two at a time, which keeps the
        // series off the chain of each quad.
        const int inner = static_cast<int>(
            std::min<ptrdiff_t>(std::max(front.pathIndex - tail.pathIndex, 0), (end - out) / 4));
        // inner is no more than the quads left, so the loop below cannot write past the end. The
        // buffers grow and are kept for later trails.
        if (waveAngles_.size() < static_cast<size_t>(inner)) {
            waveAngles_.resize(inner);
            waveSines_.resize(inner);
            waveCosines_.resize(inner);
        }
        for (int k = 0; k < inner; ++k)
            waveAngles_[k] = SampleDistance(tail.pathIndex + 1 + k) * frequency + record.phase;
        SinCosEach(waveAngles_.data(), static_cast<size_t>(inner), waveSines_.data(), waveCosines_.data());
        for (int k = 0; k < inner; ++k, out += 4) {
            const int index = tail.pathIndex + 1 + k;
            const float age = SampleDistance(index);
            // With a cosine of 0.5, a swing of 1, a base of 0, a path offset of -0.4 and an
            // amplitude of 30, the offset is -6; on a sample heading along +x that moves the point
            // by +6 in y.
            const float offset = (waveCosines_[k] * swing + base) * tail.pathOffset * amplitude;
            if (lastSample >= 1) {
                const PathSample& sample = trailSamples[std::clamp(index, 0, lastSample)];
                current->position = {sample.position.x + sample.direction.y * offset,
                                     sample.position.y - sample.direction.x * offset, 0};
            } else {
                current->position = {0, 0, 0};
            }
            const float u = look.Along(front.age, age);
            current->a = look.AlphaAt(u) / 255;
            current->v = look.VAt(age);
            giveSides(*current);
            D3DCOLOR now = look.Colour(*current);
            if (!TurnAlongSegment(*previous, look.WidthAt(u), *current)) {
                // A segment of no length repeats the previous point.
                *current = *previous;
                now = before;
            }
            WriteStripQuad(out, *previous, before, *current, now);
            std::swap(previous, current);
            before = now;
        }
        if (out == end)
            break;

        const ParticleBody* last = &front;
        // The front runs on beyond the path while its trail runs out, so the work particle stands
        // in at the path's end. With a path of 500, a trail length of 200 and the front at 600,
        // that end lies at 0.5 of the envelopes. Reset comes first, before the trail's own offset
        // and index go in.
        if (front.age >= length) {
            ParticleBody& c = *work_;
            c.Reset({0, 0, 0});
            c.pathOffset = tail.pathOffset;
            workWave_->phase = record.phase;
            c.pathIndex = lastSample;
            c.age = length;
            c.Step(0);
            last = &c;
        }
        *current = MakeTrailPoint(*last, record, look);
        giveSides(*current);
        // No segment follows, so the last point takes the direction of the one before it.
        current->direction = previous->direction;
        current->PlaceSides(look.WidthAt(look.Along(front.age, last->age)) * 0.5f);
        WriteStripQuad(out, *previous, before, *current, look.Colour(*current));
        out += 4;
    }
    // Anything the walk did not reach draws nothing.
    std::fill(out, end, DX_V::PCT{});
}

void QMI_ShootingLine::Render(LW_ABRender& renderer, int* waiting)
{
    if (!mech)
        return;
    // The trails go first, so the heads are drawn over them.
    trail.DrawStrips(*mech, 1, renderer, waiting);
    if (showHeads.value == 0)
        return;
    if (renderData.glowMode.value == 2 && renderData.CanGlow())
        renderer.TakeBackground(waiting);
    renderData.DrawSet(*mech, 0, renderer);
}
