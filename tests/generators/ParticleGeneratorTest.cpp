/*
 * Pins down particle generators from two sides: the record they are loaded from and saved to, and
 * the way elapsed time becomes particles. The record tests build bytes by hand, load a
 * TestGenerator from them and compare its fields, or save it again and compare the bytes. The
 * emission tests call EmitFromOrigins with absolute times, so rate.last, the time up to which
 * emission is settled, carries over from one call to the next. The remaining tests drive an
 * LW_ParticlesObj through Update, or inspect simple flags and clones.
 */
#include "generators/Aurora.h"
#include "generators/Bling.h"
#include "generators/FallingStars.h"
#include "generators/Processes.h"
#include "tests/generators/GeneratorModel.h"
#include "tests/support/Bytes.h"
#include "tests/support/TestGenerator.h"
#include "tests/support/TestObject.h"

namespace {

using testing::ElementsAre;

// Lays out a version 3 record: the origin count, three floats for each origin, then life, rate,
// size, speed and the emitting switch. The count is passed apart from the positions so that a test
// can make the two disagree.
Bytes Version3(std::initializer_list<int64_t> origins, std::initializer_list<float> positions)
{
    return Bytes()
        .Head("LW_ParticleGenerator", 3)
        .Int(origins)
        .Float(positions)
        .Int({500, 10, 7, 40, 1})
        .DefaultObjectBase();
}

std::vector<float> Xs(const GeneratorParticleList& list)
{
    std::vector<float> xs;
    for (const GeneratorParticle& particle : list)
        xs.push_back(particle.position.x);
    return xs;
}

TEST(ParticleGeneratorRecord, NewestVersionReadsAndWritesItsFields)
{
    const Bytes bytes = Version3({2}, {1, 2, 3, 4, 5, 6});
    const auto generator = Loaded<TestGenerator>(bytes);
    EXPECT_THAT(Xs(generator->origins), ElementsAre(1, 4));
    EXPECT_EQ(generator->origins[1].position, D3DXVECTOR3(4, 5, 6));
    // The record holds no previous position or processes for an origin, so loading leaves them at
    // zero and empty.
    EXPECT_EQ(generator->origins[1].previousPosition, D3DXVECTOR3(0, 0, 0));
    EXPECT_TRUE(generator->origins[1].processes.empty());
    EXPECT_EQ(generator->life.result, 500);
    EXPECT_EQ(generator->rate.result, 10);
    EXPECT_EQ(generator->size.result, 7);
    EXPECT_EQ(generator->speed.result, 40);
    EXPECT_EQ(generator->emitting.value, 1);
    EXPECT_EQ(generator->clock.result, 1.0f);
    EXPECT_EQ(generator->GetKind(), ObjectKind::Generic);
    EXPECT_EQ(Saved(*generator), bytes);
    EXPECT_EQ(Saved(*generator->Clone()), bytes);
}

TEST(ParticleGeneratorRecord, OlderVersionsTakeTheirDefaults)
{
    // Version 2 ends after the origins and version 1 has no origins either, so the five settings
    // come from defaults in both.
    const auto second = Loaded<TestGenerator>(
        Bytes().Head("LW_ParticleGenerator", 2).Int({1}).Float({8, 9, 0}).DefaultObjectBase());
    EXPECT_THAT(Xs(second->origins), ElementsAre(8));
    const auto first = Loaded<TestGenerator>(Bytes().Head("LW_ParticleGenerator", 1).DefaultObjectBase());
    EXPECT_TRUE(first->origins.empty());
    for (const TestGenerator* old : {second.get(), first.get()}) {
        EXPECT_EQ(old->life.result, 20);
        EXPECT_EQ(old->rate.result, 30);
        EXPECT_EQ(old->size.result, 0);
        EXPECT_EQ(old->speed.result, 0);
        EXPECT_EQ(old->emitting.value, 0);
    }
}

TEST(ParticleGeneratorRecord, ANegativeOriginCountIsNoneAndACutRecordFails)
{
    EXPECT_TRUE(Loaded<TestGenerator>(Version3({-5}, {}))->origins.empty());
    EXPECT_TRUE(Loaded<TestGenerator>(Version3({0}, {}))->origins.empty());

    const Bytes whole = Version3({2}, {1, 2, 3, 4, 5, 6});
    // The count promises 2147483647 origins but the data holds one, so loading has to fail with a
    // DocumentError.
    const Bytes tooMany = Bytes().Head("LW_ParticleGenerator", 3).Int({0x7FFFFFFF}).Float({1, 2, 3});
    // Cut among the origins, among the settings and at the very end.
    for (const ByteSpan bytes : {ByteSpan(tooMany), ByteSpan(whole).first(60), ByteSpan(whole).first(80),
                                 ByteSpan(whole).first(whole.size() - 1)}) {
        const GuardedBytes guarded(bytes);
        EXPECT_THROW(Loaded<TestGenerator>(guarded), DocumentError) << bytes.size() << " bytes";
    }
}

/// One origin at the top left, emitting.
struct Emitting : testing::Test {
    Emitting()
    {
        generator.emitting.value = 1;
        generator.life.SetValue(5);
        generator.origins.Add();
    }

