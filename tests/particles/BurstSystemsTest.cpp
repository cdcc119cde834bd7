/*
 * Tests the burst and fountain systems from stored record to moving particle. The record tests
 * build bytes for the different versions, read them and compare fields, or write them back and
 * compare bytes. The emission tests drive Advance, Reset or Update and count the particles. The
 * set-up tests seed the C runtime's generator and replay the same draws in Lcg, so they depend on
 * the exact number and order of random draws. The last test runs a fountain frame by frame against
 * a trace file made by a separate model.
 */
#include "particles/BurstSystems.h"
#include "core/document/ReaderRegistry.h"
#include "core/math/Transform.h"
#include "core/render/PictureLayout.h"
#include "particles/ParticleSystemMech.h"
#include "tests/support/Bytes.h"
#include "tests/support/Matchers.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

/// The draws of the C runtime's generator after srand(seed).
struct Lcg {
    explicit Lcg(unsigned seed = 1) : state(seed) {}
    float Next()
    {
        // The product is meant to wrap at 32 bits. From seed 1 the state becomes 2745024, whose
        // upper half gives the draw 41, or about 0.00125 after the division.
        state = state * 214013u + 2531011u;
        return static_cast<float>(state >> 16 & 0x7FFF) / 32767.0f;
    }
    unsigned state;
};

/// A version-4 controller record: no pictures, 8 pixels, white.
Bytes BaseRecord()
{
    return Bytes()
        .Head("QMI_ParticleSystemCtrl", 4)
        .Int({0, 0})
        .Link("", 0)
        .Int({100, 8, 0xFFFFFF, 0, 0, 0, 0, 100})
        .DefaultObjectBase();
}

/// Point, burst count, speed, range, cone, angle, spread.
Bytes CommonFields()
{
    // The order is the stored order. Whatever a burst version adds comes after these fields and
    // before the controller's record.
    return Bytes().Float({10, 20, 0}).Int({30, 25, 300, 1, 90, 40});
}

template <class T>
std::unique_ptr<T> Read(ByteSpan bytes)
{
    auto system = std::make_unique<T>();
    ReadAll(bytes, [&](IOF_Archive& archive) { system->ReadRecord(archive, archive.ReadHead()); });
    return system;
}

void ExpectCommonFields(const QMI_BurstPtclSys& burst)
{
    EXPECT_EQ(burst.emitter.point.value, D3DXVECTOR3(10, 20, 0));
    EXPECT_EQ(std::tuple(burst.burstCount.value, burst.speed.value, burst.range.value, burst.cone3D.value,
                         burst.sector.value, burst.sector.spread.value),
              std::tuple(30u, 25u, 300u, 1, 90u, 40u));
    // The size comes from the controller's record at the end, so it is right only if the reader
    // consumed exactly the burst fields before it.
    EXPECT_EQ(burst.renderData.size.value, 8u);
}

TEST(BurstRecord, ReadsEachVersion)
{
    for (int version : {1, 2, 3, 4, 5}) {
        Bytes bytes = Bytes().Head("QMI_BurstPtclSys", version).Raw(CommonFields());
        // Version 1 adds only the gravity pair, versions 2 and 3 add both pairs with the gravity
        // first, and versions 4 and 5 add only the focus pair.
        if (version < 4)
            bytes.Int({12, 1}); // gravity 12, upwards
        if (version > 1)
            bytes.Int({1, 15}); // focused, start radius
        const auto burst = Read<QMI_BurstPtclSys>(bytes.Raw(BaseRecord()));
        ExpectCommonFields(*burst);
        const ParticleRenderData& data = burst->renderData;
        EXPECT_EQ(std::pair(burst->focused.value, burst->startRadius.value),
                  version > 1 ? std::pair(1, 15u) : std::pair(0, 0u))
            << version;
        // Before version 4 the burst's own gravity replaces that of the appearance: the stored
        // direction 1 becomes mode 2 and the physics bit goes on. Later versions leave the zeros
        // of the base record alone.
        EXPECT_EQ(std::tuple(data.gravity.value, data.gravityMode.value, data.renderFlags & 1),
                  version < 4 ? std::tuple(12u, 2, 1) : std::tuple(0u, 0, 0))
            << version;
        // Records before version 3 get a fixed fade of 10 and 60 in place of the 0 and 100 that
        // the same base record gives later versions.
        EXPECT_EQ(std::tuple(data.alphaEnvelope.growInEnd.value, data.alphaEnvelope.fadeOutStart.value),
                  version < 3 ? std::tuple(10u, 60u) : std::tuple(0u, 100u))
            << version;
    }
}

