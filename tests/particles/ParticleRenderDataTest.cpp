/*
 * Checks the settings of a particle system from the stored block to the finished particle: reading
 * and writing the block, copying and assigning, setting up new particles, size and alpha over a
 * life, the clocks, and textures and effects on a device. Blocks are put together from numbered
 * items, so a layout is the set of items it holds. A setting has two sides, the stored whole
 * number and the scaled result that SetValue or a copy works out from it. The tests of random
 * setup depend on the order in which rand is called.
 */
#include "particles/ParticleRenderData.h"
#include "core/resources/DocResManager.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/Recorder.h"

#include <filesystem>
#include <fstream>

namespace {

/// The items of a layout-10 block, spelled out one by one; an older layout holds some of them.
Bytes Item(int item, int alphaAgain = 35)
{
    switch (item) {
    case 1:
        return Bytes().Text("set name");
    case 2:
        return Bytes().Int({1}).Link("C:\\spark.png", 77);
    case 3:
        return Bytes().Int({7});
    case 4:
        return Bytes().Link("spark.fxo", 5);
    case 5:
        return Bytes().Int({150, 1, 0, 1, 32, 0x0000FF, 20});
    case 6:
        return Bytes().Int({10, 70, 20, 60, 30, 40, 2, 8, 25, 1});
    case 7:
        // The last two both go into the alpha start factor, the second over the first: 15 and 35
        // leave 35. Passing 15 for the second gives a block that can be written back unchanged.
        return Bytes().Int({5, 50, 15, alphaAgain});
    case 8:
        return Bytes().Int({1, 45, 10});
    case 9:
        return Bytes().Int({1, 60, 0x00FF00, 150, 3});
    case 10:
        return Bytes().Link("quorvel.dll", 202);
    case 11:
        return Bytes().Int({120, 30, 1, 80, 40, 2});
    case 12:
        return Bytes().Int({17, 2, 20, 50});
    case 13:
        return Bytes().Int({3, 60, 1, 4, 70, 2});
    }
    return {};
}

/// The items that each layout adds, by layout.
constexpr int kFirstLayout[14] = {0, 7, 1, 7, 1, 1, 2, 3, 4, 5, 6, 8, 9, 10};

Bytes Layout(int layout, int alphaAgain = 35)
{
    Bytes bytes;
    // Items go in by their number, not by the layout that brought them. Layout 1 holds items 2, 4
    // and 5; from layout 7 on, items 1 and 3 stand before and between them, so a reader can't
    // treat newer items as a tail added at the end.
    for (int item = 1; item <= 13; ++item) {
        if (layout >= kFirstLayout[item])
            bytes.Raw(Item(item, alphaAgain));
    }
    return bytes;
}

std::unique_ptr<ParticleRenderData> ReadLayout(ByteSpan bytes, int layout)
{
    // Starts from a new object, so whatever the layout lacks keeps its default, such as a size
    // fade-out start of 100 before layout 2.
    auto data = std::make_unique<ParticleRenderData>();
    ReadAll(bytes, [&](IOF_Archive& archive) { data->ReadRecord(archive, layout); });
    return data;
}

// Expected values that depend on the layout. Where an item is missing the default stands, except
// for the rotation mode, which layouts 1 to 3 derive from the spin speed.
struct LayoutCase {
    int layout;
    std::string name;
    int number;
    unsigned sizeFadeOut;
    unsigned alphaStart;
    int rotationMode;
    unsigned baseAngle;
    int glowMode;
    int alphaModulation;
    int flags;
    int swingAcross;
};

class Layouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layouts, ReadTheirItemsInOrder)
{
    const LayoutCase& given = GetParam();
    const auto data = ReadLayout(Layout(given.layout), given.layout);
    EXPECT_EQ(data->imageSet.value.links.size(), 1u);
    EXPECT_EQ(data->effectLink.value.path, L"spark.fxo");
    EXPECT_EQ(std::tuple(data->textureSpeed.value, data->mirrorU.value, data->size.value,
                         data->colour.color.value, data->colour.transparency.value),
              std::tuple(150u, 1, 32u, 0xFFul, 20u));
    EXPECT_EQ(data->imageSet.value.name, std::wstring(given.name.begin(), given.name.end()));
    EXPECT_EQ(data->imageSet.value.number, given.number);
    EXPECT_EQ(data->sizeEnvelope.fadeOutStart.value, given.sizeFadeOut);
    EXPECT_EQ(data->alphaEnvelope.startFactor.value, given.alphaStart);
    EXPECT_EQ(data->alphaEnvelope.endFactor.value, 0u) << "never stored";
    EXPECT_EQ(data->rotationMode.value, given.rotationMode);
    EXPECT_EQ(data->baseAngle.value, given.baseAngle);
    EXPECT_EQ(data->glowMode.value, given.glowMode);
    EXPECT_EQ(data->alphaModulation.kind.value, given.alphaModulation);
    EXPECT_EQ(data->renderFlags, given.flags);
    EXPECT_EQ(data->swingAcross.kind.value, given.swingAcross);
}

