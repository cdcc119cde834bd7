/*
 * Checks the preset fountains, fire, smoke and water jet among them, by reading hand-built byte
 * records into them and examining the result. A preset record is nested: its own head and numbers,
 * then a whole fountain record, which holds a burst record, which ends in the controller's block.
 * One wrong length therefore shifts everything behind it. The later tests copy a loaded preset and
 * call InitParticle on the copy to see which acceleration and routines a particle gets.
 */
#include "particles/BurstPresets.h"
#include "tests/support/Bytes.h"

namespace {

Bytes BaseRecord(int flags = 0)
{
    // Version 5 with a layout-9 block, so that the physics bit and the gravity are stored.
    return Bytes()
        .Head("QMI_ParticleSystemCtrl", 5)
        .Int({9})
        .Text("")
        .Text("")
        .Int({0, 0})
        .Link("", 0)
        .Int({100, 0, 0, 0, 8, 0xFFFFFF, 0})
        .Int({0, 100, 0, 100, 0, 0, 0, 0, 0, 0})
        .Int({0, 0, 0, 0})
        .Int({0, 0, 0})
        .Int({0, 50, 0xFFFF, 100, 2})
        .Link("quorvel.dll", 202)
        .Int({100, 50, 0, 100, 50, 0})
        .Int({flags, 1, 20, 30}) // gravity 100 px/s/s down, air 0.3
        .Int({100})
        .DefaultObjectBase();
}

/// A fountain rising straight up at 100 px/s for 3 s, 20 a second.
Bytes FountainRecord(int flags = 0)
{
    // Speed 25 stands for 100 px/s, so a range of 300 px lasts 3 s. A burst block of version 4 has
    // no gravity pair of its own; the gravity comes from BaseRecord.
    return Bytes()
        .Head("QMI_FontainPtclSys", 2)
        .Int({100})
        .Head("QMI_BurstPtclSys", 4)
        .Float({400, 300, 0})
        .Int({0, 25, 300, 0, 90, 0, 0, 0})
        .Raw(BaseRecord(flags));
}

template <class T>
std::unique_ptr<T> Read(ByteSpan bytes)
{
    auto system = std::make_unique<T>();
    // ReadHead is evaluated as an argument, so the class name and version are already consumed
    // when ReadRecord starts on the fields.
    ReadAll(bytes, [&](IOF_Archive& archive) { system->ReadRecord(archive, archive.ReadHead()); });
    return system;
}

void ExpectTheFountain(const QMI_FontainPtclSys& fountain)
{
    EXPECT_EQ(fountain.rateCounter.rate.value, 100u);
    EXPECT_EQ(std::tuple(fountain.speed.value, fountain.range.value, fountain.sector.value),
              std::tuple(25u, 300u, 90u));
    EXPECT_EQ(fountain.renderData.gravity.value, 20u);
}

TEST(PresetRecords, EachWrapsAFountain)
{
    const auto fire =
        Read<LW_PtclFire>(Bytes().Head("LW_PtclFire", 1).Int({3, 4, 5, 6}).Raw(FountainRecord()));
    ExpectTheFountain(*fire);
    EXPECT_EQ(std::tuple(fire->fireOption, fire->fireValue1.value, fire->fireValue3.value),
              std::tuple(3, 4u, 6u));
    const auto stream =
        Read<LW_PtclFireStream>(Bytes().Head("LW_PtclFireStream", 1).Int({7}).Raw(FountainRecord()));
    ExpectTheFountain(*stream);
    EXPECT_EQ(stream->fireStreamValue.value, 7u);
    const auto smoke = Read<LW_PtclSmoke>(Bytes().Head("LW_PtclSmoke", 1).Int({8, 60}).Raw(FountainRecord()));
    ExpectTheFountain(*smoke);
    EXPECT_EQ(std::tuple(smoke->smokeValue.value, smoke->wind.value), std::tuple(8u, 60u));
    // A stored 50 is still air, as the smoke test below shows, so 60 lies on the positive side and
    // gives 100.
    EXPECT_FLOAT_EQ(LW_PtclSmoke(*smoke).wind.result, 100);
    ExpectTheFountain(*Read<LW_WaterJet>(Bytes().Head("LW_WaterJet", 0).Raw(FountainRecord())));
    ExpectTheFountain(*Read<LW_LightBeams>(Bytes().Head("LW_LightBeams", 1).Raw(FountainRecord())));

    const auto fountainPart = [](const QMI_FontainPtclSys& fountain) {
        // The qualified call picks the fountain's own Save even when the object is a preset, which
        // leaves out the preset's head and numbers.
        return Written([&](IOF_Archive& archive) { fountain.QMI_FontainPtclSys::Save(archive); });
    };
    EXPECT_EQ(Saved(*fire), Bytes().Head("LW_PtclFire", 1).Int({3, 4, 5, 6}).Raw(fountainPart(*fire)));
    EXPECT_EQ(Saved(*smoke), Bytes().Head("LW_PtclSmoke", 1).Int({8, 60}).Raw(fountainPart(*smoke)));
    const LW_WaterJet jet;
    EXPECT_EQ(Saved(jet), Bytes().Head("LW_WaterJet", 0).Raw(fountainPart(jet)));
}

TEST(Smoke, BlowsWithTheWindAndDropsThePhysicsForGood)
{
    const auto stored =
        Read<LW_PtclSmoke>(Bytes().Head("LW_PtclSmoke", 1).Int({0, 50}).Raw(FountainRecord(1)));
    ASSERT_EQ(stored->renderData.renderFlags & ParticleRenderData::Physics, 1);
    LW_PtclSmoke smoke(*stored);
    // A size swing adds a routine between the wind and the kinematics, so the indexes below also
    // check the order.
    smoke.renderData.sizeModulation.kind.SetValue(ParticleModulation::Harmonic);
    ParticleBody first({400, 300, 0});
    smoke.InitParticle(first);
    // InitParticle clears the bit on the system itself, not just for this particle.
    EXPECT_EQ(smoke.renderData.renderFlags & ParticleRenderData::Physics, 0);
    EXPECT_EQ(first.acceleration, D3DXVECTOR3(0, 0, 0)) << "not even the first falls";
    ASSERT_EQ(first.routines.size(), 3u) << "wind, the size swing, kinematics; no air";
    const auto* wind = dynamic_cast<IPR_Wind*>(first.routines[0].Get());
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->wind, D3DXVECTOR3(0, 0, 0));
    EXPECT_FLOAT_EQ(wind->k, 0.3f);
    EXPECT_NE(dynamic_cast<IPR_Harmonic*>(first.routines[1].Get()), nullptr);
    EXPECT_NE(dynamic_cast<IPR_Kinematic*>(first.routines[2].Get()), nullptr);

    // Still air is a drag: the speed decays by the coupling.
    ParticleBody second({400, 300, 0});
    smoke.InitParticle(second);
    // With the size swing gone, only the wind and the kinematics act. A coupling of 0.3 over 0.1 s
    // takes 3 percent, so -100 px/s becomes -97.
    second.routines.EraseAt(1);
    const float before = second.velocity.y;
    second.Step(0.1f);
    EXPECT_NEAR(second.velocity.y, before * (1 - 0.3f * 0.1f), 1e-3);
}

TEST(Fire, SpeedsUpAlongItsAxisWhateverThePhysicsBit)
{
    for (int flags : {0, 1}) {
        LW_PtclFire fire(
            *Read<LW_PtclFire>(Bytes().Head("LW_PtclFire", 1).Int({0, 0, 0, 0}).Raw(FountainRecord(flags))));
        ParticleBody particle({400, 300, 0});
        fire.InitParticle(particle);
        // The cosine of 90 degrees is not exactly zero in float, hence the tolerance.
        EXPECT_NEAR(particle.acceleration.x, 0, 1e-4) << flags;
        EXPECT_FLOAT_EQ(particle.acceleration.y, -100) << flags;
    }
}

} // namespace
