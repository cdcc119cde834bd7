#include "particles/ShootingLine.h"

#include "core/document/DocumentError.h"
#include "core/math/Scalar.h"
#include "core/math/Vector.h"
#include "core/render/Renderer.h"
#include "particles/ParticleSystemMech.h"

#include <cmath>
#include <limits>

QMI_ShootingLine::QMI_ShootingLine() = default;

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
    if (version == 1) {
        // The first records kept the two blocks the other way round.
        const ParticleRenderData saved(trail.block);
        trail.block.Assign(renderData);
        renderData.Assign(saved);
    }
}

void QMI_Tears::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, kVersion);
    QMI_ShootingLine::WriteRecord(archive);
}

int QMI_ShootingLine::NeedsBackground() const
{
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
    head.pathOffset = RandomFraction() * 2 - 1;
    renderData.InitParticle(head, RoutinePool<IPR_ConstPath>::Make(path, speed));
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
    record.front->SetLifeRoutine(
        RoutinePool<IPR_ConstDistance>::Make(std::numeric_limits<float>::infinity(), speed));
    for (ParticleBody* end : {record.front.Get(), record.tail.Get()}) {
        AddWave(*end, phase);
        end->AddRoutine(RoutinePool<IPR_PathPoint>::Make(walker, waveAmplitude));
    }
    return record;
}

float QMI_ShootingLine::TrailAlpha(const ParticleBody& particle, const TrailRecord& record) const
{
    const float length = static_cast<float>(trailLength.value);
    const float u = length != 0 ? 1 - (record.front->age - particle.age) / length : 1;
    return static_cast<float>(trail.block.colour.Alpha()) * EnvelopeFactor(trail.block.alphaEnvelope, u);
}

float QMI_ShootingLine::TrailWidthAt(const TrailRecord& record, float age) const
{
    const float length = static_cast<float>(trailLength.value);
    const float u = length != 0 ? 1 - (record.front->age - age) / length : 1;
    return static_cast<float>(trailWidth.width.value) * EnvelopeFactor(trailWidth.envelope, u);
}

StripPoint QMI_ShootingLine::MakeTrailPoint(const ParticleBody& particle, const TrailRecord& record) const
{
    StripPoint point;
    point.position = particle.position;
    point.direction = Normalised(particle.velocity);
    const D3DXVECTOR3 rgb = ColourOf(trail.block.colour.color.value);
    point.r = rgb.x, point.g = rgb.y, point.b = rgb.z;
    point.a = TrailAlpha(particle, record) / 255;
    const float texLength = static_cast<float>(trailWidth.width.value) * trail.Aspect();
    point.v = texLength > 0 ? particle.age / texLength : 0;
    return point;
}

float QMI_ShootingLine::SampleDistance(int index) const
{
    const int last = static_cast<int>(trailSamples.size()) - 1;
    index = std::min(index, last);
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
    for (TrailRecord& record : trails) {
        record.front->Step(dt);
        ParticleBody& tail = *record.tail;
        tail.age = std::max(record.front->age - behind, 0.0f);
        if (tail.age > length) {
            // Its ends and their routines serve the next shots.
            ParticleList::Recycle(record.front);
            ParticleList::Recycle(record.tail);
            continue;
        }
        tail.Step(0);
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
        mech->ReserveSet(set, needed + needed / 2);
    mech->ReserveSet(set, needed);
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
    ParticleBody& c = *work_;
    workWave_->frequency = waveFrequency.result;
    const auto giveSides = [&](StripPoint& point, const StripPoint& next, const TrailRecord& record) {
        if (point.sidesDone != 0)
            return;
        point.direction = Normalised(next.position - point.position);
        point.PlaceSides(TrailWidthAt(record, record.tail->age) * 0.5f);
    };
    for (const TrailRecord& record : trails) {
        if (out == end)
            break;
        const ParticleBody& front = *record.front;
        const ParticleBody& tail = *record.tail;
        c.Reset({0, 0, 0});
        c.pathIndex = tail.pathIndex + 1;
        c.pathOffset = tail.pathOffset;
        workWave_->phase = record.phase;
        StripPoint previous = MakeTrailPoint(tail, record);
        for (; c.pathIndex <= front.pathIndex && out != end; ++c.pathIndex, out += 4) {
            c.age = SampleDistance(c.pathIndex);
            c.Step(0);
            StripPoint current = MakeTrailPoint(c, record);
            giveSides(previous, current, record);
            WriteStripQuadSegmentDirection(out, previous, TrailWidthAt(record, c.age), current);
            previous = current;
        }
        if (out == end)
            break;

        const ParticleBody* last = &front;
        if (front.age >= length) {
            c.pathIndex = lastSample;
            c.age = length;
            c.Step(0);
            last = &c;
        }
        StripPoint current = MakeTrailPoint(*last, record);
        giveSides(previous, current, record);
        current.direction = previous.direction;
        WriteStripQuadOwnDirection(out, previous, TrailWidthAt(record, last->age), current);
        out += 4;
    }
    // Anything the walk did not reach draws nothing.
    std::fill(out, end, DX_V::PCT{});
}

void QMI_ShootingLine::Render(LW_ABRender& renderer, int* waiting)
{
    if (!mech)
        return;
    trail.DrawStrips(*mech, 1, renderer, waiting);
    if (showHeads.value == 0)
        return;
    if (renderData.glowMode.value == 2 && renderData.CanGlow())
        renderer.TakeBackground(waiting);
    renderData.DrawSet(*mech, 0, renderer);
}