// Layouts 1 to 3 spin when the spin speed (8 from layout 2) is not zero; item 7 puts both alpha values
// into the start factor.
INSTANTIATE_TEST_SUITE_P(Cases, Layouts,
                         testing::Values(LayoutCase{1, "", 0, 100, 0, 0, 0, 0, 0, 0, 0},
                                         LayoutCase{2, "", 0, 70, 0, 2, 0, 0, 0, 0, 0},
                                         LayoutCase{3, "", 0, 70, 35, 2, 0, 0, 0, 0, 0},
                                         LayoutCase{4, "", 0, 70, 35, 1, 45, 0, 0, 0, 0},
                                         LayoutCase{5, "", 0, 70, 35, 1, 45, 1, 0, 0, 0},
                                         LayoutCase{6, "", 0, 70, 35, 1, 45, 1, 0, 0, 0},
                                         LayoutCase{7, "set name", 7, 70, 35, 1, 45, 1, 0, 0, 0},
                                         LayoutCase{8, "set name", 7, 70, 35, 1, 45, 1, 1, 0, 0},
                                         LayoutCase{9, "set name", 7, 70, 35, 1, 45, 1, 1, 17, 0},
                                         LayoutCase{10, "set name", 7, 70, 35, 1, 45, 1, 1, 17, 2}),
                         [](const auto& info) { return "Layout" + std::to_string(info.param.layout); });

TEST(ParticleRenderData, LayoutTenHoldsEverySetting)
{
    const auto data = ReadLayout(Layout(10), 10);
    EXPECT_EQ(std::tuple(data->sizeEnvelope.growInEnd.value, data->alphaEnvelope.growInEnd.value,
                         data->alphaEnvelope.fadeOutStart.value, data->sizeVariation.value,
                         data->alphaVariation.value),
              std::tuple(10u, 20u, 60u, 30u, 40u));
    EXPECT_EQ(
        std::tuple(data->spinSign.value, data->spinSpeed.value, data->spinVariation.value, data->blend.value),
        std::tuple(2, 8u, 25u, 1));
    EXPECT_EQ(std::tuple(data->sizeEnvelope.startFactor.value, data->sizeEnvelope.endFactor.value),
              std::tuple(5u, 50u));
    EXPECT_EQ(data->spread.value, 10u);
    EXPECT_EQ(std::tuple(data->blurAmount.value, data->glowColour.value, data->glowBrightness.value,
                         data->glowPasses.value),
              std::tuple(60u, 0xFF00ul, 150u, 3));
    EXPECT_EQ(std::tuple(data->alphaModulation.amplitude.value, data->alphaModulation.frequency.value,
                         data->sizeModulation.amplitude.value, data->sizeModulation.kind.value),
              std::tuple(120u, 30u, 80u, 2));
    EXPECT_EQ(std::tuple(data->gravityMode.value, data->gravity.value, data->airResistance.value),
              std::tuple(2, 20u, 50u));
    EXPECT_EQ(std::tuple(data->swingAlong.amplitude.value, data->swingAlong.kind.value,
                         data->swingAcross.frequency.value),
              std::tuple(3u, 1, 70u));
    // The modulations notify as they read; the rest is stored raw and scaled only by a copy.
    EXPECT_FLOAT_EQ(data->alphaModulation.frequency.result, 3);
    EXPECT_EQ(data->sizeVariation.result, 0);
    EXPECT_EQ(data->gravity.result, 0);
}

