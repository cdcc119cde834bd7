/*
 * Checks a single particle and the list that holds it: stepping, removal, copying and the reuse of
 * storage. Each particle is marked by its x position, so Xs shows at once who is left and in what
 * order. Most tests set lifetimes with PAgeConst and then pass a time large enough to end a chosen
 * few. The list works as a ring that takes up freed records again, so order and stale contents are
 * tested after it has come round.
 */
#include "generators/GeneratorParticle.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

std::vector<float> Xs(const GeneratorParticleList& list)
{
    std::vector<float> xs;
    for (const GeneratorParticle& particle : list)
        xs.push_back(particle.position.x);
    return xs;
}

// Changing the position leaves previousPosition alone until SavePosition is called.
TEST(GeneratorParticle, StartsWithItsDefaultsAndSavesItsPosition)
{
    GeneratorParticle particle({3, 4, 0});
    EXPECT_THAT(particle.channels, ElementsAre(0, 1, 1, 0, 0, 1, 1, 1, 1, 1));
    EXPECT_EQ(particle.previousPosition, D3DXVECTOR3(3, 4, 0));
    particle.position = {5, 6, 0};
    particle.SavePosition();
    EXPECT_EQ(particle.previousPosition, D3DXVECTOR3(5, 6, 0));
    particle.processes.Add<PSpin>(1.0f);
    particle.ClearProcesses();
    EXPECT_TRUE(particle.processes.empty());
    // With no processes left nothing can end the particle, and the removed spin no longer turns
    // it.
    EXPECT_TRUE(particle.Step(1));
    EXPECT_EQ(particle.Angle(), 0);
}

// The dead include two neighbours at the end, 4 and 5, as well as one between survivors.
TEST(GeneratorParticle, AListStepRemovesTheDeadAndKeepsTheOrder)
{
    GeneratorParticleList list;
    for (float x : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f})
        list.Add({x, 0, 0})->processes.Add<PAgeConst>(x == 2 || x == 4 || x == 5 ? 0.5f : 2.0f);
    StepParticleList(list, 1.0f);
    EXPECT_THAT(Xs(list), ElementsAre(1, 3));
    list.Remove(0);
    EXPECT_THAT(Xs(list), ElementsAre(3));
    // An index past the end is ignored.
    list.Remove(5);
    EXPECT_EQ(list.size(), 1u);
}

TEST(GeneratorParticle, AListKeepsItsOrderAsItsRecordsComeRound)
{
    GeneratorParticleList list;
    for (float x : {1.0f, 2.0f, 3.0f, 4.0f})
        list.Add({x, 0, 0})->processes.Add<PAgeConst>(x);
    // 1 and 2 end here, and their records are free for the particles added next.
    StepParticleList(list, 2.5f);
    EXPECT_THAT(Xs(list), ElementsAre(3, 4));
    for (float x : {5.0f, 6.0f, 7.0f})
        list.Add({x, 0, 0})->processes.Add<PAgeConst>(x);
    EXPECT_THAT(Xs(list), ElementsAre(3, 4, 5, 6, 7));
    // 3 has now reached an age of 3.5 and ends, while 4, just as old, stays.
    StepParticleList(list, 1.0f);
    EXPECT_THAT(Xs(list), ElementsAre(4, 5, 6, 7));
    // The source lies in the same list, so the copy must hold even if adding makes the list grow.
    EXPECT_TRUE(list.AddCopy(list[0]));
    EXPECT_THAT(Xs(list), ElementsAre(4, 5, 6, 7, 4));
    // The copy ends as well, which shows that it took its process along.
    StepParticleList(list, 10.0f);
    EXPECT_TRUE(list.empty());
}

// Unlike StepParticleList, StepParticles leaves the ended in the list and only reports them to the
// callback.
TEST(GeneratorParticle, AStepThatKeepsEveryParticleHandsOverTheEndedInOrderAsTheRingComesRound)
{
    GeneratorParticleList list;
    for (float x : {1.0f, 2.0f, 3.0f, 4.0f})
        list.Add({x, 0, 0})->processes.Add<PAgeConst>(x == 4 ? 1.5f : 2.5f);
    // All four are 1 s old after this. 4 ends in the next step at 2, over its 1.5, and 6 at 1,
    // over its 0.5.
    StepParticleList(list, 1.0f);
    list.Remove(0);
    list.Remove(0);
    // 5 and 6 take the first records again, after 3 and 4.
    for (float x : {5.0f, 6.0f})
        list.Add({x, 0, 0})->processes.Add<PAgeConst>(x == 6 ? 0.5f : 2.5f);
    struct Seen {
        std::vector<float> ended;
        std::vector<float> agesThen;
        const GeneratorParticleList* list;
    } seen{{}, {}, &list};
    StepParticles(
        list, 1.0f,
        [](GeneratorParticle& particle, const void* context) {
            // The cast is allowed because `seen` itself is not const.
            auto& record = *static_cast<Seen*>(const_cast<void*>(context));
            record.ended.push_back(particle.position.x);
            // Those after it are not yet stepped.
            for (const GeneratorParticle& other : *record.list)
                record.agesThen.push_back(other.Age());
        },
        &seen);
    EXPECT_THAT(Xs(list), ElementsAre(3, 4, 5, 6));
    EXPECT_THAT(seen.ended, ElementsAre(4, 6));
    // Two snapshots of 3, 4, 5, 6. When 4 ends, 5 and 6 are still at 0; when 6 ends, all have been
    // stepped.
    EXPECT_THAT(seen.agesThen, ElementsAre(2, 2, 0, 0, 2, 2, 1, 1));
}

