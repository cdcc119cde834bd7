/*
 * Keeps a set of moving origins that are born at a timed rate, run their processes each step and
 * go when their life runs out. Update turns the time into a step through originClock, and
 * AdvanceOrigins first ages the live origins, then spawns new ones. Origins that go wait in
 * spareOrigins_, from which TakeOrigin serves later births. Turns are gathered across origins and
 * made four at a time, so PendingTurns holds pointers that must stay valid until its last Flush.
 */
#include "generators/OriginGenerator.h"

#include "core/math/SinCos.h"
#include "core/math/SinCosFour.h"

#include <cmath>

void ParticleOrigin::Move(float dt, const std::array<float, 2>&)
{
    // Position takes the old velocity, so it must come before the velocity changes: from 0 at
    // velocity 10 and acceleration 4, a dt of 0.5 gives 5 + 0.5 = 5.5, then velocity 12.
    position = position + velocity * dt + acceleration * dt * dt * 0.5f;
    velocity += acceleration * dt;
}

void ParticleOrigin::Grow(float dt, const std::array<float, 2>& p)
{
    size += p[0] * dt;
}

void ParticleOrigin::RaiseAlphaAbove(float dt, const std::array<float, 2>& p)
{
    // Life counts down, so this acts early, until the remaining life reaches p[1]; LowerAlphaBelow
    // acts once life falls below its own threshold.
    if (life > p[1])
        alpha += p[0] * dt;
}

void ParticleOrigin::LowerAlphaBelow(float dt, const std::array<float, 2>& p)
{
    if (p[1] > life)
        alpha -= p[0] * dt;
}

void ParticleOrigin::Turn(float dt, const std::array<float, 2>& p)
{
    const auto [sine, cosine] = SinCos(TurnAngle(dt, p));
    TurnAxes(sine, cosine);
}

void ParticleOrigin::TurnAxes(float sine, float cosine)
{
    // As a rotation matrix about z turns row vectors, without the matrix.
    const auto turn = [sine, cosine](D3DXVECTOR3& v) {
        v = {v.x * cosine - v.y * sine, v.x * sine + v.y * cosine, v.z};
    };
    turn(xAxis);
    turn(yAxis);
}

namespace {

// Turns held back to be made four at a time, in the order they came. A turn reads and writes only the axes,
// which no other operation touches, so it may be made at any point of its origin's step.
class PendingTurns {
public:
    void Add(ParticleOrigin& origin, float angle)
    {
        origins_[count_] = &origin;
        angles_[count_] = angle;
        if (++count_ == 4)
            Flush();
    }

    void Flush()
    {
        __m128 sines, cosines;
        if (count_ == 4 && SinCosFour(_mm_loadu_ps(angles_), sines, cosines)) {
            float sine[4], cosine[4];
            _mm_storeu_ps(sine, sines);
            _mm_storeu_ps(cosine, cosines);
            for (int j = 0; j < 4; ++j)
                origins_[j]->TurnAxes(sine[j], cosine[j]);
        } else {
            // A group short of four, or one that SinCosFour turns down, goes one by one.
            for (int j = 0; j < count_; ++j) {
                const auto [sine, cosine] = SinCos(angles_[j]);
                origins_[j]->TurnAxes(sine, cosine);
            }
        }
        count_ = 0;
    }

private:
    ParticleOrigin* origins_[4];
    float angles_[4];
    int count_ = 0;
};

} // namespace

LW_ParticleOriginGenerator::LW_ParticleOriginGenerator() = default;

// Each origin is copied, so the two generators share none; the spares stay behind.
LW_ParticleOriginGenerator::LW_ParticleOriginGenerator(const LW_ParticleOriginGenerator& other)
    : LW_StaticGenerator(other), originLife(other.originLife), originRate(other.originRate),
      originExtra(other.originExtra), direction(other.direction), originClock(other.originClock),
      spawnAccumulator(other.spawnAccumulator)
{
    liveOrigins.reserve(other.liveOrigins.size());
    for (const auto& origin : other.liveOrigins)
        liveOrigins.push_back(std::make_unique<ParticleOrigin>(*origin));
}

