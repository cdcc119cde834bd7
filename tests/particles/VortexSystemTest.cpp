/*
 * Checks a particle system that sends particles out from a centre in evenly spaced arms and can
 * make them swirl around it. Emission moves the clock that turns the arms, SetUp draws a direction
 * for each new particle, and the routine attached to the particle recomputes its velocity from its
 * place relative to the centre. The tests take these stages one by one, then check that spent
 * particles are reused and finally draw a single arm. Parameters are shared with the routines, so
 * a change reaches particles already in flight.
 */
#include "particles/VortexSystem.h"
#include "particles/ParticleSystemMech.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"

#include <cmath>
#include <set>

namespace {

TEST(VortexRecord, ReadsAndWritesItsFields)
{
    // In order: rate 250, centre, speed 30, swirl 150 and its reverse flag, sector 45 with spread
    // 20, 4 arms, window spin 3 and its reverse flag, range 600.
    const Bytes own = Bytes().Int({250}).Float({400, 300, 0}).Int({30, 150, 1, 45, 20, 4, 3, 1, 600});
    const Bytes base = Bytes()
                           .Head("QMI_ParticleSystemCtrl", 4)
                           .Int({0, 0})
                           .Link("", 0)
                           .Int({100, 8, 0xFFFFFF, 0, 0, 0, 0, 100})
                           .DefaultObjectBase();
    QMI_VortexPtclSys vortex;
    ReadAll(Bytes().Head("QMI_VortexPtclSys", 1).Raw(own).Raw(base),
            [&](IOF_Archive& archive) { vortex.ReadRecord(archive, archive.ReadHead()); });
    EXPECT_EQ(std::tuple(vortex.rateCounter.rate.value, vortex.speed.value, vortex.swirl.value,
                         vortex.swirlReversed.value, vortex.sector.value, vortex.sector.spread.value,
                         vortex.armCount.value, vortex.windowSpin.value, vortex.windowSpinReversed.value,
                         vortex.range.value),
              std::tuple(250u, 30u, 150u, 1, 45u, 20u, 4u, 3u, 1, 600u));
    const auto baseWritten = Written([&](IOF_Archive& archive) { vortex.WriteRecord(archive); });
    EXPECT_EQ(Saved(vortex), Bytes().Head("QMI_VortexPtclSys", 1).Raw(own).Raw(baseWritten));
}

TEST(VortexVel, SendsOutAndTurns)
{
    MediaParamT<D3DXVECTOR3> centre(D3DXVECTOR3(100, 100, 0));
    UINTSclaleTo<float> speed(25, 2.0f); // 50 px/s
    UINTSclaleTo<float> swirl(50, 0.01f);
    MediaParamT<int> reversed(0);
    // The routine sees later changes to its parameters, which the loop below relies on when it
    // flips the direction. They therefore have to outlive it.
    IPR_VortexVel routine(centre, speed, swirl, reversed);
    struct Case {
        D3DXVECTOR3 at;
        int reversed;
        D3DXVECTOR3 velocity;
    };
    // 20 px right of the centre: out along +x at 50, and across at 0.5 x 20 = 10.
    const Case cases[] = {{{100, 100, 0}, 0, {7, 8, 0}},
                          {{120, 100, 0}, 0, {50, 10, 0}},
                          {{120, 100, 0}, 1, {50, -10, 0}},
                          {{100, 80, 0}, 0, {10, -50, 0}}};
    // At the centre there is no outward direction, so the old velocity 7, 8 stays. Elsewhere it is
    // replaced, not added to. At 20 px above the centre, outward is 50 along -y and the swirl
    // gives 10 along +x.
    for (const Case& given : cases) {
        ParticleBody particle(given.at);
        particle.velocity = {7, 8, 0};
        reversed.value = given.reversed;
        EXPECT_TRUE(routine.Apply(0.1f, particle));
        EXPECT_NEAR(particle.velocity.x, given.velocity.x, 1e-4);
        EXPECT_NEAR(particle.velocity.y, given.velocity.y, 1e-4);
    }
}

class Vortex : public testing::Test {
protected:
    Vortex()
    {
        vortex.emitter.point.value = {400, 300, 0};
        vortex.speed.SetValue(50); // 100 px/s
        vortex.range.value = 200;  // 2 s
        vortex.sector.SetValue(0);
        vortex.sector.spread.value = 20;
        vortex.armCount.value = 4;
        vortex.windowSpin.SetValue(0);
    }