TEST(ParticleRenderData, WritesLayoutTenAndReadsBackWhatItWrote)
{
    const Bytes defaults = Bytes()
                               .Text("")
                               .Int({0})
                               .Int({0})
                               .Link("", 0)
                               .Int({1, 0, 0, 0, 0, 0xFFFFFF, 0})
                               .Int({0, 100, 0, 100, 0, 0, 0, 0, 0, 0})
                               .Int({0, 0, 0, 0})
                               .Int({0, 0, 0})
                               .Int({0, 50, 0xFFFF, 100, 2})
                               .Link("quorvel.dll", 202)
                               .Int({100, 50, 0, 100, 50, 0})
                               .Int({0, 0, 0, 0})
                               .Int({100, 50, 0, 100, 50, 0});
    ParticleRenderData fresh;
    EXPECT_EQ(Written([&](IOF_Archive& archive) { fresh.WriteRecord(archive); }), defaults);

    // The block has two places for the alpha start factor but the object keeps one value, which is
    // written to both. With the usual 15 and 35 the block would come back as 35 and 35, so equal
    // values are needed for a comparison byte by byte.
    const Bytes stored = Layout(10, 15);
    const auto data = ReadLayout(stored, 10);
    EXPECT_EQ(Written([&](IOF_Archive& archive) { data->WriteRecord(archive); }), stored);
}

TEST(ParticleRenderData, UnknownLayoutsAndTruncatedBlocksAreDocumentErrors)
{
    for (int layout : {0, 11, -1}) {
        ParticleRenderData data;
        ResourceBuffer buffer(Layout(10));
        IOF_Archive archive(buffer);
        EXPECT_THROW(data.ReadRecord(archive, layout), DocumentError) << layout;
    }
    const Bytes whole = Layout(10);
    // Every proper prefix of the block must fail, down to the empty one, so no item may be taken
    // as optional at the end. The whole block is left out, as it reads without error.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        GuardedBytes part(ByteSpan(whole).first(cut));
        ParticleRenderData data;
        ResourceBuffer buffer(part);
        IOF_Archive archive(buffer);
        EXPECT_THROW(data.ReadRecord(archive, 10), DocumentError) << cut;
    }
}

