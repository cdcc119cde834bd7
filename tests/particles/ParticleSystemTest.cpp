/*
 * Checks a particle system controller in two ways: records built byte by byte and read back, then
 * simulation driven through the fields of a test system. The record tests pass hand-made bytes to
 * ReadBase and compare the decoded render data and system speed, and one of them also compares
 * written bytes. The simulation tests set values such as pending, lifetime or prewarm and then
 * call Advance, Update or Reset. Order matters there, since a step moves the particles already
 * listed before it adds new ones.
 */
#include "tests/support/Bytes.h"
#include "tests/support/TestParticleSystem.h"

#include <cmath>

namespace {

/// The oldest appearance block: images, effect, then the texture speed to the transparency.
Bytes OldestBlock()
{
    // The 16 is the size and the last 10 the transparency, which the version 5 test reads back.
    return Bytes().Int({1}).Link("p.png", 3).Link("p.fxo", 4).Int({100, 0, 0, 0, 16, 0xFF, 10});
}

/// The fields of versions 1 to 4, with the shape as the version stores it.
Bytes OldFields(int version, const Bytes& shape)
{
    Bytes bytes = Bytes().Int({1}).Link("p.png", 3).Raw(shape).Link("p.fxo", 4).Int({150, 24, 0x00FF00, 30});
    // Later versions append to this tail: version 3 ends after the next three integers, while
    // version 4 has those and the system speed.
    if (version >= 2)
        bytes.Int({1, 1, 0});
    if (version >= 4)
        bytes.Int({250});
    return bytes;
}

std::unique_ptr<TestParticleSystem> ReadBase(ByteSpan bytes)
{
    auto system = std::make_unique<TestParticleSystem>();
    ReadAll(bytes, [&](IOF_Archive& archive) { system->ReadBaseRecord(archive); });
    return system;
}

TEST(ParticleSystemRecord, VersionFiveCarriesALayoutTheNameAndTheBlock)
{
    // The system speed follows the appearance block, so 150 arrives only if the reader consumes
    // that block to its exact end.
    const auto system = ReadBase(Bytes()
                                     .Head("QMI_ParticleSystemCtrl", 5)
                                     .Int({1})
                                     .Text("Spark")
                                     .Raw(OldestBlock())
                                     .Int({150})
                                     .DefaultObjectBase());
    EXPECT_EQ(system->renderData.textureName.value, L"Spark");
    EXPECT_EQ(system->renderData.size.value, 16u);
    EXPECT_EQ(system->renderData.colour.transparency.value, 10u);
    EXPECT_EQ(system->systemSpeed.value, 150u);
}

// The shape is kept as raw bytes because its length differs: one index in versions 1 and 2, a
// count and that many indices from version 3.
struct ShapeCase {
    int version;
    Bytes shape;
    const wchar_t* name;
};

TEST(ParticleSystemRecord, OldVersionsNameTheirShape)
{
    // Indices start at 0, so 3 names the fourth shape, Sphere. In {2, 5, 1} the count is 2 and the
    // first index, 5, picks the name. The indices 6 and -1 and a count of 0 leave the name empty,
    // yet the rest of the record must still load.
    const ShapeCase cases[] = {
        {1, Bytes().Int({0}), L"Particle shape 1"},
        {1, Bytes().Int({1}), L"Particle shape 2"},
        {2, Bytes().Int({2}), L"Particle shape 3"},
        {2, Bytes().Int({3}), L"Sphere"},
        {3, Bytes().Int({1, 4}), L"Bubble"},
        {4, Bytes().Int({2, 5, 1}), L"Rain dreop"},
        {2, Bytes().Int({6}), L""},
        {1, Bytes().Int({-1}), L""},
        {3, Bytes().Int({0}), L""},
    };
    for (const ShapeCase& given : cases) {
        const auto system = ReadBase(Bytes()
                                         .Head("QMI_ParticleSystemCtrl", given.version)
                                         .Raw(OldFields(given.version, given.shape))
                                         .DefaultObjectBase());
        const ParticleRenderData& data = system->renderData;
        EXPECT_EQ(data.textureName.value, given.name) << given.version;
        ASSERT_EQ(data.imageSet.value.links.size(), 1u);
        EXPECT_EQ(data.effectLink.value.path, L"p.fxo");
        EXPECT_EQ(std::tuple(data.textureSpeed.value, data.size.value, data.colour.color.value,
                             data.colour.transparency.value),
                  std::tuple(150u, 24u, 0x00FF00ul, 30u));
        EXPECT_EQ(std::tuple(data.backward.value, data.mirrorV.value),
                  given.version >= 2 ? std::tuple(1, 1) : std::tuple(0, 0));
        // A field that the version does not store keeps its default, here a speed of 100.
        EXPECT_EQ(system->systemSpeed.value, given.version >= 4 ? 250u : 100u);
    }
}

TEST(ParticleSystemRecord, WritesVersionFiveAndRejectsUnknownVersions)
{
    const TestParticleSystem system;
    // The appearance bytes come from the system's own writer, so this test pins the fields around
    // that block and not its layout.
    const Bytes expected = Bytes()
                               .Head("QMI_ParticleSystemCtrl", 5)
                               .Int({10})
                               .Text("")
                               .Raw(Written([&](IOF_Archive& a) { system.renderData.WriteRecord(a); }))
                               .Int({100})
                               .DefaultObjectBase();
    EXPECT_EQ(Written([&](IOF_Archive& archive) { system.WriteRecord(archive); }), expected);
    EXPECT_EQ(ReadBase(expected)->systemSpeed.value, 100u);

    // Versions 1 to 5 are readable, so 0 and 6 lie just outside both ends. A whole record follows
    // the header, so the throw does not come from a lack of data.
    for (int version : {0, 6}) {
        TestParticleSystem other;
        const Bytes bytes = Bytes().Head("QMI_ParticleSystemCtrl", version).Raw(expected);
        ResourceBuffer buffer(bytes);
        IOF_Archive archive(buffer);
        EXPECT_THROW(other.ReadBaseRecord(archive), DocumentError) << version;
    }
}

TEST(ParticleSystem, NewParticlesGetASpreadFirstStep)
{
    TestParticleSystem system;
    system.lifetime = 10;
    system.pending = 3;
    // Three new particles divide the step of 0.3 s: each starts at its index times 0.3 / 3, which
    // gives 0, 0.1 and 0.2.
    system.Advance(0.3f);
    ASSERT_EQ(system.particles.size(), 3u);
    EXPECT_EQ(system.particles[0]->age, 0);
    EXPECT_FLOAT_EQ(system.particles[1]->age, 0.1f);
    EXPECT_FLOAT_EQ(system.particles[2]->age, 0.2f);
    system.Advance(0.3f);
    EXPECT_FLOAT_EQ(system.particles[2]->age, 0.5f) << "the list steps first";
}

TEST(ParticleSystem, UpdateStepsTheSystemClock)
{
    TestParticleSystem system;
    system.systemSpeed.SetValue(50);
    system.lifetime = 100;
    system.pending = 1;
    // A step of 0 adds the pending particle without ageing it, and Update(0) then gives the clock
    // its starting time.
    system.Advance(0);
    system.Update(0);
    EXPECT_EQ(system.particles[0]->age, 0);
    // Update takes a point in time and not a duration, so this is a gap of 10 s, cut to 0.2 s and
    // halved by the speed of 50.
    system.Update(10);
    EXPECT_FLOAT_EQ(system.particles[0]->age, 0.1f) << "0.2 s at most, times the speed";
    system.Update(5);
    EXPECT_FLOAT_EQ(system.particles[0]->age, 0.1f) << "time running backwards counts nothing";
}

TEST(ParticleSystem, PrewarmCoversItsTimeInTenthsAndStopsAtSixThousandSteps)
{
    EXPECT_EQ(QMI_ParticleSystemCtrl::PrewarmSteps(5), 50);
    EXPECT_EQ(QMI_ParticleSystemCtrl::PrewarmSteps(8), 80);
    EXPECT_EQ(QMI_ParticleSystemCtrl::PrewarmSteps(15), 150);
    // Half a step still counts as one, so a short positive time is not lost.
    EXPECT_EQ(QMI_ParticleSystemCtrl::PrewarmSteps(0.05), 1);
    // Infinity gives no steps at all, unlike a large finite time, which is cut to the cap.
    for (double none : {0.0, -1.0, HUGE_VAL, std::nan("")})
        EXPECT_EQ(QMI_ParticleSystemCtrl::PrewarmSteps(none), 0) << none;
    EXPECT_EQ(QMI_ParticleSystemCtrl::PrewarmSteps(1e6), 6000);

    TestParticleSystem system;
    system.prewarm = 5;
    system.Reset();
    EXPECT_EQ(system.emitCalls, 50);
    EXPECT_EQ(TestParticleSystem().GetPrewarmTime(), 0) << "the test system starts empty";
}

TEST(ParticleSystem, AContinuousResetAccumulatesAndAnyOtherEmpties)
{
    TestParticleSystem system;
    system.prewarm = 1;
    system.lifetime = 100;
    // A prewarm of 1 s runs ten steps of 0.1 s, so each continuous reset adds 10 particles, and
    // the lifetime of 100 s keeps the earlier ones alive.
    system.counter.rate.SetValue(50); // 10 a second
    system.Reset();
    EXPECT_EQ(system.particles.size(), 10u);
    system.Reset();
    EXPECT_EQ(system.particles.size(), 20u);
    // The prewarm time is still 1, yet a manual reset must leave nothing in the list.
    system.timing.SetValue(QMI_SmartTiming::Manual);
    system.Reset();
    EXPECT_TRUE(system.particles.empty());
}

TEST(ParticleSystem, NoListGrowsPastTheCap)
{
    TestParticleSystem system;
    // The long lifetime keeps the first batch alive, so the second step meets a full list.
    system.lifetime = 100;
    system.pending = 100000;
    system.Advance(0.1f);
    EXPECT_EQ(system.particles.size(), QMI_ParticleSystemCtrl::kMostParticles);
    system.pending = 10;
    system.Advance(0.1f);
    EXPECT_EQ(system.particles.size(), QMI_ParticleSystemCtrl::kMostParticles);
}

TEST(ParticleSystem, ACopySharesTheParticles)
{
    TestParticleSystem system;
    system.pending = 2;
    system.Advance(0.1f);
    const auto copy = system.Clone();
    ASSERT_EQ(copy->particles.size(), 2u);
    // Equal addresses mean that both lists refer to the same bodies, so ageing a particle through
    // one system shows in the other.
    EXPECT_EQ(copy->particles[1].Get(), system.particles[1].Get());
    EXPECT_TRUE(EmitNone().empty());
    EXPECT_EQ(system.GetKind(), ObjectKind::ParticleSystem);
}

} // namespace