void LW_ParticleOriginGenerator::ReadRecord(IOF_Archive& archive, int version)
{
    originLife.Read(archive);
    archive->ReadUInt(originRate.value);
    archive->ReadUInt(originExtra.value);
    archive->ReadUInt(direction.value);
    direction.UpdateVectors();
    // Records below version 2 hold no spread; reading one would shift every later field.
    if (version >= 2)
        archive->ReadUInt(direction.spread.value);
    originClock.Read(archive);
    LW_StaticGenerator::ReadRecord(archive, archive.ReadHead());
}

void LW_ParticleOriginGenerator::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 2);
    originLife.Write(archive);
    archive->WriteUInt(originRate.value);
    archive->WriteUInt(originExtra.value);
    archive->WriteUInt(direction.value);
    archive->WriteUInt(direction.spread.value);
    originClock.Write(archive);
    LW_StaticGenerator::Save(archive);
}

void LW_ParticleOriginGenerator::Update(float time, LW_ParticlesObj&)
{
    originClock.Step(time);
    AdvanceOrigins(originClock.dt);
}

std::unique_ptr<ParticleOrigin> LW_ParticleOriginGenerator::TakeOrigin()
{
    if (spareOrigins_.empty())
        return std::make_unique<ParticleOrigin>();
    std::unique_ptr<ParticleOrigin> origin = std::move(spareOrigins_.back());
    spareOrigins_.pop_back();
    // Its process list keeps its room.
    std::vector<ParticleOrigin::Process> processes = std::move(origin->originProcesses);
    *origin = ParticleOrigin{};
    // The list was moved out before the reset, which would have replaced it.
    processes.clear();
    origin->originProcesses = std::move(processes);
    return origin;
}

std::unique_ptr<ParticleOrigin> LW_ParticleOriginGenerator::NewOrigin()
{
    std::unique_ptr<ParticleOrigin> origin = TakeOrigin();
    origin->life = originLife.result;
    origin->velocity = direction.RandomDirection() * 100.0f;
    origin->position = position.value;
    return origin;
}

void LW_ParticleOriginGenerator::StepOrigins(float dt)
{
    // The turns' sines and cosines are worked out four at a time; an origin that goes is still turned, as
    // it was before it went.
    PendingTurns turns;
    // Survivors close up in order: of A, B, C with B gone, A stays at 0, C moves to 1 and the
    // resize leaves two.
    size_t kept = 0;
    for (std::unique_ptr<ParticleOrigin>& origin : liveOrigins) {
        // Life falls first, so processes compare their thresholds with what remains after this
        // step.
        origin->life -= dt;
        for (const ParticleOrigin::Process& process : origin->originProcesses) {
            if (process.operation == &ParticleOrigin::Turn)
                turns.Add(*origin, ParticleOrigin::TurnAngle(dt, process.p));
            else
                (origin.get()->*process.operation)(dt, process.p);
        }
        if (origin->life < 0)
            spareOrigins_.push_back(std::move(origin));
        else
            liveOrigins[kept++] = std::move(origin);
    }
    // Makes the turns left over from the last group of four; origins already moved to the spares
    // are still alive there.
    turns.Flush();
    liveOrigins.resize(kept);
}

void LW_ParticleOriginGenerator::AdvanceOrigins(float dt)
{
    // Stepping first means newborn origins are not aged by this dt, and those just gone can be
    // reused for them.
    StepOrigins(dt);
    spawnAccumulator += dt;
    const auto interval = [this] {
        // A zero rate or visibility gives infinity, so nothing spawns.
        return 1.0f / (timing.Current().Visibility() * static_cast<float>(originRate.value));
    };
    // At rate 10 and visibility 1 the interval is 0.1, so 0.25 gathered gives two births and
    // leaves 0.05.
    while (interval() < spawnAccumulator) {
        if (liveOrigins.size() >= kMostOrigins) {
            // The backlog that finds no room is dropped.
            spawnAccumulator = std::fmod(spawnAccumulator, interval());
            break;
        }
        spawnAccumulator -= interval();
        liveOrigins.push_back(NewOrigin());
    }
}