TEST(BurstRecord, FountainVersionsAndTheWriters)
{
    // The first fountain version is flat: it has no nested burst head, burst count or focus pair,
    // so these fields must come out as zero. Its direction 0 becomes gravity mode 1, where 1
    // becomes mode 2.
    const Bytes first = Bytes()
                            .Head("QMI_FontainPtclSys", 1)
                            .Int({150})
                            .Float({10, 20, 0})
                            .Int({25, 300, 1, 90, 40})
                            .Int({12, 0})
                            .Raw(BaseRecord());
    const auto old = Read<QMI_FontainPtclSys>(first);
    EXPECT_EQ(old->rateCounter.rate.value, 150u);
    EXPECT_FLOAT_EQ(old->rateCounter.rate.result, 30) << "the rate notifies";
    EXPECT_EQ(std::tuple(old->burstCount.value, old->focused.value, old->startRadius.value),
              std::tuple(0u, 0, 0u));
    EXPECT_EQ(std::tuple(old->renderData.gravityMode.value, old->renderData.alphaEnvelope.growInEnd.value),
              std::tuple(1, 10u));

    // From version 2 on, the fountain stores only its rate and then a complete burst record with a
    // head and version of its own.
    const Bytes second = Bytes()
                             .Head("QMI_FontainPtclSys", 2)
                             .Int({150})
                             .Head("QMI_BurstPtclSys", 4)
                             .Raw(CommonFields())
                             .Int({1, 15})
                             .Raw(BaseRecord());
    const auto fountain = Read<QMI_FontainPtclSys>(second);
    ExpectCommonFields(*fountain);
    EXPECT_EQ(std::pair(fountain->focused.value, fountain->startRadius.value), std::pair(1, 15u));

    const auto base = [](const QMI_ParticleSystemCtrl& system) {
        return Written([&](IOF_Archive& archive) { system.WriteRecord(archive); });
    };
    // The heads and fields are spelled out by hand, and only the controller's part is taken from
    // its writer. A change to the order of the burst fields therefore shows up here.
    EXPECT_EQ(Saved(*fountain), Bytes()
                                    .Head("QMI_FontainPtclSys", 2)
                                    .Int({150})
                                    .Head("QMI_BurstPtclSys", 4)
                                    .Raw(CommonFields())
                                    .Int({1, 15})
                                    .Raw(base(*fountain)));
    // Reading back what was written and writing it again must give the same bytes, so no field may
    // be lost or converted twice.
    const auto reread = Read<QMI_FontainPtclSys>(Saved(*fountain));
    EXPECT_EQ(Saved(*reread), Saved(*fountain));
}

TEST(BurstRecord, ATruncatedFountainIsADocumentError)
{
    QMI_FontainPtclSys fountain;
    // A picture link makes the record longer, so that cuts also fall inside the link data.
    fountain.renderData.imageSet.value.links.emplace_back(LW_ImageFileLink(7, L"quorvel.dll"));
    const std::vector<uint8_t> whole = Saved(fountain);
    // Every proper prefix is tried, from no bytes at all to one byte short, and each must end in
    // DocumentError rather than in another exception or a half-read object.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        GuardedBytes part(ByteSpan(whole).first(cut));
        ResourceBuffer buffer(part);
        IOF_Archive archive(buffer);
        EXPECT_THROW(ReadObjectByClassName(archive), DocumentError) << cut;
    }
}

/// A timeline that the test sets frame by frame.
class Scripted : public QMI_Timing {
public:
    // Makes Enter callable from a test, so state and visibility can be set without any time
    // passing.
    void Set(TimingState newState, float newVisibility) { Enter(newState, newVisibility); }
};