TEST(ParticleRenderData, ACopyScalesEverySettingAndSharesNothing)
{
    const auto original = ReadLayout(Layout(10), 10);
    // An extra sequence on the original shows below whether the copy takes it over; a copy starts
    // without any and has to resolve its own.
    original->textureSequences.emplace_back();
    original->spinSpeed.SetValue(8);
    const ParticleRenderData copy(*original);
    // Each setting has its own scale: 150 gives 1.5 here, a spin speed of 8 gives 8 / 20 = 0.4, a
    // spin variation of 25 gives 1 - 0.25 = 0.75, and a gravity of 20 gives 20 * 5 = 100.
    EXPECT_FLOAT_EQ(copy.textureSpeed.result, 1.5f);
    EXPECT_FLOAT_EQ(copy.sizeEnvelope.growInEnd.result, 0.1f);
    EXPECT_FLOAT_EQ(copy.alphaEnvelope.startFactor.result, 0.35f);
    EXPECT_FLOAT_EQ(copy.sizeVariation.result, 0.3f);
    EXPECT_FLOAT_EQ(copy.alphaVariation.result, 0.4f);
    EXPECT_FLOAT_EQ(copy.spinSpeed.result, 0.4f);
    EXPECT_FLOAT_EQ(copy.spinVariation.result, 0.75f);
    EXPECT_FLOAT_EQ(copy.glowBrightness.result, 3);
    EXPECT_FLOAT_EQ(copy.gravity.result, 100);
    EXPECT_FLOAT_EQ(copy.airResistance.result, 0.5f);
    EXPECT_FLOAT_EQ(copy.sizeModulation.amplitude.result, 0.4f);
    EXPECT_FLOAT_EQ(copy.swingAlong.amplitude.result, 3);
    EXPECT_EQ(copy.colour.Alpha(), 204);
    EXPECT_EQ(copy.blurAmount.value, 60u);
    // blurAmount is another name for the amount of the glow surface. In a copy it must refer to
    // the copy's own surface, or changing one object would change the blur of the other.
    EXPECT_EQ(&copy.blurAmount, &copy.glowSurface.amount);
    EXPECT_EQ(copy.renderFlags, 17);
    EXPECT_TRUE(copy.textureSequences.empty());
    EXPECT_FALSE(copy.effect);
    EXPECT_EQ(copy.glowSurface.sourceWidth, 0u);
}

TEST(ParticleRenderData, AssignNotifiesOnlyWhatChanges)
{
    const auto source = ReadLayout(Layout(10), 10);
    ParticleRenderData target(*source);
    Recorder size(target.size), name(target.textureName), images(target.imageSet), effect(target.effectLink),
        gravity(target.gravity), spin(target.spinSpeed), modulation(target.sizeModulation.kind),
        envelope(target.alphaEnvelope.startFactor), blur(target.blurAmount);
    target.Assign(*source);
    EXPECT_EQ(size.calls + name.calls + images.calls + effect.calls + gravity.calls + spin.calls +
                  modulation.calls + envelope.calls + blur.calls,
              0);

    ParticleRenderData changed(*source);
    // Written straight to value, so nothing is scaled or notified in this object; Assign has to
    // compare the values and do the scaling for the target.
    changed.size.value = 64;
    changed.imageSet.value.name = L"other";
    changed.gravity.value = 3;
    changed.sizeModulation.kind.value = 0;
    changed.alphaEnvelope.startFactor.value = 1;
    changed.blurAmount.value = 10;
    target.Assign(changed);
    EXPECT_EQ(std::tuple(size.calls, images.calls, gravity.calls, modulation.calls, envelope.calls,
                         name.calls, effect.calls, spin.calls),
              std::tuple(1, 1, 1, 1, 1, 0, 0, 0));
    EXPECT_EQ(target.imageSet.value.name, L"other");
    // The target scales the new value itself, 3 * 5 = 15, instead of taking the result of the
    // source, which still stands at 100.
    EXPECT_FLOAT_EQ(target.gravity.result, 15);
    EXPECT_EQ(target.blurAmount.value, 10u);
}

float Fraction(int draw)
{
    return static_cast<float>(draw) / 32767.0f;
}

