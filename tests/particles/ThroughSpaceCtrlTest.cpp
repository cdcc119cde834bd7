/*
 * Checks a particle system whose particles fly along the depth axis, towards the viewer or away,
 * while the field turns about a centre. The record tests cover versions 1 to 3 and the values that
 * older versions are converted to. The other tests change the fixture's settings, clone them into
 * a runtime object with Make, drive it with Update and then look at the particles, the vertices or
 * the world matrix. Settings have to be changed before Make, because the runtime object works on
 * the clone. Update takes the absolute time, not a step.
 */
#include "particles/ThroughSpaceCtrl.h"
#include "core/math/Transform.h"
#include "particles/ParticleSystemMech.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"
#include "tests/support/EffectScene.h"
#include "tools/support/Png.h"

namespace {

using testing::ElementsAre;

/// The own fields of a record up to the receding flag: rate 40, a rectangle, turning speed 5, reversed,
/// centre (400, 300, 0).
Bytes OwnFields(bool receding)
{
    return Bytes()
        .Int({40})
        .Float({0, 0, 0, 0, 600, 0, 800, 0, 0, 800, 600, 0})
        .Int({5, 1})
        .Float({400, 300, 0})
        .Int({receding ? 1 : 0}, 1);
}

/// A base record of version 4, which stores no envelopes: texture speed 150.
Bytes OldBaseRecord()
{
    return Bytes()
        .Head("QMI_ParticleSystemCtrl", 4)
        .Int({1})
        .Link("p.png", 3)
        .Int({1, 0})
        .Link("p.fxo", 4)
        .Int({150, 24, 0x00FF00, 30})
        .Int({0, 0, 0})
        .Int({100})
        .DefaultObjectBase();
}

TEST(ThroughSpaceRecord, VersionThreeReadsEveryFieldAndIsWhatTheWriterWrites)
{
    const QMI_ThroughSpaceCtrl defaults;
    // In version 3 the flight speed 250 stands between the system's own fields and the base
    // record. The base is given as version 5, the one the writer produces, so that the same bytes
    // can serve as input and as expected output.
    const Bytes bytes = Bytes()
                            .Head("QMI_ThroughSpaceCtrl", 3)
                            .Raw(OwnFields(true))
                            .Int({250})
                            .Head("QMI_ParticleSystemCtrl", 5)
                            .Int({10})
                            .Text("")
                            .Raw(Written([&](IOF_Archive& a) { defaults.renderData.WriteRecord(a); }))
                            .Int({100})
                            .DefaultObjectBase();
    const auto system = Loaded<QMI_ThroughSpaceCtrl>(bytes);
    EXPECT_EQ(system->rateCounter.rate.value, 40u);
    EXPECT_THAT(system->rectEmitter.rectangle.corners[3].value, IsAt(800, 600));
    EXPECT_EQ(system->rotationSpeed.value, 5u);
    EXPECT_EQ(system->reverseRotation.value, 1);
    EXPECT_THAT(system->centre.value, IsAt(400, 300));
    EXPECT_TRUE(system->receding);
    EXPECT_EQ(system->flightSpeed.value, 250u);
    EXPECT_FLOAT_EQ(system->flightSpeed.result, 2.5f);
    EXPECT_EQ(Saved(*system), bytes);

    // The versions on either side of the supported range 1 to 3 have to be refused.
    for (int version : {0, 4}) {
        const Bytes other = Bytes().Head("QMI_ThroughSpaceCtrl", version).Raw(OwnFields(false));
        EXPECT_THROW(Loaded<QMI_ThroughSpaceCtrl>(other), DocumentError) << version;
    }
}

TEST(ThroughSpaceRecord, OlderVersionsGetTheirEnvelopesAndVersionOneItsFlightSpeed)
{
    struct Case {
        int version;
        bool receding;
        unsigned alphaIn, alphaOut, flight, texture;
    };
    // Version 2 stores its flight speed, here 7, and keeps the base record's texture speed 150.
    // Version 1 has no such field: its 150 becomes the flight speed and the texture speed falls
    // back to 100. The alpha envelope depends on the direction, 0 to 90 when receding and 10 to
    // 100 when approaching.
    const Case cases[] = {
        {2, true, 0, 90, 7, 150},
        {2, false, 10, 100, 7, 150},
        {1, false, 10, 100, 150, 100},
    };
    for (const Case& given : cases) {
        Bytes bytes = Bytes().Head("QMI_ThroughSpaceCtrl", given.version).Raw(OwnFields(given.receding));
        // The flight speed comes after the own fields and before the base record, so it has to be
        // added at this point.
        if (given.version >= 2)
            bytes.Int({7});
        const auto system = Loaded<QMI_ThroughSpaceCtrl>(bytes.Raw(OldBaseRecord()));
        const ParticleRenderData& data = system->renderData;
        EXPECT_EQ(data.sizeEnvelope.growInEnd.value, 0u);
        EXPECT_EQ(data.sizeEnvelope.fadeOutStart.value, 100u);
        EXPECT_EQ(data.alphaEnvelope.growInEnd.value, given.alphaIn) << given.version << given.receding;
        EXPECT_FLOAT_EQ(data.alphaEnvelope.fadeOutStart.result, given.alphaOut * 0.01f);
        EXPECT_EQ(system->flightSpeed.value, given.flight) << given.version;
        EXPECT_FLOAT_EQ(system->flightSpeed.result, given.flight * 0.01f);
        EXPECT_EQ(data.textureSpeed.value, given.texture);
    }
}

/// A system without emission, centred on (400, 300), with quads 20 wide of a 100 x 50 picture.
class ThroughSpaceTest : public DeviceTest {
protected:
    ThroughSpaceTest()
    {
        screen.layout.pictureSize = {800, 600};
        settings.renderData.effectLink = FileEffect(resources, BuiltEffect(L"particle"));
        settings.renderData.imageSet.value.links = {
            resources.AddImageData(FileLinkData(L"s.png", SolidPng(100, 50, kWhite)))};
        settings.renderData.size.value = 20;
        // With no emission, the particles a test finds are the ones it added itself, and quad 0
        // belongs to the first of them.
        settings.rateCounter.rate.SetValue(0);
        settings.flightSpeed.SetValue(100);
        settings.centre.value = {400, 300, 0};
    }