TEST(Burst, EmitsAsTheFadeInRevealsAndAgainAfterAHiddenFrame)
{
    QMI_BurstPtclSys burst;
    burst.burstCount.value = 37;
    burst.speed.SetValue(10);
    // At 4 px/s for each unit of speed this is a life of 25 s, so no particle dies during the test
    // and the size counts all that were emitted.
    burst.range.value = 1000;
    auto owned = std::make_unique<Scripted>();
    // The reference is taken before the move and stays valid because the burst then owns the
    // object.
    Scripted& timeline = *owned;
    burst.timing.SetTimeline(std::move(owned));
    for (int frame = 1; frame <= 30; ++frame) {
        const float visibility = static_cast<float>(frame) / 30;
        timeline.Set(frame < 30 ? TimingState::FadingIn : TimingState::Shown, visibility);
        burst.Advance(0.02f);
        // The total follows the visibility, rounded down: frame 1 gives 37 / 30 = 1, frame 15
        // gives 18.5 and so 18, and frame 30 gives all 37.
        ASSERT_EQ(burst.particles.size(), static_cast<size_t>(std::floor(visibility * 37))) << frame;
    }
    burst.Advance(0.02f);
    EXPECT_EQ(burst.particles.size(), 37u);
    timeline.Set(TimingState::Hidden, 0);
    burst.Advance(0.02f);
    // A hidden frame sets the count of emitted particles back, which arms the burst again, but the
    // living particles stay. The next full showing adds 37 to the 37 still flying.
    EXPECT_EQ(burst.emittedCount, 0);
    timeline.Set(TimingState::Shown, 1);
    burst.Advance(0.02f);
    EXPECT_EQ(burst.particles.size(), 74u);
}

TEST(Burst, AContinuousBurstEmitsEverythingAtOnce)
{
    QMI_BurstPtclSys burst;
    burst.burstCount.value = 25;
    burst.speed.SetValue(10);
    burst.range.value = 1000;
    burst.Reset();
    burst.Advance(0.02f);
    EXPECT_EQ(burst.particles.size(), 25u);
    burst.Advance(0.02f);
    EXPECT_EQ(burst.particles.size(), 25u);
    // This is more than a signed 32-bit integer holds, so a conversion before the limit is applied
    // would turn it negative and emit nothing.
    burst.burstCount.value = 4000000000u;
    burst.Reset();
    burst.Advance(0.02f);
    EXPECT_EQ(burst.particles.size(), QMI_ParticleSystemCtrl::kMostParticles);
    burst.Advance(0.02f);
    EXPECT_EQ(burst.particles.size(), QMI_ParticleSystemCtrl::kMostParticles) << "the count still stands";
}

class BurstSetUp : public testing::Test {
protected:
    BurstSetUp()
    {
        burst.emitter.point.value = {100, 200, 0};
        burst.speed.SetValue(25); // 100 px/s
        burst.range.value = 300;
        burst.sector.SetValue(90);
        burst.sector.spread.value = 60;
        burst.startRadius.value = 10;
        // A variation is set so that the set-up tests can show that the particle's alphaSeed still
        // ends up as 0.
        burst.renderData.alphaVariation.SetValue(50);
    }

    /// The particle as set up after srand(1), and the draws that the appearance took first.
    ParticleBody& SetUpOne(Lcg& lcg)
    {
        // Seeding comes right before the set-up, and the caller's Lcg must be fresh. After the
        // four skipped draws both generators stand at the first draw for the geometry. Each call
        // replaces the particle, so a reference from an earlier call is then dangling.
        std::srand(1);
        particle = std::make_unique<ParticleBody>(burst.emitter.point.value);
        burst.InitParticle(*particle);
        for (int i = 0; i < 4; ++i) // spin, two seeds, start angle
            lcg.Next();
        return *particle;
    }

    QMI_BurstPtclSys burst;
    std::unique_ptr<ParticleBody> particle;
};