TEST(GeneratorParticle, ACopiedListClonesEveryProcess)
{
    GeneratorParticleList list;
    list.Add({1, 0, 0})->processes.Add<PKinetic>(D3DXVECTOR3{1, 0, 0}, D3DXVECTOR3{0, 0, 0});
    const GeneratorParticleList copy = list;
    StepParticleList(list, 1.0f);
    EXPECT_THAT(Xs(list), ElementsAre(2));
    EXPECT_THAT(Xs(copy), ElementsAre(1));
    ASSERT_EQ(copy[0].processes.size(), 1u);
    // A shared process would let one list change the motion of the other.
    EXPECT_NE(&copy[0].processes[0], &list[0].processes[0]);
}

TEST(GeneratorParticle, RemovedParticlesLendTheirRecordsAndProcessesToNewOnes)
{
    GeneratorParticleList list;
    GeneratorParticle* first = list.Add({1, 0, 0});
    first->Alpha() = 0.3f;
    first->processes.Add<PAgeConst>(0.5f);
    first->processes.Add<PSpin>(1.0f);
    // The processes lie in place, so where the first one lies is known once the list has grown.
    const PProcess* age = &first->processes[0];
    StepParticleList(list, 1.0f);
    ASSERT_TRUE(list.empty());

    // The record comes back with its old storage but none of its old values: alpha is 1 again, not
    // 0.3.
    GeneratorParticle* again = list.Add({7, 0, 0});
    EXPECT_EQ(again->Alpha(), 1.0f);
    EXPECT_EQ(again->previousPosition.x, 7);
    EXPECT_TRUE(again->processes.empty());
    // The spare of the same kind is used again at the same address, with the new age limit in
    // place of 0.5.
    PAgeConst& reused = again->processes.Add<PAgeConst>(3.0f);
    EXPECT_EQ(&reused, age);
    EXPECT_EQ(reused.maxAge, 3.0f);
    // A spare of another kind is replaced.
    EXPECT_EQ(again->processes.Add<PLifeConst>(1.0f).rate, 1.0f);
    EXPECT_EQ(again->processes.size(), 2u);
    EXPECT_TRUE(again->Step(0.5f));
    // 0.5 and not 1.5: the age of the former particle is gone too.
    EXPECT_EQ(again->Age(), 0.5f);
}

TEST(GeneratorParticle, RecordsMadeAsTheListGrowsHaveRoomForTheNewestParticlesProcesses)
{
    GeneratorParticleList list;
    const auto addProcesses = [](GeneratorParticle& particle) {
        // The address is taken before the other two are added. If they made the storage grow, the
        // first process would move and the comparison below would fail.
        const PProcess* first = &particle.processes.Add<PAgeConst>(1.0f);
        particle.processes.Add<PSpin>(1.0f);
        particle.processes.Add<PLifeConst>(1.0f);
        return first;
    };
    // Eight particles with three processes each show the list how much room a new record needs.
    for (int i = 0; i < 8; ++i)
        addProcesses(*list.Add());
    // The records of the ninth and tenth are made together, each with room for three: the first process
    // stays where it was put.
    for (int i = 0; i < 2; ++i) {
        GeneratorParticle& particle = *list.Add({static_cast<float>(i), 0, 0});
        const PProcess* first = addProcesses(particle);
        EXPECT_EQ(&particle.processes[0], first) << i;
    }
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[9].position.x, 1);
}

// At the limit Add returns null and AddCopy false, and the list stays as it was. Code that may
// come near the limit has to test the pointer before using it.
TEST(GeneratorParticle, AListStopsGrowingAtItsLimit)
{
    GeneratorParticleList list;
    for (size_t i = 0; i < GeneratorParticleList::kMostParticles; ++i)
        ASSERT_NE(list.Add(), nullptr);
    EXPECT_EQ(list.Room(), 0u);
    EXPECT_EQ(list.Add(), nullptr);
    EXPECT_FALSE(list.AddCopy(list[0]));
    EXPECT_EQ(list.size(), GeneratorParticleList::kMostParticles);
}

} // namespace