    QMI_VortexPtclSys vortex;
};

TEST_F(Vortex, PicksAnArmThenAnAngleInItsWindow)
{
    std::srand(1);
    ParticleBody particle(vortex.emitter.point.value);
    vortex.SetUp(particle);
    unsigned state = 1;
    // Repeats the C generator as integers, because the arm is picked with a remainder and not with
    // a fraction.
    const auto next = [&] {
        state = state * 214013u + 2531011u;
        return static_cast<int>(state >> 16 & 0x7FFF);
    };
    for (int i = 0; i < 4; ++i) // the appearance's draws
        next();
    // The arm has to be drawn before the angle. From seed 1 these two draws are 19169 and 15724:
    // 19169 % 4 is arm 1, and 90 + 9.6 - 10 gives about 89.6 degrees, almost straight up. Angles
    // count anticlockwise on the screen, hence the minus sign on y below.
    const int arm = next() % 4;
    const float degrees = arm * 90.0f + next() / 32767.0f * 20 - 10;
    const float radians = degrees * 3.1415927f / 180;
    EXPECT_NEAR(particle.velocity.x, 100 * std::cos(radians), 1e-3);
    EXPECT_NEAR(particle.velocity.y, -100 * std::sin(radians), 1e-3);
    // The vortex routine leaves a particle at the exact centre alone, so the velocity given by
    // SetUp is what first carries it outwards.
    EXPECT_EQ(particle.routines.size(), 2u) << "kinematics, then the vortex";
    // The lifetime follows from the range: 200 px at 100 px/s is 2 s.
    EXPECT_EQ(particle.lifeRoutine->AsAge()->GetLifetime(), 2);
}

TEST_F(Vortex, TurnsItsWindowsByTheClock)
{
    vortex.armCount.value = 1;
    vortex.sector.spread.value = 0;
    vortex.windowSpin.SetValue(10); // 20 degrees a second
    // Emit is called for its effect on the clock. One arm without spread takes the randomness out
    // of the direction, so the turned angle can be compared directly.
    vortex.Emit(0.5f);              // 10 degrees turned
    for (const auto& [reversed, degrees] : {std::pair(0, -10.0f), {1, 10.0f}}) {
        // The flag is applied when a particle is set up, so the same clock gives -10 or 10 degrees
        // without another Emit.
        vortex.windowSpinReversed.value = reversed;
        ParticleBody particle(vortex.emitter.point.value);
        vortex.SetUp(particle);
        const float radians = degrees * 3.1415927f / 180;
        EXPECT_NEAR(particle.velocity.x, 100 * std::cos(radians), 1e-3) << reversed;
        EXPECT_NEAR(particle.velocity.y, -100 * std::sin(radians), 1e-3) << reversed;
    }
}

TEST_F(Vortex, ParticlesFollowTheCentreAndNoArmsCountAsOne)
{
    // Zero arms must be treated as one, since the arm is chosen by a remainder and dividing by
    // zero is undefined.
    vortex.armCount.value = 0;
    vortex.swirl.SetValue(0);
    vortex.rateCounter.rate.SetValue(50);
    for (int i = 0; i < 10; ++i)
        vortex.Advance(0.1f);
    ASSERT_FALSE(vortex.particles.empty());
    vortex.emitter.point.value = {400, 1000, 0};
    vortex.Advance(0.1f);
    for (const ParticleRef& particle : vortex.particles) {
        // Particles born in the last step are at most 0.1 s old and start from the new centre in
        // their own direction, so they are left out.
        if (particle->age > 0.15f) {
            EXPECT_LT(particle->velocity.y, -95) << "now heading away from the centre far below";
        }
    }
}

TEST_F(Vortex, ASpentParticleLendsItsBodyAndRoutineToTheNext)
{
    vortex.rateCounter.rate.SetValue(50);
    // Collects the addresses of the bodies and of their vortex routines, which stand last in the
    // list of routines. Equal sets later mean that the same objects were used again.
    const auto parts = [&] {
        std::set<const void*> made;
        for (const ParticleRef& particle : vortex.particles)
            made.insert({particle.Get(), particle->routines.back().Get()});
        return made;
    };
    vortex.Advance(0.1f);
    const std::set<const void*> first = parts();
    ASSERT_FALSE(first.empty());
    vortex.rateCounter.rate.SetValue(0);
    // Emission is off, so 3 s against a lifetime of 2 s empties the list.
    vortex.Advance(3); // past the range
    ASSERT_TRUE(vortex.particles.empty());
    // Blocks of the same sizes held meanwhile, so that freed memory could not come back by chance.
    std::vector<std::unique_ptr<ParticleBody>> heldBodies;
    std::vector<std::unique_ptr<IPR_VortexVel>> heldRoutines;
    // The set counts bodies and routines together, so more blocks of each kind are held than were
    // released.
    for (size_t i = 0; i < first.size(); ++i) {
        heldBodies.push_back(std::make_unique<ParticleBody>(D3DXVECTOR3(0, 0, 0)));
        heldRoutines.push_back(std::make_unique<IPR_VortexVel>(vortex.emitter.point, vortex.speed, vortex.swirl,
                                                              vortex.swirlReversed));
    }
    vortex.rateCounter.rate.SetValue(50);
    vortex.Advance(0.1f);
    EXPECT_EQ(parts(), first);
}

class VortexDraw : public RendererTest {};

TEST_F(VortexDraw, OneArmWithoutSwirlIsAStraightRay)
{
    screen.layout.pictureSize = {800, 600};
    QMI_VortexPtclSys settings;
    settings.renderData.effectLink = FileEffect(resources, BuiltEffect(L"particle"));
    settings.renderData.imageSet.value.links = {
        resources.AddImageData(FileLinkData(L"d.png", SolidPng(8, 8, kWhite)))};
    settings.renderData.size.value = 6;
    settings.renderData.colour.color.value = 0x0000FF;
    settings.emitter.point.value = {100, 300, 0};
    settings.speed.SetValue(100); // 200 px/s
    settings.range.value = 600;
    settings.armCount.value = 1;
    settings.windowSpin.SetValue(0);
    // At 200 px/s, 50 particles a second are 4 px apart. With quads 6 px wide they overlap into an
    // unbroken ray.
    settings.rateCounter.rate.SetValue(250); // 50 a second
    QMI_ParticleSystemMech mech(settings.Clone());
    for (int frame = 1; frame <= 60; ++frame)
        mech.Update(frame / 60.0f);
    int waiting = 0;
    const Image frame = Drawn([&] { mech.Render(layer, &waiting); });
    int lit = 0, off = 0;
    for (unsigned y = 0; y < 600; ++y) {
        for (unsigned x = 0; x < 800; ++x) {
            // The colour setting has red in its lowest byte, while the pixel read back has it in
            // bits 16 to 23. The quads reach 3 px either side of y 300, so a limit of 5 leaves
            // room for rasterising.
            if ((frame.Rgb(x, y) >> 16 & 0xFF) > 60) {
                ++lit;
                off += std::abs(static_cast<int>(y) - 300) > 5;
            }
        }
    }
    EXPECT_GT(lit, 500);
    EXPECT_EQ(off, 0);
    // This pixel is 150 px from the centre, which a particle covers in 0.75 s, less than the
    // second simulated.
    EXPECT_THAT(frame.Rgb(250, 300), IsColour(kRed));
}

} // namespace