TEST(ParticleRenderData, InitParticleDrawsSeedsSpinAndAngleInOrder)
{
    ParticleRenderData data;
    data.spinVariation.SetValue(25); // j = 0.75
    data.baseAngle.value = 30;
    data.spread.value = 10;
    const float magnitude = Fraction(41) * 0.25f + 0.75f;
    // After srand(1) the draws are 41, 18467, 6334, 26500 and 19169. The first three go to the
    // spin, the size seed and the alpha seed. Signs 0, 1 and 7 need no draw of their own and leave
    // 26500 to the angle; sign 2 spends it on choosing the sign, so the angle gets 19169. Sign 7
    // gives no spin yet uses up the first draw all the same.
    for (const auto& [sign, spin, angleDraw] :
         {std::tuple(0, magnitude, 26500), {1, -magnitude, 26500}, {2, magnitude, 19169}, {7, 0.0f, 26500}}) {
        data.spinSign.value = sign;
        std::srand(1);
        ParticleBody particle({0, 0, 0});
        data.InitParticle(particle);
        EXPECT_EQ(particle.sizeSeed, Fraction(18467));
        EXPECT_EQ(particle.alphaSeed, Fraction(6334));
        EXPECT_EQ(particle.spin, spin) << sign; // 26500 is even
        D3DXMATRIX expected;
        // The draw of 26500 gives 0.8087 * 20 - 10 = 6.17 degrees on top of the base of 30, about
        // 36.17 in all, negated and turned into radians.
        D3DXMatrixRotationZ(&expected, -((30 + (Fraction(angleDraw) * 2 * 10 - 10)) * 3.1415927f / 180));
        EXPECT_TRUE(particle.orientation == expected) << sign;
        EXPECT_TRUE(particle.routines.empty());
        EXPECT_FALSE(particle.lifeRoutine);
    }
}

TEST(ParticleRenderData, InitParticleAppendsModulationsSwingsAndAirInOrder)
{
    ParticleRenderData data;
    data.alphaModulation.kind.value = ParticleModulation::Harmonic;
    data.sizeModulation.kind.value = ParticleModulation::Noise;
    data.swingAlong.kind.value = data.swingAcross.kind.value = ParticleModulation::Harmonic;
    data.renderFlags = ParticleRenderData::Swings | ParticleRenderData::Physics;
    data.airResistance.SetValue(50);
    ParticleBody particle({0, 0, 0});
    const RoutineRef life = std::make_unique<IPR_ConstantAge>(3.0f);
    data.InitParticle(particle, life);
    EXPECT_EQ(particle.lifeRoutine.Get(), life.Get());
    ASSERT_EQ(particle.routines.size(), 5u);
    // The order is alpha, size, swing along, swing across, air. Indices 2 and 1 match the
    // attributes that the envelope test sets for AlphaAt and SizeAt. The cast to a reference
    // throws for a routine of the wrong kind, which fails the test.
    EXPECT_EQ(dynamic_cast<IPR_Harmonic&>(*particle.routines[0]).index, 2);
    EXPECT_EQ(dynamic_cast<IPR_Perlin&>(*particle.routines[1]).index, 1);
    EXPECT_EQ(dynamic_cast<IPR_Harmonic&>(*particle.routines[2]).index, 4);
    EXPECT_EQ(dynamic_cast<IPR_Harmonic&>(*particle.routines[3]).index, 5);
    EXPECT_EQ(dynamic_cast<IPR_AirResist&>(*particle.routines[4]).k, 0.5f);

    ParticleBody next({0, 0, 0});
    data.InitParticle(next);
    // Sharing works as long as the air routine keeps nothing about a particle; state added to it
    // would pass from one particle to the next.
    EXPECT_EQ(next.routines[4].Get(), particle.routines[4].Get()) << "the stateless air routine is shared";
}

TEST(ParticleRenderData, PhysicsBitGatesGravityAndAir)
{
    ParticleRenderData data;
    data.gravity.SetValue(20); // 100 px/s/s
    data.airResistance.SetValue(30);
    // Mode 1 pulls towards positive y, which is down, mode 2 pulls up and mode 3 not at all. Air
    // does not depend on the mode, but with the bit off neither gravity nor air is set.
    for (const auto& [flags, mode, acceleration, routines] :
         {std::tuple(1, 1, 100.0f, 1u), {1, 2, -100.0f, 1u}, {1, 3, 0.0f, 1u}, {0, 1, 0.0f, 0u}}) {
        data.renderFlags = flags;
        data.gravityMode.value = mode;
        ParticleBody particle({0, 0, 0});
        data.InitParticle(particle);
        EXPECT_EQ(particle.acceleration, D3DXVECTOR3(0, acceleration, 0)) << flags << " " << mode;
        EXPECT_EQ(particle.routines.size(), routines) << flags << " " << mode;
    }
    data.renderFlags = 1;
    data.airResistance.SetValue(0);
    ParticleBody still({0, 0, 0});
    data.InitParticle(still);
    EXPECT_TRUE(still.routines.empty()) << "k = 0 adds no air";
}

