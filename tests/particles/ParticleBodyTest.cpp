/*
 * Drives single particles, lists of them and the sweep for overlapping pairs, with scripted
 * routines that note their calls and releases in a log. Steps and resets come first, then the
 * lists: how the dead leave, and how bodies, routines and storage are used again. The sweep is
 * checked by small cases worked out by hand and by random crowds, whose pairs must match a plain
 * sweep written out here. For the sweep, particles carry their id in the z of their position, so
 * order and pairs can be read back after sorting.
 */
#include "particles/ParticleBody.h"
#include "particles/ParticleRoutines.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using testing::ElementsAre;

/// Does what the test says and notes each call in a shared log.
class Scripted : public InnerParticleRoutine {
public:
    // The log is held by reference and written once more by the destructor, so it has to outlive
    // every holder of the routine. The tests declare it before their particles, which makes it go
    // last.
    Scripted(std::vector<std::string>& log, std::string name,
             std::function<bool(ParticleBody&)> act = nullptr)
        : log_(log), name_(std::move(name)), act_(std::move(act))
    {
    }
    ~Scripted() override { log_.push_back("~" + name_); }

    bool Apply(float, ParticleBody& particle) override
    {
        log_.push_back(name_);
        return act_ ? act_(particle) : true;
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
    std::function<bool(ParticleBody&)> act_;
};

TEST(ParticleBody, NumbersItsFloatsFromTheAge)
{
    ParticleBody particle({0, 0, 0});
    EXPECT_EQ(particle.FloatAt(0), &particle.age);
    EXPECT_EQ(particle.FloatAt(3), &particle.spin);
    EXPECT_EQ(particle.FloatAt(6), &particle.pathOffset);
    EXPECT_EQ(particle.FloatAt(7), &particle.attributes[0]);
    EXPECT_EQ(particle.FloatAt(13), &particle.attributes[6]);
    // Attribute 6 is number 7 + 6 = 13, the last one; 14 and -1 fall outside and give null rather
    // than an address beyond the floats.
    EXPECT_EQ(particle.FloatAt(14), nullptr);
    EXPECT_EQ(particle.FloatAt(-1), nullptr);
}

TEST(ParticleBody, ResetKeepsRoutinesAndPathOffset)
{
    std::vector<std::string> log;
    ParticleBody particle({1, 2, 3});
    particle.AddRoutine(std::make_unique<Scripted>(log, "a"));
    particle.pathOffset = 0.25f;
    particle.velocity = {5, 0, 0};
    particle.sizeSeed = 0.5f;
    particle.attributes[3] = 9;
    particle.uvScale = {2, 2};
    particle.Reset({4, 5, 6});
    EXPECT_EQ(particle.position, D3DXVECTOR3(4, 5, 6));
    EXPECT_EQ(particle.velocity, D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(std::tuple(particle.sizeSeed, particle.alphaSeed, particle.attributes[3]),
              std::tuple(1.f, 1.f, 1.f));
    EXPECT_EQ(particle.uvScale, D3DXVECTOR2(1, 1));
    EXPECT_EQ(particle.pathOffset, 0.25f);
    EXPECT_EQ(particle.routines.size(), 1u);
    EXPECT_TRUE(particle.orientation == D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
}

TEST(ParticleBody, StepRunsTheLifeRoutineThenTheOthersAfterAFreshStart)
{
    std::vector<std::string> log;
    ParticleBody particle({0, 0, 0});
    particle.SetLifeRoutine(std::make_unique<Scripted>(log, "life"));
    // The act leaves a factor of 3 and a force of (1, 1, 1) behind. The second step hands it 1 and
    // 0 again, so the fresh start happens in the step itself, before the act is called.
    particle.AddRoutine(std::make_unique<Scripted>(log, "a", [](ParticleBody& p) {
        EXPECT_EQ(p.attributes[2], 1); // every step starts the factors afresh
        EXPECT_EQ(p.force, D3DXVECTOR3(0, 0, 0));
        p.attributes[2] = 3;
        p.force = {1, 1, 1};
        p.velocity = {3, 4, 0};
        return true;
    }));
    particle.AddRoutine(std::make_unique<Scripted>(log, "b"));
    EXPECT_TRUE(particle.Step(0.1f));
    EXPECT_TRUE(particle.Step(0.1f));
    EXPECT_THAT(log, ElementsAre("life", "a", "b", "life", "a", "b"));
    // The velocity (3, 4, 0) has length 5, which gives the direction (0.6, 0.8, 0). The normal is
    // that direction turned by a quarter, (-y, x), hence (-0.8, 0.6).
    EXPECT_EQ(particle.direction, D3DXVECTOR3(0.6f, 0.8f, 0));
    EXPECT_EQ(std::pair(particle.normal.x, particle.normal.y), std::pair(-0.8f, 0.6f));
}

TEST(ParticleBody, AFailingLifeRoutineChangesNothingMore)
{
    std::vector<std::string> log;
    ParticleBody particle({0, 0, 0});
    particle.attributes[1] = 5;
    particle.force = {2, 0, 0};
    particle.SetLifeRoutine(std::make_unique<Scripted>(log, "life", [](ParticleBody&) { return false; }));
    particle.AddRoutine(std::make_unique<Scripted>(log, "a"));
    EXPECT_FALSE(particle.Step(0.1f));
    EXPECT_THAT(log, ElementsAre("life"));
    EXPECT_EQ(particle.attributes[1], 5);
    EXPECT_EQ(particle.force, D3DXVECTOR3(2, 0, 0));
    EXPECT_EQ(particle.direction, D3DXVECTOR3(0, 0, 0));
}

TEST(ParticleBody, AFailingRoutineStopsTheRestButDirectionIsStillUpdated)
{
    std::vector<std::string> log;
    ParticleBody particle({0, 0, 0});
    particle.AddRoutine(std::make_unique<Scripted>(log, "a", [](ParticleBody&) { return false; }));
    particle.AddRoutine(std::make_unique<Scripted>(log, "b"));
    // The false of the first routine becomes the result of the step and keeps b from running, but
    // the heading is worked out before the step returns. A failing life routine, in contrast,
    // returns before that.
    EXPECT_FALSE(particle.Step(0.1f));
    EXPECT_THAT(log, ElementsAre("a"));
    // Zero velocity points down.
    EXPECT_EQ(particle.direction, D3DXVECTOR3(0, 1, 0));
    EXPECT_EQ(particle.normal, D3DXVECTOR3(-1, 0, 0));
}

TEST(ParticleBody, WithoutRoutinesItLivesForever)
{
    ParticleBody particle({0, 0, 0});
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(particle.Step(0.2f));
}

TEST(ParticleBody, ReleasesRoutinesInOrderThenItsLife)
{
    std::vector<std::string> log;
    // Held by the test too, so the end of the particle gives up one of two references and the
    // routine lives on; its own release reaches the log after the check below.
    RoutineRef shared = std::make_unique<Scripted>(log, "shared");
    {
        ParticleBody particle({0, 0, 0});
        particle.SetLifeRoutine(std::make_unique<Scripted>(log, "life"));
        particle.AddRoutine(std::make_unique<Scripted>(log, "a"));
        particle.AddRoutine(shared);
        particle.AddRoutine(std::make_unique<Scripted>(log, "b"));
    }
    EXPECT_THAT(log, ElementsAre("~a", "~b", "~life"));
}

TEST(ParticleBody, SettingTheSameLifeHolderKeepsIt)
{
    std::vector<std::string> log;
    ParticleBody particle({0, 0, 0});
    RoutineRef life = std::make_unique<Scripted>(log, "life");
    particle.SetLifeRoutine(life);
    // The argument is the particle's own member. A setter that emptied the member before taking
    // the new value could drop the routine it is about to store.
    particle.SetLifeRoutine(particle.lifeRoutine);
    EXPECT_EQ(particle.lifeRoutine.Get(), life.Get());
    particle.SetLifeRoutine(std::make_unique<Scripted>(log, "next"));
    EXPECT_TRUE(log.empty()) << "the first is still held here";
    life.Reset();
    EXPECT_THAT(log, ElementsAre("~life"));
}

TEST(ParticleList, AdvanceDropsTheDeadAndKeepsTheOrder)
{
    ParticleList list;
    list.Advance(0.1f);
    // Each life doubles as the x of its particle, so the survivors can be told by position. After
    // 0.1 the life of 0.05 is over and 1, 0.15 and 2 remain in that order; after 0.2 the 0.15 is
    // gone too.
    for (float life : {0.05f, 1.0f, 0.15f, 2.0f}) {
        ParticleRef& added = list.AddParticle({life, 0, 0});
        added->SetLifeRoutine(std::make_unique<IPR_ConstantAge>(life));
    }
    list.Advance(0.1f);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->position.x, 1.0f);
    EXPECT_EQ(list[1]->position.x, 0.15f);
    list.Advance(0.1f);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->position.x, 2.0f);
    for (int i = 0; i < 20; ++i)
        list.Advance(0.1f);
    EXPECT_TRUE(list.empty());
}

TEST(ParticleList, AParticleInTwoListsSurvivesRemovalFromOne)
{
    ParticleList system, emitted;
    ParticleRef& added = emitted.AddParticle({0, 0, 0});
    added->SetLifeRoutine(std::make_unique<IPR_ConstantAge>(0.15f));
    // Both lists now refer to one body. Advancing one list ages it for the other as well, so
    // stepping both lists would make the particle age twice as fast.
    system.PushBack(emitted[0]);
    emitted.Advance(0.1f);
    emitted.Advance(0.1f);
    ASSERT_TRUE(emitted.empty());
    ASSERT_EQ(system.size(), 1u);
    EXPECT_FLOAT_EQ(system[0]->age, 0.2f);
}

TEST(ParticleList, ADeadParticleIsReusedAsNewAfterReleasingItsRoutines)
{
    std::vector<std::string> log;
    ParticleList list;
    ParticleRef& dying = list.AddParticle({1, 2, 3});
    dying->SetLifeRoutine(std::make_unique<IPR_ConstantAge>(0.05f));
    dying->AddRoutine(std::make_unique<Scripted>(log, "a"));
    dying->AddRoutine(RoutinePool<IPR_Harmonic>::Make(1, 0.5f, 2.0f, 3.0f, 4.0f));
    dying->AddRoutine(std::make_unique<Scripted>(log, "b"));
    dying->reserved[1] = 7;
    dying->pathOffset = 8;
    dying->particleFlags = 9;
    // Plain addresses, since a counted reference would keep the body and the routine from becoming
    // spare. Later they are compared, not followed.
    const ParticleBody* body = dying.Get();
    const InnerParticleRoutine* harmonic = dying->routines[1].Get();
    list.Advance(0.1f);
    ASSERT_TRUE(list.empty());
    EXPECT_THAT(log, ElementsAre("~a", "~b")) << "released in order when it died";

    const ParticleBody fresh({4, 5, 6});
    const ParticleBody& reused = *list.AddParticle({4, 5, 6});
    ASSERT_EQ(&reused, body) << "the spare body";
    EXPECT_TRUE(reused.routines.empty());
    EXPECT_FALSE(reused.lifeRoutine);
    for (int i = 0; i < ParticleBody::kFloatCount; ++i)
        EXPECT_EQ(*const_cast<ParticleBody&>(reused).FloatAt(i), *const_cast<ParticleBody&>(fresh).FloatAt(i))
            << i;
    EXPECT_EQ(reused.position, fresh.position);
    EXPECT_EQ(reused.particleFlags, 0);

    // Every argument differs from those of the first Make, so a value left over in the spare
    // routine, such as an amplitude of 4 instead of 0.125, would be seen.
    const RoutineRef again = RoutinePool<IPR_Harmonic>::Make(2, 0.25f, 1.0f, 0.5f, 0.125f);
    ASSERT_EQ(again.Get(), harmonic) << "the spare routine";
    const auto& h = static_cast<const IPR_Harmonic&>(*again);
    EXPECT_EQ(h.index, 2);
    EXPECT_EQ(h.phase, 0.25f);
    EXPECT_EQ(h.base, 1.0f);
    EXPECT_EQ(h.frequency, 0.5f);
    EXPECT_EQ(h.amplitude, 0.125f);
}

TEST(ParticleList, AParticleHeldElsewhereIsNotReused)
{
    ParticleList list;
    ParticleRef& dying = list.AddParticle({0, 0, 0});
    dying->SetLifeRoutine(std::make_unique<IPR_ConstantAge>(0.05f));
    const ParticleRef kept = dying;
    list.Advance(0.1f);
    ASSERT_TRUE(list.empty());
    EXPECT_NE(list.AddParticle({0, 0, 0}).Get(), kept.Get());
    EXPECT_TRUE(kept->lifeRoutine) << "its holder still sees it whole";
}

TEST(ParticleList, AnEndedListLendsItsStorageToTheNextThatReserves)
{
    const ParticleRef* storage = nullptr;
    ParticleRef kept;
    {
        ParticleList emitted;
        // Eight places are more than the next list asks for, so the storage left behind is large
        // enough to serve its request for four.
        emitted.Reserve(8);
        kept = emitted.AddParticle({1, 2, 3});
        storage = &emitted[0];
    }
    EXPECT_TRUE(kept) << "the particles of an ended list are its holders' still";
    ParticleList next;
    next.Reserve(4);
    next.AddParticle({0, 0, 0});
    EXPECT_EQ(&next[0], storage);
    EXPECT_EQ(next.size(), 1u);
}

TEST(ParticleList, ARoutineOfADerivedKindIsNotReusedAsItsBase)
{
    // A kind that keeps its base's Recycle.
    struct LongerAge : IPR_ConstantAge {
        // With -1 stored and 1 taken off, the lifetime reads -2, so the first step ends the
        // particle.
        LongerAge() : IPR_ConstantAge(-1.0f) {}
        float GetLifetime() override { return lifetime - 1; }
    };
    ParticleList list;
    ParticleRef& dying = list.AddParticle({0, 0, 0});
    dying->SetLifeRoutine(std::make_unique<LongerAge>());
    list.Advance(0.1f);
    ASSERT_TRUE(list.empty());
    // Taken as a spare, the routine would keep its own kind under the base's values.
    const RoutineRef age = RoutinePool<IPR_ConstantAge>::Make(2.0f);
    // The pool must hand out exactly the kind asked for. A reused LongerAge would answer 2 - 1 = 1
    // for the lifetime below.
    EXPECT_EQ(typeid(*age), typeid(IPR_ConstantAge));
    EXPECT_EQ(age->AsAge()->GetLifetime(), 2.0f);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

/// Notes every pair it is given; answers false for the pairs the test names.
struct PairLog : RoutineAction {
    bool Run(ParticleBody& particle, LW_SafePtr<ParticleBody>& other) override
    {
        // The ids travel as floats in z. Whole numbers up to 16777216 are exact there, so the
        // casts lose nothing for the ids used here, at most 99999.
        const auto pair =
            std::pair(static_cast<int>(particle.position.z), static_cast<int>(other->position.z));
        pairs.push_back(pair);
        // True lets the row of the first particle go on, false ends it. With no stops the answer
        // is true throughout.
        return std::find(stops.begin(), stops.end(), pair) == stops.end();
    }
    std::vector<std::pair<int, int>> pairs;
    std::vector<std::pair<int, int>> stops;
};

// One small list worked out by hand. The half side of a particle's square is sizeSeed * r / 2, so
// a seed of 1 with r = 10 reaches 5 to each side.
struct OverlapCase {
    const char* name;
    std::vector<D3DXVECTOR4> particles; // x, y, id (as z), sizeSeed
    float r;
    std::vector<std::pair<int, int>> stops;
    std::vector<int> order;
    std::vector<std::pair<int, int>> pairs;
};

void PrintTo(const OverlapCase& given, std::ostream* out)
{
    *out << given.name;
}

class OverlapSweep : public testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapSweep, PairsWhatOverlapsInTopEdgeOrder)
{
    const OverlapCase& given = GetParam();
    ParticleList list;
    for (const auto& p : given.particles)
        list.AddParticle({p.x, p.y, p.z})->sizeSeed = p.w;
    PairLog log;
    log.stops = given.stops;
    list.ForEachOverlappingPair(given.r, log);
    std::vector<int> order;
    for (const auto& particle : list)
        order.push_back(static_cast<int>(particle->position.z));
    EXPECT_EQ(order, given.order);
    EXPECT_EQ(log.pairs, given.pairs);
}

/// Ends a row at every pair whose ids sum to a multiple of five, which leaves rows of all lengths.
struct EveryFifthStops : PairLog {
    bool Run(ParticleBody& particle, LW_SafePtr<ParticleBody>& other) override
    {
        // Called for its log; its answer is dropped, as the rule below decides. Ids 2 and 3 sum to
        // 5 and end the row, 2 and 4 let it go on. SweptPairs holds the same rule, and the two
        // have to change together.
        PairLog::Run(particle, other);
        return (static_cast<int>(particle.position.z) + static_cast<int>(other->position.z)) % 5 != 0;
    }
};

struct Crowd {
    const char* name;
    int count;
    float width, height, r, smallest, largest;
    /// Added to every coordinate.
    float offset;
    /// One more particle, far away; none when its id is 0.
    D3DXVECTOR4 stray;
};

/// Sorted stably by top edge.
std::vector<D3DXVECTOR4> ByTopEdge(std::vector<D3DXVECTOR4> particles, float r)
{
    const float half = r * 0.5f;
    // Particles with equal tops must keep the order of the list, because the pairs are compared in
    // order. No top may be NaN, which would break the strict ordering the sort needs.
    std::stable_sort(particles.begin(), particles.end(), [half](const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
        return a.y - a.w * half < b.y - b.w * half;
    });
    return particles;
}

/// The pairs as the plain sweep finds them: sorted stably by top edge, every later particle until a top
/// passes the row's bottom.
std::vector<std::pair<int, int>> SweptPairs(const std::vector<D3DXVECTOR4>& given, float r)
{
    const float half = r * 0.5f;
    const std::vector<D3DXVECTOR4> particles = ByTopEdge(given, r);
    std::vector<std::pair<int, int>> pairs;
    for (size_t i = 0; i < particles.size(); ++i) {
        const D3DXVECTOR4& a = particles[i];
        const float reachA = a.w * half;
        for (size_t j = i + 1; j < particles.size(); ++j) {
            const D3DXVECTOR4& b = particles[j];
            const float reachB = b.w * half;
            // Tops are sorted, so no later particle can reach this row either, and an equal edge
            // still counts as touching. A particle with a seed below zero has its bottom above its
            // top, so its own row ends at once, though it may still be the second of a pair.
            if (b.y - reachB > a.y + reachA)
                break;
            if (b.x - reachB > a.x + reachA || a.x - reachA > b.x + reachB)
                continue;
            pairs.emplace_back(static_cast<int>(a.z), static_cast<int>(b.z));
            if ((pairs.back().first + pairs.back().second) % 5 == 0)
                break;
        }
    }
    return pairs;
}

TEST(ParticleList, PairsACrowdAsTheSweepDoesInTheSameOrder)
{
    for (const Crowd& crowd : {
             Crowd{"a crowded pane", 3000, 800, 600, 5.4f, 0.3f, 2.5f, 0, {}},
             Crowd{"sizes below zero", 1500, 400, 300, 6, -1.0f, 2.0f, 0, {}},
             Crowd{"one stray far off", 1500, 400, 300, 6, 0.5f, 1.5f, 0, {1e7f, -1e7f, 99999, 1}},
             Crowd{"no size", 2000, 40, 30, 6, 0, 0, 0, {}},
             Crowd{"far from the origin", 1500, 400, 300, 6, 0.5f, 1.5f, 3e5f, {}},
             Crowd{"coordinates too large for cells", 500, 400, 300, 6, 0.5f, 1.5f, 1e9f, {}},
             Crowd{"an infinite size",
                   500,
                   400,
                   300,
                   6,
                   0.5f,
                   1.5f,
                   0,
                   {10, 10, 99999, std::numeric_limits<float>::infinity()}},
         }) {
        std::srand(7);
        const auto fraction = [] { return static_cast<float>(std::rand()) / RAND_MAX; };
        std::vector<D3DXVECTOR4> particles;
        for (int id = 1; id <= crowd.count; ++id) {
            // Whole pixels often, so that edges touch and tops tie.
            const float x = std::floor(fraction() * crowd.width * 4) / 4 + crowd.offset;
            // Positions are multiples of 0.25 before the offset. Floats near 3e5 are 1/32 apart
            // and keep these quarters; near 1e9 they are 64 apart, so many particles fall on the
            // same coordinates.
            const float y = std::floor(fraction() * crowd.height * 4) / 4 + crowd.offset;
            particles.push_back({x, y, static_cast<float>(id),
                                 crowd.smallest + (crowd.largest - crowd.smallest) * fraction()});
        }
        if (crowd.stray.z != 0)
            particles.insert(particles.begin() + crowd.count / 2, crowd.stray);
        ParticleList list;
        for (const auto& p : particles)
            list.AddParticle({p.x, p.y, p.z})->sizeSeed = p.w;
        EveryFifthStops log;
        list.ForEachOverlappingPair(crowd.r, log);
        const auto expected = SweptPairs(particles, crowd.r);
        EXPECT_GT(expected.size(), 10u) << crowd.name;
        EXPECT_EQ(log.pairs, expected) << crowd.name;
        std::vector<int> order, expectedOrder;
        for (const auto& particle : list)
            order.push_back(static_cast<int>(particle->position.z));
        for (const auto& p : ByTopEdge(particles, crowd.r))
            expectedOrder.push_back(static_cast<int>(p.z));
        EXPECT_EQ(order, expectedOrder) << crowd.name;
    }
}

TEST(ParticleList, TopsOfZeroKeepTheirOrderWhateverTheirSign)
{
    // A long list, whose tops of -0 and +0 compare equal.
    ParticleList list;
    std::vector<int> ids;
    for (int id = 1; id <= 600; ++id) {
        // Every third top is -0. It compares equal to +0, so a stable sort leaves the ids alone;
        // ordering by the bits of the float would move 3, 6, 9 and so on out of their places.
        const float y = id % 3 == 0 ? -0.0f : 0.0f;
        list.AddParticle({static_cast<float>(id) * 20, y, static_cast<float>(id)})->sizeSeed = 0;
        ids.push_back(id);
    }
    PairLog log;
    list.ForEachOverlappingPair(10, log);
    std::vector<int> order;
    for (const auto& particle : list)
        order.push_back(static_cast<int>(particle->position.z));
    EXPECT_EQ(order, ids);
    EXPECT_TRUE(log.pairs.empty());
}

/// Answers as the rain's merge does: a first particle holding flag 1 or 2 ends its row and a later one
/// holding either is passed over, both without effect; any other pair gives the first flag 1 and ends its
/// row.
struct FlagMerge : RoutineAction {
    bool Run(ParticleBody& particle, LW_SafePtr<ParticleBody>& other) override
    {
        // Mask 3 takes in flags 1 and 2, while 4 alone counts as free. If the first is settled the
        // answer is false; if just the later one is, the row goes on to look for a free one.
        if (particle.particleFlags & 3 || other->particleFlags & 3) {
            ++settled;
            return !(particle.particleFlags & 3);
        }
        merged.emplace_back(static_cast<int>(particle.position.z), static_cast<int>(other->position.z));
        particle.particleFlags |= 1;
        return false;
    }
    int settled = 0;
    std::vector<std::pair<int, int>> merged;
};

TEST(ParticleList, PairsSettledByFlagsGoAsTheActionWouldAnswerThem)
{
    for (const bool withNaN : {false, true}) {
        std::srand(11);
        const auto fraction = [] { return static_cast<float>(std::rand()) / RAND_MAX; };
        // Two lists with equal contents but bodies of their own, since the action sets flags and
        // the first sweep would otherwise change what the second one sees.
        ParticleList plain, settled;
        for (int id = 1; id <= 2000; ++id) {
            const D3DXVECTOR3 at(std::floor(fraction() * 1200) / 4, std::floor(fraction() * 800) / 4,
                                 static_cast<float>(id));
            const float size = 0.5f + fraction();
            // Flag 4 is one that settles nothing.
            const int flags = std::rand() % 8;
            for (ParticleList* list : {&plain, &settled}) {
                ParticleRef& particle = list->AddParticle(at);
                particle->sizeSeed = size;
                particle->particleFlags = flags;
            }
        }
        // A NaN leaves the cells to the sweep.
        if (withNaN)
            for (ParticleList* list : {&plain, &settled})
                list->AddParticle({kNaN, 10, 99999});
        FlagMerge asked, skipped;
        plain.ForEachOverlappingPair(6, asked);
        // The masks agree with the test of flags 1 and 2 in the action; a mask holding another
        // flag, such as 4, could leave out pairs that would merge.
        settled.ForEachOverlappingPair(6, skipped, {3, 3});
        EXPECT_GT(asked.settled, 1000) << withNaN;
        // With the NaN in the list settled pairs may still reach the action, so their count is not
        // checked then; the merges must agree in both cases.
        if (!withNaN) {
            EXPECT_EQ(skipped.settled, 0);
        }
        EXPECT_GT(asked.merged.size(), 50u) << withNaN;
        EXPECT_EQ(skipped.merged, asked.merged) << withNaN;
    }
}

// With r = 10 and a seed of 1 each square reaches 5 from its centre. In RowStops the first bottom
// is 5: id 3 with its top at 5 touches it and pairs, while id 2 at 5.5 ends the row. In
// StableByTopEdge the tops are 5, -5 and 5, so 2 moves ahead while 1 and 3 keep their order. A
// comparison with NaN is false and rules nothing out, so in the last case ids 1 and 3 pair with
// all the others.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapSweep,
    testing::Values(
        // Equal tops keep their order; squares of half side 5.
        OverlapCase{
            "StableByTopEdge", {{0, 10, 1, 1}, {100, 0, 2, 1}, {200, 10, 3, 1}}, 10, {}, {2, 1, 3}, {}},
        // Edges that touch count: right of 1 is 5, left of 2 is 5.
        OverlapCase{
            "TouchingPairs", {{0, 0, 1, 1}, {10, 0, 2, 1}, {21, 0, 3, 1}}, 10, {}, {1, 2, 3}, {{1, 2}}},
        // Once a later top passes A's bottom, nothing further pairs with A.
        OverlapCase{
            "RowStops", {{0, 0, 1, 1}, {0, 10.5f, 2, 1}, {0, 10, 3, 1}}, 10, {}, {1, 3, 2}, {{1, 3}, {3, 2}}},
        // False from the action ends that row only.
        OverlapCase{"FalseEndsTheRow",
                    {{0, 0, 1, 1}, {1, 1, 2, 1}, {2, 2, 3, 1}},
                    10,
                    {{1, 2}},
                    {1, 2, 3},
                    {{1, 2}, {2, 3}}},
        // With no size only coincident centres pair.
        OverlapCase{
            "SizeSeedZero", {{5, 5, 1, 0}, {5, 5, 2, 0}, {5.01f, 5, 3, 0}}, 10, {}, {1, 2, 3}, {{1, 2}}},
        OverlapCase{"NaNPositionsAreSafe",
                    {{0, kNaN, 1, 1}, {0, 0, 2, 1}, {kNaN, 1, 3, 1}, {0, -1, 4, 1}},
                    10,
                    {},
                    {1, 4, 2, 3},
                    {{1, 4}, {1, 2}, {1, 3}, {4, 2}, {4, 3}, {2, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
