/*
 * Tests particle systems that release a burst or a steady stream. The record tests build byte
 * streams by hand, in which a derived type's record wraps the record of the type it extends, and
 * check what old and new versions are read as. The behaviour tests set fields, call Advance or
 * Reset and inspect the particles. Where positions are random they seed std::srand and replay the
 * same numbers through Fraction, so the order in which an emitter draws its numbers is part of
 * what is tested.
 */
#include "particles/SplashSystems.h"
#include "tests/support/Bytes.h"
#include "tests/support/Matchers.h"

#include <cmath>

namespace {

// A base record of version 4, written out field by field. Splash records of version 1 and of
// version 2 both end with it here, so the version of the base is independent of theirs.
Bytes BaseRecord()
{
    return Bytes()
        .Head("QMI_ParticleSystemCtrl", 4)
        .Int({0, 0})
        .Link("", 0)
        .Int({100, 8, 0xFFFFFF, 0, 0, 0, 0, 100})
        .DefaultObjectBase();
}

// The corners run left top, left bottom, right top, right bottom, each with z = 0: a rectangle of
// 200 x 100 centred on (110, 70).
Bytes Quad()
{
    return Bytes().Float({10, 20, 0, 10, 120, 0, 210, 20, 0, 210, 120, 0});
}

/// Fields 1 to 7 of a splash: the quad, the sector emitter (point, radius, angle, spread), kind, count.
Bytes FirstFields()
{
    // Versions 1 and 2 of the splash record share these fields and differ in the integers that
    // follow them.
    return Bytes().Raw(Quad()).Float({300, 200, 0}).Int({40, 90, 60, 1, 12});
}

template <class T>
std::unique_ptr<T> Read(ByteSpan bytes)
{
    auto system = std::make_unique<T>();
    // The head comes off the stream first and its result goes to ReadRecord, since the version
    // decides the layout of what follows.
    ReadAll(bytes, [&](IOF_Archive& archive) { system->ReadRecord(archive, archive.ReadHead()); });
    return system;
}

struct OldCase {
    // These are 64 bits wide because 4000000000 does not fit a signed 32-bit integer, and the sum
    // of three such times overflows an unsigned one too.
    int64_t t1, t2, t3, shape;
    unsigned lifetime, alphaGrow, alphaFade, sizeGrow, sizeFade;
};

TEST(SplashRecord, OldVersionsTurnTheirTimesIntoALifetimeAndAnEnvelope)
{
    // The lifetime is t1 + t2 + t3, capped at 0xFFFFFFFF. The envelope ends its growth at t1 and
    // starts its fade at t1 + t2, as whole percentages of the sum: 50 / 200 = 25 and 150 / 200 =
    // 75. Shape 0 gives these to the alpha, shape 1 to the size, and the other envelope stays at 0
    // and 100. A sum of zero also gives 0 and 100. The last case takes its percentages from the
    // uncapped sum and rounds down: 8 / 12 becomes 66.
    const OldCase cases[] = {
        {50, 100, 50, 0, 200, 25, 75, 0, 100},
        {50, 100, 50, 1, 200, 0, 100, 25, 75},
        {0, 0, 0, 0, 0, 0, 100, 0, 100},
        {4000000000, 4000000000, 4000000000, 0, 0xFFFFFFFF, 33, 66, 0, 100},
    };
    for (const OldCase& given : cases) {
        const auto splash =
            Read<QMI_SplashPtclSys>(Bytes()
                                        .Head("QMI_SplashPtclSys", 1)
                                        .Raw(FirstFields())
                                        .Int({30, -5, given.t1, given.t2, given.t3, given.shape})
                                        .Raw(BaseRecord()));
        const ParticleRenderData& data = splash->renderData;
        EXPECT_EQ(splash->lifetime.value, given.lifetime) << given.t1;
        EXPECT_EQ(std::tuple(data.alphaEnvelope.growInEnd.value, data.alphaEnvelope.fadeOutStart.value,
                             data.sizeEnvelope.growInEnd.value, data.sizeEnvelope.fadeOutStart.value),
                  std::tuple(given.alphaGrow, given.alphaFade, given.sizeGrow, given.sizeFade))
            << given.t1 << " " << given.shape;
        EXPECT_EQ(data.sizeVariation.value, 30u);
        // Version 1 is given no direction or speed for the motion, so these come out as a full
        // circle and no movement.
        EXPECT_EQ(std::tuple(splash->sector.spread.value, splash->speed.value), std::tuple(360u, 0u));
        EXPECT_EQ(std::tuple(splash->sectorEmitter.radius.value, splash->emitterKind.value,
                             splash->burstCount.value),
                  std::tuple(40u, 1, 12u));
    }
}

TEST(SplashRecord, NewerVersionsAndTheSprays)
{
    const Bytes splashRecord =
        Bytes().Head("QMI_SplashPtclSys", 2).Raw(FirstFields()).Int({150, 270, 30, 80}).Raw(BaseRecord());
    const auto splash = Read<QMI_SplashPtclSys>(splashRecord);
    EXPECT_EQ(std::tuple(splash->lifetime.value, splash->sector.value, splash->sector.spread.value,
                         splash->speed.value),
              std::tuple(150u, 270u, 30u, 80u));
    EXPECT_EQ(splash->rectEmitter.rectangle.corners[3].value, D3DXVECTOR3(210, 120, 0));
    EXPECT_EQ(splash->sectorEmitter.point.value, D3DXVECTOR3(300, 200, 0));

    // A spray stores its rate and then a complete splash record with its own head, so the speed of
    // 80 is read from the inner record.
    const auto spray =
        Read<QMI_SprayPtclSys>(Bytes().Head("QMI_SprayPtclSys", 2).Int({500}).Raw(splashRecord));
    EXPECT_EQ(std::tuple(spray->rateCounter.rate.value, spray->speed.value), std::tuple(500u, 80u));
    // A spray of version 1 has a rectangle but no sector emitter, so the kind becomes 0. Its times
    // of 50, 100 and 50 convert as in the first old splash case.
    const auto old = Read<QMI_SprayPtclSys>(Bytes()
                                                .Head("QMI_SprayPtclSys", 1)
                                                .Int({500})
                                                .Raw(Quad())
                                                .Int({0, 0, 50, 100, 50, 0})
                                                .Raw(BaseRecord()));
    EXPECT_EQ(std::tuple(old->emitterKind.value, old->lifetime.value,
                         old->renderData.alphaEnvelope.growInEnd.value),
              std::tuple(0, 200u, 25u));

    const Bytes sprayRecord = Bytes().Head("QMI_SprayPtclSys", 2).Int({500}).Raw(splashRecord);
    // Fog and bokeh each put one more integer in front of a complete spray record, which makes
    // three heads before the base. The bokeh value is signed.
    const auto fog = Read<LW_PtclFog>(Bytes().Head("LW_PtclFog", 1).Int({9}).Raw(sprayRecord));
    EXPECT_EQ(std::pair(fog->fogValue.value, fog->rateCounter.rate.value), std::pair(9u, 500u));
    const auto bokeh = Read<LW_BokehLights>(Bytes().Head("LW_BokehLights", 1).Int({-4}).Raw(sprayRecord));
    EXPECT_EQ(std::pair(bokeh->bokehValue.value, bokeh->speed.value), std::pair(-4, 80u));

    const auto base = Written([&](IOF_Archive& archive) { splash->WriteRecord(archive); });
    const Bytes written =
        Bytes().Head("QMI_SplashPtclSys", 2).Raw(FirstFields()).Int({150, 270, 30, 80}).Raw(base);
    EXPECT_EQ(Saved(*splash), written);
    EXPECT_EQ(Saved(*fog),
              Bytes().Head("LW_PtclFog", 1).Int({9}).Head("QMI_SprayPtclSys", 2).Int({500}).Raw(written));
}

float Fraction(unsigned& state)
{
    // This repeats the rand() of the Microsoft C runtime, so a state of 1 matches std::srand(1).
    // The multiplication relies on unsigned wrap-around. From 1 the state becomes 2745024, whose
    // upper bits give 41, so the first result is 41 / 32767, about 0.00125. Both 0 and 1 can
    // occur.
    state = state * 214013u + 2531011u;
    return static_cast<float>(state >> 16 & 0x7FFF) / 32767.0f;
}

TEST(Splash, TheKindPicksTheEmitterAndTheMotionStaysInTheSector)
{
    QMI_SplashPtclSys splash;
    splash.rectEmitter.rectangle.SetCenteredRect(200, 100, {110, 70, 0});
    splash.sectorEmitter.point.value = {300, 200, 0};
    splash.sectorEmitter.radius.value = 40;
    splash.sectorEmitter.sector.SetValue(90);
    splash.sectorEmitter.sector.spread.value = 60;
    splash.burstCount.value = 200;
    splash.lifetime.SetValue(100);
    splash.sector.SetValue(45);
    splash.sector.spread.value = 30;
    splash.speed.SetValue(50);

    std::srand(1);
    // A step of zero still releases the whole burst, and as no time passes the particles are still
    // at the places where they were emitted.
    splash.Advance(0);
    ASSERT_EQ(splash.particles.size(), 200u);
    unsigned lcg = 1;
    // The declarators are evaluated from left to right, so y gets the first number, about 20.13,
    // and x the second. Swapping them would break the match with the emitter.
    const float y = Fraction(lcg) * 100 + 20, x = Fraction(lcg) * 200 + 10;
    EXPECT_THAT(splash.particles[0]->position, IsAt(x, y)) << "the rectangle draws y, then x";
    for (const ParticleRef& particle : splash.particles) {
        const D3DXVECTOR3& v = particle->velocity;
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), 50, 1e-3);
        // The fan turns the other way from the direction's angle: 360 - (45 + u).
        const float degrees = std::atan2(v.y, v.x) * 180 / 3.1415927f;
        // The bounds are 45 - 30 and 45 + 30 degrees with the sign turned, -15 and -75, with 0.01
        // to spare for rounding.
        EXPECT_GE(degrees, -75.01f);
        EXPECT_LE(degrees, -14.99f);
    }

    splash.emitterKind.value = 1;
    // The reset lets the burst run again, so that particle 0 comes from the newly chosen emitter.
    // Both generators then start over from 1 to stay in step.
    splash.Reset();
    std::srand(1);
    splash.Advance(0);
    lcg = 1;
    const float r = Fraction(lcg) * 40;
    // The emitter's spread is the full width about its direction: 60 degrees around 90 reach from
    // 60 to 120. The sine is subtracted below because y grows downwards.
    const float angle = (Fraction(lcg) * 60 + 60) * 3.1415927f / 180;
    EXPECT_THAT(splash.particles[0]->position, IsAt(300 + r * std::cos(angle), 200 - r * std::sin(angle)))
        << "the sector draws the distance, then the angle";
    EXPECT_NE(splash.particles[0]->alphaSeed, 0) << "unlike a burst's";
}