// grow, fade, start, end and variation are percentages as stored: a grow of 50 ends the growth at
// half the life. flags goes into renderFlags unchanged.
struct EnvelopeCase {
    const char* name;
    bool alpha;
    int flags;
    unsigned grow, fade, start, end, variation;
    float seed, attribute, lifetime, age, expected; // lifetime < 0: no life routine
};

void PrintTo(const EnvelopeCase& given, std::ostream* out)
{
    *out << given.name;
}

class Envelope : public testing::TestWithParam<EnvelopeCase> {};

TEST_P(Envelope, FollowsGrowInAndFadeOut)
{
    const EnvelopeCase& given = GetParam();
    ParticleRenderData data;
    data.renderFlags = given.flags;
    ParticleEnvelope& envelope = given.alpha ? data.alphaEnvelope : data.sizeEnvelope;
    envelope.growInEnd.SetValue(given.grow);
    envelope.fadeOutStart.SetValue(given.fade);
    envelope.startFactor.SetValue(given.start);
    envelope.endFactor.SetValue(given.end);
    (given.alpha ? data.alphaVariation : data.sizeVariation).SetValue(given.variation);
    ParticleBody particle({0, 0, 0});
    (given.alpha ? particle.alphaSeed : particle.sizeSeed) = given.seed;
    particle.attributes[given.alpha ? 2 : 1] = given.attribute;
    // NaN fails every comparison, so it is asked for by itself; otherwise such a lifetime would
    // count as no life routine.
    if (given.lifetime >= 0 || std::isnan(given.lifetime))
        particle.SetLifeRoutine(std::make_unique<IPR_ConstantAge>(given.lifetime));
    particle.age = given.age;
    const float value = given.alpha ? data.AlphaAt(particle) : data.SizeAt(particle);
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_FLOAT_EQ(value, given.expected);
}