TEST_F(BurstSetUp, FansOrConesFromThePointThenOffsetsItsStart)
{
    for (int cone : {0, 1}) {
        burst.cone3D.value = cone;
        Lcg lcg;
        const ParticleBody& p = SetUpOne(lcg);
        // The spread of 60 lies evenly about the angle of 90, so directions run from 60 to 120
        // degrees. The fifth draw from seed 1 is 19169, which gives about 95.1.
        const float angle = lcg.Next() * 60 + 60;
        // Only a cone draws the turn out of the plane. A flat fan must skip that draw, or the
        // radius after it would take the wrong number.
        const float turn = cone ? lcg.Next() * 60 - 30 : 0;
        const float r = lcg.Next() * 10;
        const float a = angle * 3.1415927f / 180, t = turn * 3.1415927f / 180;
        // The y axis points down the screen, so an upward angle needs a negative sine. The same
        // unit vector serves the start offset and the velocity, which puts the start on the line
        // of flight.
        const D3DXVECTOR3 d(std::cos(a) * std::cos(t), -std::sin(a), -std::cos(a) * std::sin(t));
        EXPECT_NEAR(p.position.x, 100 + d.x * r, 1e-3) << cone;
        EXPECT_NEAR(p.position.y, 200 + d.y * r, 1e-3) << cone;
        EXPECT_NEAR(p.velocity.x, d.x * 100, 1e-3) << cone;
        EXPECT_NEAR(p.velocity.y, d.y * 100, 1e-3) << cone;
        EXPECT_NEAR(p.velocity.z, d.z * 100, 1e-3) << cone;
        EXPECT_EQ(p.lifeRoutine->AsAge()->GetLifetime(), 3) << "300 px at 100 px/s";
        EXPECT_EQ(p.alphaSeed, 0);
        // Kinematics comes last in the list, behind the other routines.
        EXPECT_NE(dynamic_cast<IPR_Kinematic*>(p.routines.back().Get()), nullptr);
    }
}

TEST_F(BurstSetUp, FocusDrawsTheRadiusFirstAndHeadsForOnePoint)
{
    burst.focused.value = 1;
    Lcg lcg;
    const ParticleBody& p = SetUpOne(lcg);
    // The order differs from the fan above: the fifth draw is now the distance, about 5.85 px, and
    // the sixth the place around the full circle. The spread takes no draw, since it only sets how
    // far away the focus lies.
    const float r = lcg.Next() * 10;
    const float a = lcg.Next() * 360 * 3.1415927f / 180;
    const D3DXVECTOR3 start(100 + std::cos(a) * r, 200 - std::sin(a) * r, 0);
    EXPECT_THAT(p.position, IsAt(start.x, start.y));
    // k = R / sin(30 degrees) = 20 along the axis, which points up.
    const D3DXVECTOR3 focus(100, 180, 0);
    D3DXVECTOR3 towards = focus - start;
    D3DXVec3Normalize(&towards, &towards);
    EXPECT_THAT(p.velocity, IsAt(towards.x * 100, towards.y * 100));

    // The sine of half the spread is now zero and would put the focus at infinity, so the velocity
    // has to be the plain axis direction.
    burst.sector.spread.value = 0;
    Lcg again;
    EXPECT_THAT(SetUpOne(again).velocity, IsAt(0, -100)) << "without a spread the beam runs parallel";
}

TEST(Burst, AttachFitsANewBurstToTheViewAndTurnsTheSwingsOn)
{
    PictureLayout layout;
    layout.pictureSize = {640, 480};
    // The pointer refers to a local object, so it is cleared at the end before the layout goes out
    // of scope.
    TlsViewLayout.Set(&layout);
    for (bool keep : {false, true}) {
        QMI_BurstPtclSys burst;
        burst.keepGuid = keep;
        burst.emitter.point.value = {1, 2, 0};
        QMI_ParticleSystemMech runtime(burst.Clone());
        const auto& attached = static_cast<QMI_BurstPtclSys&>(runtime.Controller());
        // Without keepGuid the point moves to the middle of the 640 by 480 view; with it the
        // stored point stays. The swings are turned on in both cases.
        EXPECT_EQ(attached.emitter.point.value, keep ? D3DXVECTOR3(1, 2, 0) : D3DXVECTOR3(320, 240, 0));
        EXPECT_TRUE(attached.renderData.renderFlags & ParticleRenderData::Swings);
        EXPECT_EQ(runtime.SetCount(), 1u);
    }
    TlsViewLayout.Set(nullptr);
}

TEST(Fountain, PrewarmsToItsSteadyCount)
{
    QMI_FontainPtclSys fountain; // 20 a second
    fountain.speed.SetValue(50);
    fountain.range.value = 400; // 2 s
    fountain.Reset();
    // Reset already fills the fountain: 20 a second times a life of 2 s makes 40, with no Advance
    // call.
    EXPECT_EQ(fountain.particles.size(), 40u);

    QMI_BurstPtclSys burst;
    burst.burstCount.value = 10;
    burst.Reset();
    // A plain burst has no steady state to reach, so its Reset leaves it empty.
    EXPECT_TRUE(burst.particles.empty());
}