/// A timeline that the test sets frame by frame.
class Scripted : public QMI_Timing {
public:
    void Set(TimingState newState, float newVisibility) { Enter(newState, newVisibility); }
};

TEST(Splash, EmitsAsTheFadeInRevealsAndStartsAgainWhenHidden)
{
    QMI_SplashPtclSys splash;
    splash.burstCount.value = 23;
    // Long enough that no particle dies during the test, so the size of the list is the number
    // emitted so far.
    splash.lifetime.SetValue(10000);
    auto owned = std::make_unique<Scripted>();
    // The reference is taken before the pointer is moved away; the timing then owns the timeline,
    // and the test keeps steering it through this.
    Scripted& timeline = *owned;
    splash.timing.SetTimeline(std::move(owned));
    for (int frame = 1; frame <= 10; ++frame) {
        timeline.Set(TimingState::FadingIn, frame / 10.0f);
        splash.Advance(0.02f);
        // The total follows the visibility, rounded down: 2.3 gives 2 in frame 1, 11.5 gives 11 in
        // frame 5, and frame 10 completes the 23.
        ASSERT_EQ(splash.particles.size(), static_cast<size_t>(std::floor(frame / 10.0f * 23))) << frame;
    }
    // Being hidden starts the count over but keeps the living particles, so showing it again adds
    // a full burst: 23 + 23 = 46.
    timeline.Set(TimingState::Hidden, 0);
    splash.Advance(0.02f);
    timeline.Set(TimingState::Shown, 1);
    splash.Advance(0.02f);
    EXPECT_EQ(splash.particles.size(), 46u);
}

TEST(Fog, CountsInHundredthsAndPrewarmsEightSeconds)
{
    LW_PtclFog fog;
    fog.rateCounter.rate.SetValue(100); // one a second
    fog.lifetime.SetValue(100000);
    // Rate and lifetime must be set before this, as the reset runs the prewarm: 80 steps for eight
    // seconds, at one particle a second, leave 8 particles.
    fog.Reset();
    EXPECT_EQ(QMI_ParticleSystemCtrl::PrewarmSteps(fog.GetPrewarmTime()), 80);
    EXPECT_EQ(fog.particles.size(), 8u);
    fog.speed.SetValue(100);
    fog.renderData.spinSpeed.SetValue(100);
    // The fog's speed is also scaled by a hundredth, 100 to 1, while its spin has a finer scale,
    // 100 to 0.05.
    EXPECT_FLOAT_EQ(fog.speed.result, 1);
    EXPECT_FLOAT_EQ(fog.renderData.spinSpeed.result, 0.05f);
    EXPECT_FLOAT_EQ(LW_PtclFog(fog).rateCounter.rate.result, 1) << "a copy keeps the scales";
}

} // namespace