    TestGenerator generator;
};

TEST_F(Emitting, DropsTheRemainderOfEveryEmission)
{
    generator.rate.SetValue(10);
    // At 10 a second, 0.05 s is worth half a particle: nothing is emitted and rate.last stays put,
    // so this time still counts in the next call.
    generator.EmitFromOrigins(0.05f);
    EXPECT_EQ(generator.particles.size(), 0u);
    EXPECT_EQ(generator.rate.last, 0);
    // 0.15 s since time 0 is worth 1.5 particles: one is emitted, and moving rate.last to 0.15
    // discards the other half.
    generator.EmitFromOrigins(0.15f);
    EXPECT_EQ(generator.particles.size(), 1u);
    EXPECT_EQ(generator.rate.last, 0.15f);

    generator.particles.Clear();
    generator.rate.SetValue(15);
    generator.rate.last = 0;
    // Each frame of 0.1 s at 15 a second is worth 1.5 particles and yields one, so ten frames give
    // 10 and not 15.
    for (int frame = 1; frame <= 10; ++frame)
        generator.EmitFromOrigins(static_cast<float>(frame) / 10);
    EXPECT_EQ(generator.particles.size(), 10u);
}

TEST_F(Emitting, SpreadsParticlesAlongTheOriginsPath)
{
    generator.rate.SetValue(30);
    generator.origins[0].position = {40, 0, 0};
    // Three particles are due, and they divide the way from 0 to 40 into four equal parts, so
    // neither end gets one: 40 * 1/4, 40 * 2/4 and 40 * 3/4.
    generator.EmitFromOrigins(0.1f);
    EXPECT_THAT(Xs(generator.particles), ElementsAre(10, 20, 30));
    EXPECT_EQ(generator.origins[0].previousPosition, D3DXVECTOR3(40, 0, 0));
}

TEST_F(Emitting, WhenSwitchedOffOrRunBackwardsOnlyTheClockMoves)
{
    generator.rate.SetValue(10);
    generator.emitting.value = 0;
    generator.origins[0].position = {40, 0, 0};
    // While emission is off the time is still consumed, so switching it on later brings no burst
    // for the idle second.
    generator.EmitFromOrigins(1.0f);
    EXPECT_EQ(generator.rate.last, 1.0f);
    EXPECT_EQ(generator.origins[0].previousPosition, D3DXVECTOR3(0, 0, 0));

    generator.emitting.value = 1;
    // Time runs back from 1.0 to 0.5: rate.last follows without emitting, and the next 0.05 s is
    // again half a particle, too little to move it.
    generator.EmitFromOrigins(0.5f);
    EXPECT_EQ(generator.rate.last, 0.5f);
    EXPECT_TRUE(generator.particles.empty());
    generator.EmitFromOrigins(0.55f);
    EXPECT_TRUE(generator.particles.empty());
    EXPECT_EQ(generator.rate.last, 0.5f);
}

TEST_F(Emitting, AnAbsurdRateFillsTheListAndNoMore)
{
    generator.origins.Add({100, 0, 0});
    generator.rate.SetValue(UINT_MAX);
    generator.EmitFromOrigins(1e6f);
    EXPECT_EQ(generator.particles.size(), GeneratorParticleList::kMostParticles);
    EXPECT_EQ(generator.rate.last, 1e6f);
    // The list is already full, yet rate.last has to advance, or each later call would face a
    // longer span.
    generator.EmitFromOrigins(2e6f);
    EXPECT_EQ(generator.particles.size(), GeneratorParticleList::kMostParticles);
    EXPECT_EQ(generator.rate.last, 2e6f);
}

TEST_F(Emitting, TheDefaultSetUpFadesAndFliesOffAsTheModelSays)
{
    generator.rate.SetValue(30);
    generator.speed.SetValue(100);
    generator.origins[0].Alpha() = 0.6f;
    // The model below starts from the same seed and replays the random draws, so emission has to
    // take them in the model's order.
    std::srand(1);
    generator.EmitFromOrigins(0.1f);
    ASSERT_EQ(generator.particles.size(), 3u);

    model::Lcg rand(1);
    for (const GeneratorParticle& particle : generator.particles) {
        EXPECT_EQ(particle.Alpha(), 0.6f);
        ASSERT_EQ(particle.processes.size(), 3u);
        const auto& age = dynamic_cast<const PAgeConst&>(particle.processes[0]);
        EXPECT_EQ(age.maxAge, 5);
        const auto& fade = dynamic_cast<const PFade&>(particle.processes[1]);
        EXPECT_EQ(std::tie(fade.channel, fade.fromAge, fade.toAge, fade.amount),
                  std::make_tuple(int{ChannelAlpha}, 0.0f, 5.0f, -1.0f));
        const auto& kinetic = dynamic_cast<const PKinetic&>(particle.processes[2]);
        const model::Vec expected = model::DefaultStartVelocity(rand, 100);
        EXPECT_NEAR(kinetic.velocity.x, expected.x, 1e-4f);
        EXPECT_NEAR(kinetic.velocity.y, expected.y, 1e-4f);
        EXPECT_NEAR(kinetic.velocity.z, expected.z, 1e-4f);
        EXPECT_EQ(kinetic.acceleration, D3DXVECTOR3(0, 0, 0));
    }
    EXPECT_EQ(std::rand(), rand.Next()) << "the draws went out of step";
}

TEST(ParticleGenerator, NoGeneratorIsASimpleObject)
{
    const TestGenerator base;
    const LW_Bling bling;
    const LW_Aurora aurora;
    const LW_FallingStars stars;
    EXPECT_THAT((std::vector{base.IsSimple(), bling.IsSimple(), aurora.IsSimple(), stars.IsSimple()}),
                testing::Each(false));
    EXPECT_TRUE(TestObject().IsSimple()) << "the object base is simple";
}

TEST(ParticleGenerator, UpdateStepsItsClockThenBothLists)
{
    LW_ParticlesObj object(std::make_unique<TestGenerator>());
    LW_ParticleGenerator& generator = object.Generator();
    generator.origins.Add()->processes.Add<PKinetic>(D3DXVECTOR3{10, 0, 0}, D3DXVECTOR3{0, 0, 0});
    generator.particles.Add()->processes.Add<PAgeConst>(0.35f);

    // The step is cut to 0.2 s although 0.25 s passed, so the origin moves 0.2 * 10 = 2.
    object.Update(0.25f);
    EXPECT_FLOAT_EQ(generator.origins[0].position.x, 0.2f * 10);
    EXPECT_FLOAT_EQ(generator.particles[0].Age(), 0.2f);
    // A backward jump steps nothing.
    object.Update(0.1f);
    EXPECT_FLOAT_EQ(generator.clock.dt, 0);
    generator.clock.SetValue(100);
    // Just 0.1 s passed since the last update, yet with the clock set to 100 the step reaches the
    // same 0.2 limit. The total is now 0.2 + 0 + 0.2 = 0.4, past the particle's maximum age of
    // 0.35, so it is removed.
    object.Update(0.2f);
    EXPECT_FLOAT_EQ(generator.clock.dt, 0.2f);
    EXPECT_FLOAT_EQ(generator.clock.total, 0.4f);
    EXPECT_TRUE(generator.particles.empty());
}

TEST(ParticleGenerator, ACloneCarriesTheRunningState)
{
    TestGenerator generator;
    generator.rate.SetValue(12);
    generator.rate.last = 3;
    generator.clock.Step(0.1f);
    generator.particles.Add({5, 0, 0})->processes.Add<PSpin>(1.0f);
    const auto clone = generator.Clone();
    // Clearing the source after cloning shows that the clone holds particles of its own.
    generator.particles.Clear();
    EXPECT_EQ(clone->rate.result, 12);
    EXPECT_EQ(clone->rate.last, 3);
    EXPECT_EQ(clone->clock.last, 0.1f);
    EXPECT_THAT(Xs(clone->particles), ElementsAre(5));
    EXPECT_EQ(clone->particles[0].processes.size(), 1u);
}

} // namespace