    std::unique_ptr<QMI_ParticleSystemMech> Make() const
    {
        return std::make_unique<QMI_ParticleSystemMech>(settings.Clone());
    }

    static QMI_ThroughSpaceCtrl& System(QMI_ParticleSystemMech& mech)
    {
        // The cast is unchecked. It holds because Make hands over a clone of a
        // QMI_ThroughSpaceCtrl.
        return static_cast<QMI_ThroughSpaceCtrl&>(mech.Controller());
    }

    static std::vector<D3DXVECTOR3> Corners(QMI_ParticleSystemMech& mech, size_t quad = 0)
    {
        const auto vertices = mech.ReadSet(0);
        std::vector<D3DXVECTOR3> corners;
        // A quad takes four consecutive vertices. If the set is too short, fewer corners come
        // back, so callers check the count before they index.
        for (size_t i = 4 * quad; i < 4 * quad + 4 && i < vertices.size(); ++i)
            corners.emplace_back(vertices[i].x, vertices[i].y, vertices[i].z);
        return corners;
    }

    QMI_ThroughSpaceCtrl settings;
};

TEST_F(ThroughSpaceTest, AgesTwiceAFrameButOnceAPrewarmStep)
{
    const auto mech = Make();
    QMI_ThroughSpaceCtrl& system = System(*mech);
    ParticleBody& flying = *system.particles.AddParticle({100, 100, 0});
    // An approaching particle starts at depth 1 and, with flight speed 100, loses 0.2 of depth a
    // second.
    system.InitParticle(flying);
    EXPECT_EQ(flying.position.z, 1);
    EXPECT_EQ(flying.velocity.z, -0.2f);
    mech->Update(0.1f);
    // The 0.1 s frame is applied twice, to the age and to the movement alike: 1 - 2 * 0.1 * 0.2 =
    // 0.96. The prewarm step that follows adds its 0.1 s once, which brings the age to 0.3.
    EXPECT_FLOAT_EQ(flying.age, 0.2f);
    EXPECT_FLOAT_EQ(flying.position.z, 0.96f);
    system.Advance(QMI_ParticleSystemCtrl::kPrewarmStep);
    EXPECT_FLOAT_EQ(flying.age, 0.3f);
    EXPECT_THAT(flying.position, IsAt(100, 100)) << "it flies along the depth only";
}

TEST_F(ThroughSpaceTest, EmitsABlockInFrontWhenApproachingAndBehindWhenReceding)
{
    settings.rateCounter.rate.SetValue(100); // 20 a second
    for (bool receding : {false, true}) {
        settings.receding = receding;
        const auto mech = Make();
        QMI_ThroughSpaceCtrl& system = System(*mech);
        system.particles.Clear(); // of the prewarm
        const ParticleRef old = system.particles.AddParticle({1, 2, 0.5f});
        const ParticleList made = system.Emit(0.1f);
        ASSERT_EQ(made.size(), 2u);
        ASSERT_EQ(system.particles.size(), 3u);
        // The list stays ordered from far to near. Approaching particles are born at depth 1 and
        // go before the old one at 0.5; receding ones are born at depth 0 and go after it. In both
        // cases the block keeps its own order.
        const size_t first = receding ? 1 : 0;
        EXPECT_EQ(system.particles[first].Get(), made[0].Get()) << receding;
        EXPECT_EQ(system.particles[first + 1].Get(), made[1].Get()) << receding;
        EXPECT_EQ(system.particles[receding ? 0 : 2].Get(), old.Get()) << receding;
        EXPECT_EQ(made[0]->position.z, receding ? 0 : 1);
        EXPECT_EQ(made[1]->velocity.z, receding ? 0.2f : -0.2f);
        // Crossing a depth of 1 at 0.2 a second takes 5 s.
        EXPECT_FLOAT_EQ(made[0]->lifeRoutine->AsAge()->GetLifetime(), 5.0f);
    }
}

TEST_F(ThroughSpaceTest, HiddenItNeitherEmitsNorCounts)
{
    settings.rateCounter.rate.SetValue(100);
    const auto mech = Make();
    System(*mech).particles.Clear(); // of the prewarm
    // The prewarm may leave a fraction of a particle here, so it is cleared to make the final
    // comparison with 0 meaningful. Time spent hidden must not build up a backlog that would burst
    // out when the system is shown again.
    System(*mech).rateCounter.accumulator = 0;
    SetVisibility(mech->Controller(), 0);
    mech->Update(0.1f);
    mech->Update(0.2f);
    EXPECT_TRUE(System(*mech).particles.empty());
    EXPECT_EQ(System(*mech).rateCounter.accumulator, 0);
}

struct DepthCase {
    float depth;
    // Left bottom and right top corners of a particle at (500, 300), 20 x 10 at depth 1.
    float x0, y0, x3, y3;
};

TEST_F(ThroughSpaceTest, ScalesEachQuadByItsDepthAboutTheCentreAndFlattensTheNearest)
{
    // Offsets from the centre (400, 300) are divided by the depth. At depth 0.5 the particle's
    // middle goes from 500 to 400 + 100 / 0.5 = 600 and its half width from 10 to 20, which gives
    // 580 to 620. At 0.001, at 0 and behind the viewer the quad shrinks to a point at the unscaled
    // position instead of being divided.
    const DepthCase cases[] = {
        {1, 490, 305, 510, 295},       {0.5f, 580, 310, 620, 290},  {0.25f, 760, 320, 840, 280},
        {2, 445, 302.5f, 455, 297.5f}, {1e-3f, 500, 300, 500, 300}, {0, 500, 300, 500, 300},
        {-0.5f, 500, 300, 500, 300},
    };
    for (const DepthCase& given : cases) {
        const auto mech = Make();
        System(*mech).particles.AddParticle({500, 300, given.depth});
        mech->Update(0.1f);
        const auto corners = Corners(*mech);
        ASSERT_EQ(corners.size(), 4u);
        EXPECT_THAT(corners[0], IsAt(given.x0, given.y0)) << given.depth;
        EXPECT_THAT(corners[3], IsAt(given.x3, given.y3)) << given.depth;
    }
}

TEST_F(ThroughSpaceTest, ModeOnePointsTheQuadAwayFromTheCentre)
{
    settings.renderData.rotationMode.value = 1;
    const auto mech = Make();
    ParticleBody& below = *System(*mech).particles.AddParticle({400, 400, 0.5f});
    below.velocity = {1, 0, 0}; // not what turns it
    mech->Update(0.1f);
    // Before scaling: the width along +y about (400, 400); then doubled about (400, 300).
    EXPECT_THAT(Corners(*mech), ElementsAre(IsAt(390, 480), IsAt(410, 480), IsAt(390, 520), IsAt(410, 520)));
}

TEST_F(ThroughSpaceTest, TurnsTheFieldAboutTheCentreAndNeverResetsTheTurn)
{
    // One unit is 0.4 degrees a second, so after 0.3 s the field has turned by 1.2 degrees, with
    // the sign set by the reverse flag.
    settings.rotationSpeed.SetValue(10); // 4 degrees a second
    for (const auto& [reverse, sign] : {std::pair(0, 1.0f), {1, -1.0f}}) {
        settings.reverseRotation.value = reverse;
        const auto mech = Make();
        mech->Update(0.1f);
        mech->Update(0.3f);
        EXPECT_FLOAT_EQ(System(*mech).turnAngle, sign * 1.2f);
        const D3DXMATRIX expected = RotationAboutPivot({400, 300, 0}, sign * 1.2f, {0, 0, 1});
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(mech->Set(0)->world.m[i / 4][i % 4], expected.m[i / 4][i % 4], 1e-5f) << i;
        // Reset has to leave the angle alone, or the field would jump back visibly.
        mech->Reset();
        EXPECT_FLOAT_EQ(System(*mech).turnAngle, sign * 1.2f);
    }
}

TEST_F(ThroughSpaceTest, UnplacedItFillsTheViewAndFliesToItsMiddle)
{
    settings.keepGuid = false;
    // These values must be replaced, including the depth 3, which has to become 0.
    settings.centre.value = {1, 2, 3};
    const auto mech = Make();
    const QMI_ThroughSpaceCtrl& system = System(*mech);
    EXPECT_THAT(system.rectEmitter.rectangle.corners[0].value, IsAt(0, 0));
    EXPECT_THAT(system.rectEmitter.rectangle.corners[3].value, IsAt(800, 600));
    EXPECT_THAT(system.centre.value, IsAt(400, 300));
    EXPECT_EQ(system.centre.value.z, 0);
}

} // namespace