TEST(Fountain, ASpeedOfZeroKeepsNothingForLong)
{
    QMI_FontainPtclSys fountain;
    fountain.rateCounter.rate.SetValue(5000); // 1,000 a second
    fountain.range.value = 100;
    float time = 0;
    size_t most = 0;
    // Half an hour at 60 frames a second. About 17 particles are born in each frame, and without
    // prompt removal they would add up to 1.8 million.
    for (int frame = 0; frame < 30 * 60 * 60; ++frame, time += 1.0f / 60) {
        fountain.Update(time);
        most = std::max(most, fountain.particles.size());
    }
    EXPECT_LE(most, 40u) << "each lives one frame";
    EXPECT_EQ(fountain.Lifetime(), 0);
}

struct TraceFrame {
    std::vector<std::array<float, 5>> particles;
};

TEST(FountainTrace, FollowsTheReferenceModel)
{
    std::ifstream in{std::filesystem::path(LW_BUILD_DIR L"/tests/particles/model/fountain_trace.txt")};
    ASSERT_TRUE(in);
    QMI_FontainPtclSys settings;
    settings.emitter.point.value = {400, 500, 0};
    settings.rateCounter.rate.SetValue(150);
    settings.speed.SetValue(30);
    settings.range.value = 240;
    settings.sector.SetValue(90);
    settings.sector.spread.value = 60;
    settings.startRadius.value = 10;
    ParticleRenderData& data = settings.renderData;
    data.renderFlags = ParticleRenderData::Physics;
    data.gravityMode.value = 1;
    data.gravity.SetValue(20);
    data.airResistance.SetValue(10);
    data.sizeModulation.kind.SetValue(ParticleModulation::Harmonic);

    // Through the reader, as a document holds it.
    const std::vector<uint8_t> record = Saved(settings);
    ResourceBuffer buffer(record);
    IOF_Archive archive(buffer);
    const std::unique_ptr<LW_ABObj_Constructor> read = ReadObjectByClassName(archive);
    // The seed is set after the reading and before the runtime object is made, because the prewarm
    // happens in there and already draws.
    std::srand(1);
    const std::unique_ptr<LW_ABObj> runtime = read->CreateRenderObject();
    // The controller belongs to the runtime object, so this reference is valid only as long as
    // that lives.
    QMI_ParticleSystemCtrl& fountain = static_cast<QMI_ParticleSystemMech&>(*runtime).Controller();

    std::string word;
    // The trace starts with a label and the prewarmed count. Each frame then has a label, its time
    // and a count, followed by five numbers per particle. A last label and number close it.
    size_t count = 0;
    in >> word >> count;
    ASSERT_EQ(fountain.particles.size(), count) << "after the prewarm";
    float time = 0;
    for (int frame = 0; frame < 120; ++frame) {
        float expectedTime;
        in >> word >> expectedTime >> count;
        time += 1.0f / 60;
        // The times must match exactly, so the step has to be added up in float just as here;
        // computing frame / 60 would round differently.
        ASSERT_EQ(time, expectedTime);
        runtime->Update(time);
        ASSERT_EQ(fountain.particles.size(), count) << "frame " << frame;
        for (size_t i = 0; i < count; ++i) {
            std::array<float, 5> e;
            for (float& value : e)
                in >> value;
            const ParticleBody& p = *fountain.particles[i];
            const std::array<float, 5> actual = {p.position.x, p.position.y, p.velocity.x, p.velocity.y,
                                                 p.attributes[1]};
            // The tolerance is relative for values above 1 and a flat 0.00001 below that, so
            // values near zero do not demand impossible precision.
            for (size_t k = 0; k < 5; ++k)
                ASSERT_NEAR(actual[k], e[k], 1e-5f * std::max(1.0f, std::abs(e[k])))
                    << "frame " << frame << " particle " << i << " value " << k;
        }
    }
    int next = -1;
    in >> word >> next;
    EXPECT_EQ(std::rand(), next) << "as many draws as the model";
}

} // namespace