// GrowsIn is at 0.5 / 2 = 0.25 of its life, halfway to the end of growth at 0.5, so it stands
// halfway from 0.2 to 1, at 0.6. FadesOut at 0.8 is halfway from 0.6 to 1 and so halfway from 1 to
// 0.1, at 0.55. Without a life the age is the fraction and nothing holds it at 1: an age of 2
// gives 1 - 3.5 * 0.9 = -2.15. A fade that starts at 100 or later has no length to divide by and
// goes straight to the end factor.
INSTANTIATE_TEST_SUITE_P(
    Cases, Envelope,
    testing::Values(EnvelopeCase{"DefaultIsBase", false, 0, 0, 100, 0, 0, 0, 1, 1, 2, 1, 1},
                    EnvelopeCase{"GrowsIn", false, 0, 50, 100, 20, 0, 0, 1, 1, 2, 0.5f, 0.6f},
                    EnvelopeCase{"FadesOut", false, 0, 0, 60, 0, 10, 0, 1, 1, 1, 0.8f, 0.55f},
                    EnvelopeCase{"VariationAndAttribute", false, 0, 0, 100, 0, 0, 50, 0.5f, 2, 1, 0.5f, 1.5f},
                    EnvelopeCase{"LifeOfZeroGivesBase", false, 0, 50, 100, 20, 0, 0, 1, 0.5f, 0, 0.1f, 0.5f},
                    EnvelopeCase{"NoLifeUsesTheAge", false, 0, 50, 100, 20, 0, 0, 1, 1, -1, 0.25f, 0.6f},
                    EnvelopeCase{"FallsOnPastTheEndFactor", false, 0, 0, 60, 0, 10, 0, 1, 1, -1, 2, -2.15f},
                    EnvelopeCase{"FadeAtTheEndOfLife", false, 0, 0, 100, 0, 40, 0, 1, 1, -1, 1.5f, 0.4f},
                    EnvelopeCase{"FadeFromPastTheEnd", true, 0, 0, 120, 0, 30, 0, 1, 1, 1, 1.5f, 0.3f},
                    EnvelopeCase{"SizeIsSeed", false, 4, 50, 60, 20, 10, 50, 0.25f, 3, 1, 0.1f, 0.25f},
                    EnvelopeCase{"AlphaGrowsIn", true, 4, 50, 100, 0, 0, 20, 0.5f, 1, 1, 0.25f, 0.45f},
                    EnvelopeCase{"AlphaIsSeed", true, 8, 50, 60, 20, 10, 50, 0.75f, 3, 1, 0.1f, 0.75f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParticleRenderData, TickStepsBothClocksAndTheFrames)
{
    ParticleRenderData data;
    data.textureSpeed.SetValue(100);
    data.spinSpeed.SetValue(40); // 2
    FrameAnimation film;
    film.frames.resize(3);
    film.durations = {0.1f, 0.1f, 0.1f};
    data.textureSequences = {film, film};
    data.backward.value = 0;

    // Tick takes the time itself, not the step since the last call, so this first call sets the
    // start.
    data.Tick(0);
    data.Tick(0.15f);
    EXPECT_FLOAT_EQ(data.textureSpeed.total, 0.15f);
    EXPECT_EQ(data.textureSequences[0].index, 1u);
    data.Tick(1); // at most 0.2
    EXPECT_FLOAT_EQ(data.textureSpeed.total, 0.35f);
    // The 0.85 since the last tick counts as 0.2, which makes 0.15 + 0.2 = 0.35 in all; times the
    // speed of 2 that is 0.7.
    EXPECT_FLOAT_EQ(data.spinSpeed.total, 0.7f);
    EXPECT_EQ(data.textureSequences[1].index, 2u);
    data.Tick(0.5f); // backwards counts nothing
    EXPECT_FLOAT_EQ(data.textureSpeed.total, 0.35f);

    data.backward.value = 1;
    // The backward tick counted nothing but did move the last time to 0.5, so this one is a step
    // forward of 0.2 and the film goes back from frame 2 to 1. Measured from 1 it would still be
    // backwards and the frame would stay.
    data.Tick(0.7f);
    EXPECT_EQ(data.textureSequences[0].index, 1u);
}

class RenderDataOnDevice : public RendererTest {};

TEST_F(RenderDataOnDevice, ResolvesFramesWithOrWithoutTheFilter)
{
    // Two links, since the store keeps an image as it was first decoded.
    const SharedBytes png = SolidPng(100, 50, kRed);
    const LW_ImageFileLink plain = resources.AddImageData(FileLinkData(L"a.png", png));
    const LW_ImageFileLink resampled = resources.AddImageData(FileLinkData(L"b.png", png));
    ParticleRenderData data;
    data.imageSet.value.links = {plain, plain};
    data.ResolveTextures();
    ASSERT_EQ(data.textureSequences.size(), 2u);
    // The picture of 100 by 50 sits in a texture of 128 by 64, so it covers 100 / 128 = 50 / 64 =
    // 0.78125 each way. With the filter flag it fills its texture and both scales are 1.
    EXPECT_EQ(std::pair(data.textureSequences[1].uScale, data.textureSequences[1].vScale),
              std::pair(0.78125f, 0.78125f));
    EXPECT_FLOAT_EQ(data.textureSequences[0].aspect, 0.5f);
    EXPECT_TRUE(data.textureSequences[0].CurrentFrame());

    ParticleRenderData filtered;
    filtered.renderFlags = ParticleRenderData::DefaultFilter;
    filtered.imageSet.value.links = {resampled};
    filtered.ResolveTextures();
    ASSERT_EQ(filtered.textureSequences.size(), 1u);
    EXPECT_EQ(std::pair(filtered.textureSequences[0].uScale, filtered.textureSequences[0].vScale),
              std::pair(1.0f, 1.0f));
    data.ResolveTextures();
    EXPECT_EQ(data.textureSequences.size(), 2u) << "resolving again starts afresh";
}

TEST_F(RenderDataOnDevice, ResolvesTheEffectAndSizesTheGlowToThePicture)
{
    // The blur effect goes into the store before the effects are resolved, under the id and
    // library by which it is looked up.
    resources.AddLinkData([] {
        FileLinkData blur(ParticleRenderData::kBlurEffectId, kSharedLibrary);
        blur.bytes = ReadInput(kBlurEffect);
        return blur;
    }());
    screen.layout.pictureSize = {640, 480};
    ParticleRenderData data;
    data.effectLink.value = resources.AddLinkData(FileLinkData(kProbeEffect, ReadInput(kProbeEffect))).value;
    data.glowMode.value = 1;
    data.ResolveEffects();
    EXPECT_TRUE(data.effect);
    EXPECT_EQ(std::pair(data.glowSurface.sourceWidth, data.glowSurface.sourceHeight), std::pair(640u, 480u));
    ASSERT_TRUE(data.glowSurface.Begin(layer));
    const TextureRef& glow = data.glowSurface.End(layer, 0);
    ASSERT_TRUE(glow);
    D3DSURFACE_DESC desc;
    glow->GetLevelDesc(0, &desc);
    EXPECT_EQ(std::pair(desc.Width, desc.Height), std::pair(320u, 240u)) << "blurred at half size";
    EXPECT_TRUE(resources.GetEffect(ParticleRenderData::BlurEffectLink()));
}

} // namespace

namespace {

TEST(SetupTrace, FollowsTheReferenceModel)
{
    // The expected values come from a text file in the build directory, which has to be there
    // before the test runs: seven numbers for each of 40 particles, then a word and the next draw.
    std::ifstream in{std::filesystem::path(LW_BUILD_DIR L"/tests/particles/model/setup_trace.txt")};
    ASSERT_TRUE(in);
    ParticleRenderData data;
    data.spinVariation.SetValue(25);
    data.spinSign.value = 2;
    data.baseAngle.value = 30;
    data.spread.value = 10;
    data.renderFlags = ParticleRenderData::Swings;
    data.alphaModulation.kind.SetValue(ParticleModulation::Harmonic);
    data.alphaModulation.amplitude.SetValue(60);
    data.alphaModulation.frequency.SetValue(20);
    data.swingAcross.kind.SetValue(ParticleModulation::Harmonic);
    data.swingAcross.amplitude.SetValue(7);
    data.swingAcross.frequency.SetValue(30);

    // Seeded once for all particles: a draw too many or too few shifts every value after it, so
    // the order of the draws is checked as well as their use.
    std::srand(1);
    for (int i = 0; i < 40; ++i) {
        std::array<float, 7> expected;
        for (float& value : expected)
            in >> value;
        ParticleBody particle({0, 0, 0});
        data.InitParticle(particle);
        const std::array<float, 7> actual = {
            particle.sizeSeed,        particle.alphaSeed,     particle.spin,         particle.orientation._11,
            particle.orientation._12, particle.attributes[2], particle.attributes[5]};
        for (size_t k = 0; k < actual.size(); ++k)
            EXPECT_NEAR(actual[k], expected[k], 1e-5f * std::max(1.0f, std::abs(expected[k])))
                << "particle " << i << " value " << k;
    }
    std::string word;
    // rand gives no negative numbers, so a file that ends before this value can't match by chance.
    int next = -1;
    in >> word >> next;
    EXPECT_EQ(std::rand(), next) << "as many draws as the model";
}

} // namespace
