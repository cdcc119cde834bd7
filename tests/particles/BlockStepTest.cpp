#include "particles/BlockStep.h"
#include "particles/ParticleRoutines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <random>

namespace {

/// Reads the particle before it in its set: only stepping particles in turn gives what it expects.
class ReadsItsNeighbour : public InnerParticleRoutine {
public:
    explicit ReadsItsNeighbour(const ParticleBody& neighbour) : neighbour_(neighbour) {}
    bool Apply(float, ParticleBody& particle) override
    {
        particle.attributes[3] *= neighbour_.position.x + neighbour_.attributes[1];
        return true;
    }

private:
    const ParticleBody& neighbour_;
};

/// A set of particles with a mix of every kind of routine a block step meets, built alike every time.
struct Set {
    std::vector<ParticleRef> bodies;
    ParticleList list;
    // Held by several particles, as systems share theirs.
    RoutineRef kinematic = std::make_unique<IPR_Kinematic>();
    RoutineRef air = std::make_unique<IPR_AirResist>(0.3f);
    RoutineRef age = std::make_unique<IPR_ConstantAge>(1.0f);
};

std::unique_ptr<Set> Build()
{
    auto set = std::make_unique<Set>();
    std::mt19937 draw(53);
    std::uniform_real_distribution<float> unit(0, 1);
    std::srand(7); // the noise draws its seed
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < 61; ++i) {
        ParticleRef body = MakeSafePtr<ParticleBody>(D3DXVECTOR3(unit(draw) * 800, unit(draw) * 600, 0));
        ParticleBody& p = *body;
        p.velocity = {unit(draw) * 200 - 100, unit(draw) * 200 - 100, i % 9 == 0 ? 0.0f : unit(draw)};
        if (i % 13 == 5)
            p.velocity = {0, 0, 0}; // still: heading up
        p.acceleration = {0, 50, 0};
        p.age = unit(draw) * 1.05f; // some pass the shared lifetime of 1 this step
        if (i == 28 || i == 29 || i == 42 || i == 43 || i == 50)
            p.age = 0.05f; // alive while the special cases below meet
        if (i % 4 != 3)
            p.SetLifeRoutine(i % 5 == 0 ? MakeSafePtr<IPR_ConstantAge>(0.5f + unit(draw)) : set->age);
        const float phase = i == 17 ? kNaN : i == 18 ? 3e9f : unit(draw) * 100;
        p.AddRoutine(RoutinePool<IPR_Harmonic>::Make(1, phase, 0.5f, 1 + unit(draw) * 20, 0.4f));
        if (i % 3 == 0)
            p.AddRoutine(RoutinePool<IPR_Harmonic>::Make(i % 7 == 0 ? 9 : 2, unit(draw) * 6, 0.9f, 3.0f, 0.1f));
        if (i % 2 == 0)
            p.AddRoutine(set->air);
        p.AddRoutine(set->kinematic);
        if (i % 6 == 1) // a routine that stops the rest
            p.AddRoutine(MakeSafePtr<IPR_ConstantAge>(0.6f));
        p.AddRoutine(RoutinePool<IPR_IncrementM>::Make(2, 1.0f, 0.25f, 0.2f, 0.9f));
        if (i % 5 == 2)
            p.AddRoutine(RoutinePool<IPR_Increment>::Make(0, 0.0f, 0.5f, 0.1f));
        if (i % 3 == 1) // two or three noises a block, paired
            p.AddRoutine(RoutinePool<IPR_Perlin>::Make(5, 0.5f, 0.3f, 1.0f + unit(draw) * 6, p));
        if (i % 11 == 10) // more than a particle keeps inside
            for (int k = 0; k < 5; ++k)
                p.AddRoutine(RoutinePool<IPR_Harmonic>::Make(k, unit(draw), 1.0f, 2.0f, 0.5f));
        if (i == 29) { // a neighbour reader, before the neighbour has moved in a round of first routines
            p.AddRoutine(std::make_unique<ReadsItsNeighbour>(*set->bodies.back()));
            std::swap(p.routines[0], p.routines.back());
        }
        if (i == 43) { // one changing routine held by two particles, at other places in their lists
            RoutineRef both = RoutinePool<IPR_Increment>::Make(3, 0.0f, 5.0f, 2.0f);
            set->bodies.back()->AddRoutine(both);
            p.routines.push_back(both);
            std::swap(p.routines[0], p.routines.back());
        }
        set->bodies.push_back(body);
        set->list.PushBack(body);
        if (i == 50) // twice in one list
            set->list.PushBack(body);
    }
    return set;
}

std::vector<uint32_t> Bits(const ParticleBody& p)
{
    std::vector<float> floats(&p.orientation.m[0][0], &p.orientation.m[0][0] + 16);
    for (const D3DXVECTOR3* v : {&p.position, &p.velocity, &p.acceleration, &p.force, &p.direction, &p.normal})
        floats.insert(floats.end(), {v->x, v->y, v->z});
    floats.insert(floats.end(), &p.age, &p.age + ParticleBody::kFloatCount);
    std::vector<uint32_t> bits(floats.size());
    std::memcpy(bits.data(), floats.data(), floats.size() * sizeof(float));
    return bits;
}

TEST(BlockStep, AdvanceGivesBitForBitWhatStepsInTurnGive)
{
    const std::unique_ptr<Set> together = Build();
    const std::unique_ptr<Set> inTurn = Build();
    constexpr float dt = 1.0f / 60;
    for (int frame = 0; frame < 40; ++frame) {
        std::map<const ParticleBody*, size_t> number;
        for (size_t i = 0; i < together->bodies.size(); ++i)
            number[together->bodies[i].Get()] = i;

        together->list.Advance(dt);
        std::vector<size_t> survivors;
        for (const ParticleRef& p : together->list)
            survivors.push_back(number[p.Get()]);

        std::vector<size_t> expected;
        ParticleList kept;
        for (ParticleRef& p : inTurn->list)
            if (p->Step(dt)) {
                kept.PushBack(p);
                const auto at = std::find_if(inTurn->bodies.begin(), inTurn->bodies.end(),
                                             [&p](const ParticleRef& body) { return body.Get() == p.Get(); });
                expected.push_back(static_cast<size_t>(at - inTurn->bodies.begin()));
            }
        inTurn->list = kept;

        ASSERT_EQ(survivors, expected) << "frame " << frame;
        for (size_t i = 0; i < together->bodies.size(); ++i)
            ASSERT_EQ(Bits(*together->bodies[i]), Bits(*inTurn->bodies[i]))
                << "particle " << i << ", frame " << frame;
    }
    EXPECT_LT(together->list.size(), together->bodies.size() / 2); // most lived their lives out
}

} // namespace
