/*
 * Checks the painted brushes from stored bytes to drawn pixels. The record tests write documents
 * by hand, load them, compare fields and saved bytes, and cut or inflate them until loading fails.
 * The AirBrushes tests mostly hand a brush to an LW_ParticlesObj, fetch it back through
 * Generator() because the pointer has been given up, then move time on with Update() and read the
 * rects and vertices of its layers. The BrushScenes tests put brushes on a slide and read colours
 * from a drawn frame. Update() takes the time since the start, not a step, so the calls within a
 * test run forward.
 */
#include "generators/AirBrush.h"
#include "core/document/ReaderRegistry.h"
#include "core/render/RenderTargetPair.h"
#include "generators/Aurora.h"
#include "generators/Bling.h"
#include "generators/ParticlesObj.h"
#include "generators/TwinklingStars.h"
#include "tests/generators/GeneratorFixtures.h"
#include "tests/generators/GeneratorModel.h"
#include "tests/support/DeviceTest.h"

#include <span>

namespace {

using testing::ElementsAre;

/// A custom brush whose one dab, at (1, 2), carries the entries given, after the brush's own head.
Bytes CustomBrush(int strokeVersion, std::initializer_list<int64_t> counts,
                  std::initializer_list<float> entries)
{
    // One dab is written whatever counts says, so a test can state a false number of dabs and see
    // the reader run out of bytes.
    Bytes bytes;
    bytes.Head("LW_CustomAirBrush", 1).Link("dot.png", 3).Int({50});
    bytes.Head("LW_AirBrush", strokeVersion).Int({9}).Int(counts).Float({1, 2, 0});
    // Version 3 counts pairs, so ten floats are stored under the count 5. Version 2 counts single
    // floats, so five floats also give 5. Version 1 has neither the count nor the floats, and
    // entries is ignored.
    if (strokeVersion >= 2)
        bytes.Int({static_cast<int64_t>(entries.size() / (strokeVersion == 3 ? 2 : 1))}).Float(entries);
    return TexRecord(bytes);
}

// Five pairs as version 3 stores them. The first values, 0, 0.7, 0.68, 0 and 0, are expected in
// channels 0 to 4, and channels 5 to 9 are then expected to be 1.
const std::initializer_list<float> kPairs = {0.0f, 1.0f, 0.7f, 1.0f, 0.68f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f};

TEST(AirBrushRecord, EachVersionOfTheStrokesGivesItsChannels)
{
    const Bytes newest = CustomBrush(3, {1}, kPairs);
    const auto brush = Loaded<LW_CustomAirBrush>(newest);
    EXPECT_EQ(brush->image.value, (FileLinkKey{L"dot.png", 3}));
    // The stored 50 comes out as 1, the same scale by which the stored 100 of twinkleSpeed comes
    // out as 2 further down.
    EXPECT_EQ(brush->frameClock.result, 1.0f);
    EXPECT_EQ(brush->brushSize.value, 9u);
    ASSERT_EQ(brush->strokeParticles.size(), 1u);
    EXPECT_THAT(brush->strokeParticles[0].channels, ElementsAre(0, 0.7f, 0.68f, 0, 0, 1, 1, 1, 1, 1));
    EXPECT_EQ(brush->strokeParticles[0].position, D3DXVECTOR3(1, 2, 0));
    // The bytes can only match because this record is already in the newest layout. Saving the
    // clone as well shows that Clone() carries every stored field over.
    EXPECT_EQ(Saved(*brush), newest);
    EXPECT_EQ(Saved(*brush->Clone()), newest);

    const auto second = Loaded<LW_CustomAirBrush>(CustomBrush(2, {1}, {0.0f, 0.7f, 0.68f, 0.0f, 0.0f}));
    // The same five numbers without partners. Channel 9 is 0 here, while versions 1 and 3 both end
    // with 1 in it, so the versions can't share one set of defaults.
    EXPECT_THAT(second->strokeParticles[0].channels, ElementsAre(0, 0.7f, 0.68f, 0, 0, 1, 1, 1, 1, 0));
    const auto first = Loaded<LW_CustomAirBrush>(CustomBrush(1, {1}, {}));
    EXPECT_THAT(first->strokeParticles[0].channels, ElementsAre(0, 1, 1, 0, 0, 1, 1, 1, 1, 1));

    // Entries past the channels are read and dropped.
    const auto seven = Loaded<LW_CustomAirBrush>(
        CustomBrush(3, {1}, {0.0f, 1.0f, 0.7f, 1.0f, 0.68f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 3, 4, 5, 6}));
    // Pairs five and six, counted from zero, begin with 3 and 5, which take channels 5 and 6 in
    // place of the 1s seen above. Their second values, 4 and 6, show up nowhere.
    EXPECT_THAT(seven->strokeParticles[0].channels, ElementsAre(0, 0.7f, 0.68f, 0, 0, 3, 5, 1, 1, 1));
}

TEST(AirBrushRecord, CountsThatDoNotFitFailTheDocument)
{
    const Bytes whole = CustomBrush(3, {1}, kPairs);
    const Bytes manyDabs = CustomBrush(3, {100000}, kPairs);
    Bytes manyEntries;
    manyEntries.Head("LW_CustomAirBrush", 1).Link("dot.png", 3).Int({50});
    // A count of 0x7FFFFFFF pairs at eight bytes each would need almost 16 GiB, which overflows a
    // 32-bit size. The count must end in a DocumentError although only five pairs follow it.
    manyEntries.Head("LW_AirBrush", 3).Int({9, 1}).Float({1, 2, 0}).Int({0x7FFFFFFF}).Float(kPairs);
    for (const ByteSpan bytes : {ByteSpan(manyDabs), ByteSpan(manyEntries), ByteSpan(whole).first(100),
                                 ByteSpan(whole).first(whole.size() - 1)}) {
        const GuardedBytes guarded(bytes);
        EXPECT_THROW(Loaded<LW_CustomAirBrush>(guarded), DocumentError) << bytes.size();
    }
}

TEST(AirBrushRecord, TheAnimatedBrushesReadTheirOwnFieldsFirst)
{
    Bytes strokes;
    // The strokes shared by all three animated brushes. Each record below is a head and a few
    // numbers of its own, followed by these same bytes.
    strokes.Head("LW_AirBrush", 3).Int({9, 1}).Float({1, 2, 0}).Int({5}).Float(kPairs);
    TexRecord(strokes);

    Bytes twinkling = Bytes().Head("LW_TwinklingStars", 1).Int({100}).Raw(strokes);
    const auto stars = Loaded<LW_TwinklingStars>(twinkling);
    EXPECT_EQ(stars->twinkleSpeed.result, 2.0f);
    EXPECT_EQ(Saved(*stars), twinkling);

    const Bytes blingFirst = Bytes().Head("LW_Bling", 1).Int({50, 150, 50}).Raw(strokes);
    const auto oldBling = Loaded<LW_Bling>(blingFirst);
    EXPECT_EQ(std::tuple(oldBling->shrinkTime.result, oldBling->growTime.result), std::tuple(1.5f, 0.5f));
    // Version 1 stores three numbers and has nothing for these two fields, so they are filled in
    // on loading: 1 for the spin clock's stored value and 0 for the smallest size.
    EXPECT_EQ(std::tuple(oldBling->spinClock.value, oldBling->minSize.result), std::tuple(1u, 0.0f));
    const Bytes blingSecond = Bytes().Head("LW_Bling", 2).Int({50, 150, 50, 100, 40}).Raw(strokes);
    const auto bling = Loaded<LW_Bling>(blingSecond);
    EXPECT_FLOAT_EQ(bling->spinClock.result, 2);
    EXPECT_FLOAT_EQ(bling->minSize.result, 0.4f);
    EXPECT_EQ(Saved(*bling), blingSecond);
    // An old record is saved in the version 2 layout, so it comes back longer than it was read:
    // the three stored numbers stay and the filled-in 1 and 0 follow them.
    EXPECT_EQ(Saved(*oldBling), Bytes().Head("LW_Bling", 2).Int({50, 150, 50, 1, 0}).Raw(strokes));

    // After the ray length come three groups of speed, amount and length, for height, alpha and
    // shift. The scales differ by field: a height speed of 10 gives 0.3, a height amount of 20
    // gives 0.2, a shift amount of 80 stays 80, and a length gains one, so 30 gives 31. The last
    // number is -45 in 32-bit two's complement.
    const Bytes auroraBytes =
        Bytes().Head("LW_Aurora", 1).Int({80, 10, 20, 30, 40, 50, 60, 70, 80, 90, 0xFFFFFFD3}).Raw(strokes);
    const auto aurora = Loaded<LW_Aurora>(auroraBytes);
    EXPECT_EQ(aurora->rayLength.value, 80u);
    EXPECT_FLOAT_EQ(aurora->heightWaveSpeed.result, 0.3f);
    EXPECT_FLOAT_EQ(aurora->heightWaveAmount.result, 0.2f);
    EXPECT_FLOAT_EQ(aurora->heightWaveLength.result, 31);
    EXPECT_FLOAT_EQ(aurora->alphaWaveLength.result, 61);
    EXPECT_FLOAT_EQ(aurora->shiftWaveAmount.result, 80);
    EXPECT_FLOAT_EQ(aurora->shiftWaveLength.result, 91);
    EXPECT_EQ(static_cast<int>(aurora->shiftAngle.value), -45);
    EXPECT_EQ(Saved(*aurora), auroraBytes);

    // twinkling is the only one of the three not declared const. Without as_const the pointers
    // would have two types and the list would not compile.
    for (const Bytes* bytes : {&std::as_const(twinkling), &blingSecond, &auroraBytes}) {
        const GuardedBytes cut(ByteSpan(*bytes).first(bytes->size() - 1));
        EXPECT_THROW(ReadAll(cut, [](IOF_Archive& archive) { ReadObjectByClassName(archive); }),
                     DocumentError);
    }
}

class AirBrushes : public RendererTest {
protected:
    LW_ImageFileLink Dot(D3DCOLOR rgb, const wchar_t* name)
    {
        return resources.AddImageData(FileLinkData(name, SoftDot(16, rgb)));
    }

    LW_HLSLEffectFile PassEffect()
    {
        return LW_HLSLEffectFile(
            resources.AddLinkData(FileLinkData(kGeneratorEffect, ReadInput(kGeneratorEffect))).value);
    }

    // Copies the vertices out, so that a test can keep them after the lock is gone. There are four
    // to a quad, so quad i starts at index 4 * i.
    static std::vector<DX_V::PCT> Vertices(const LW_ParticlesObj& object, unsigned layerIndex)
    {
        const auto vertices =
            object.Layer(layerIndex).quads.vertices.Lock(4 * object.Layer(layerIndex).quadCount);
        return {vertices.begin(), vertices.end()};
    }
};

TEST_F(AirBrushes, ACustomBrushDrawsItsDabsOnceAndPlaysItsFrames)
{
    auto brush = Loaded<LW_CustomAirBrush>(CustomBrush(3, {1}, kPairs));
    brush->image = resources.AddAnimatedImageData(
        {FileLinkData(L"a.png", SolidPng(4, 4, kRed)), FileLinkData(L"b.png", SolidPng(4, 4, kGreen))},
        {0.1f, 0.1f});
    brush->frameClock.SetValue(50);
    LW_ParticlesObj object(std::move(brush));
    // The object took over the pointer, so the running brush, with its current frame index, is
    // reached through the object from here on.
    auto& built = static_cast<LW_CustomAirBrush&>(object.Generator());
    ASSERT_EQ(object.Layer(0).quadCount, 1u);
    // Brush size 9 times the dab's size channel 0.7 gives 6.3.
    EXPECT_NEAR(object.Layer(0).rects[0].width, 6.3f, 1e-5f);
    EXPECT_NEAR(object.Layer(0).rects[0].height, 6.3f, 1e-5f);

    std::vector<unsigned> shown;
    // Both pictures last 0.1 s and the clock runs at 1, so 0.04 and 0.08 fall in the first
    // picture, 0.12 and 0.16 in the second.
    for (float t : {0.04f, 0.08f, 0.12f, 0.16f}) {
        object.Update(t);
        shown.push_back(built.imageFrames.index);
    }
    EXPECT_THAT(shown, ElementsAre(0, 0, 1, 1));
}

TEST_F(AirBrushes, ABrushWithoutAnImageDrawsNothingAndNeedsNoBackground)
{
    for (const bool withImage : {false, true}) {
        auto brush = std::make_unique<LW_CustomAirBrush>();
        brush->effect = PassEffect();
        // The blend is the same in both rounds, so the image alone decides whether the background
        // is needed.
        brush->blend.value = BlendScreen;
        if (withImage)
            brush->image = Dot(kWhite, L"dot.png");
        const LW_ParticlesObj object(std::move(brush));
        EXPECT_EQ(object.NeedsBackground(), withImage);
    }
}

TEST_F(AirBrushes, TwinklingFollowsTheModelOnItsFasterClock)
{
    auto stars = std::make_unique<LW_TwinklingStars>();
    stars->twinkleSpeed.SetValue(100);
    stars->brushSize.value = 10;
    stars->strokeParticles.Add({100, 100, 0})->Size() = 0.7f;
    // The generator draws from the C library's rand(), so it is seeded before the object is built,
    // with the same 1 as the model's generator. An extra or missing draw on either side shifts all
    // later numbers and the sizes part.
    std::srand(1);
    LW_ParticlesObj object(std::move(stars));
    const auto& built = static_cast<const LW_TwinklingStars&>(object.Generator());

    model::Lcg rand(1);
    model::Twinkle expected{0, 0.7f, 0};
    float size = 0.7f, last = 0;
    bool flashed = false;
    for (int frame = 1; frame <= 300; ++frame) {
        const float now = static_cast<float>(frame) / 60;
        object.Update(now);
        // The model gets the time step times the speed result, 2 for the stored 100, so the first
        // frame of 1/60 s counts as 1/30 s. The subtraction is done in float because the sizes are
        // compared exactly.
        expected.Step(rand, built.twinkleSpeed.result * (now - last), size);
        last = now;
        ASSERT_EQ(built.strokeParticles[0].Size(), size) << frame;
        EXPECT_NEAR(object.Layer(0).rects[0].width, 10 * size, 1e-4f);
        // The dab starts at 0.7, so a larger size proves that a flash happened in these five
        // seconds. Otherwise the comparison could pass on a star that never changed.
        flashed |= size > 0.7f;
    }
    EXPECT_TRUE(flashed);
}

TEST_F(AirBrushes, ABlingSparkleGrowsShrinksAndStartsAgain)
{
    LW_Bling bling;
    bling.growTime.SetValue(50);
    bling.shrinkTime.SetValue(150);
    GeneratorParticle dab;
    // The return value is the length of the whole sparkle: 0.5 s of growing plus 1.5 s of
    // shrinking.
    EXPECT_EQ(bling.InitSparkle(dab), 2.0f);
    std::vector<float> sizes;
    int steps = 0;
    // The bound of 1000 ends the loop if the sparkle never reports its end, so a failure shows up
    // as a wrong count and not as a hang.
    while (dab.Step(0.01f) && steps < 1000) {
        // The increment is done before the second comparison reads steps. Step 50, at 0.5 s, is
        // the peak with size 1; step 199, at 1.99 s, has only 0.01 / 1.5 of the size left, about
        // 0.007.
        if (++steps == 50 || steps == 199)
            sizes.push_back(dab.Size());
    }
    // Two seconds, give or take what float steps add up to.
    EXPECT_NEAR(steps, 200, 1);
    EXPECT_NEAR(sizes[0], 1, 0.03f);
    EXPECT_NEAR(sizes[1], 0, 0.03f);
}

TEST_F(AirBrushes, BlingLayersCarryTheirColoursAndTheSmallestSize)
{
    auto bling = std::make_unique<LW_Bling>();
    bling->brushSize.value = 100;
    bling->minSize.SetValue(40);
    // The stored colours have red in the lowest byte, the vertices have it above green and blue.
    // So 0x0000FF is expected as 0xFFFF0000, and on layer 1, while colour2 goes to layer 0.
    bling->colour.color.value = 0x0000FF;
    bling->colour2.color.value = 0x00FF00;
    GeneratorParticle& dab = *bling->strokeParticles.Add({200, 200, 0});
    dab.channels[6] = 1;
    dab.channels[9] = 0;
    LW_ParticlesObj object(std::move(bling));
    auto& built = static_cast<LW_Bling&>(object.Generator());
    // The sparkle started while the object was built is removed first. The new one grows over ten
    // seconds, so at time 0 the size is still 0 and only the minimum can give the quad a width: 40
    // percent of 100.
    built.strokeParticles[0].ClearProcesses();
    built.strokeParticles[0].Size() = 0;
    built.growTime.SetValue(1000);
    built.InitSparkle(built.strokeParticles[0]);
    object.Update(0);
    ASSERT_EQ(object.Layer(0).quadCount, 1u);
    EXPECT_NEAR(object.Layer(0).rects[0].width, 40, 1e-3f);
    EXPECT_EQ(Vertices(object, 0)[0].colour, 0xFF00FF00u);
    EXPECT_EQ(Vertices(object, 1)[0].colour, 0xFFFF0000u);

    // Without grow or shrink time a sparkle never shows, and nothing turns into NaN.
    built.growTime.SetValue(0);
    built.shrinkTime.SetValue(0);
    built.minSize.SetValue(0);
    built.strokeParticles[0].ClearProcesses();
    built.InitSparkle(built.strokeParticles[0]);
    for (float t : {0.1f, 0.2f, 0.3f})
        object.Update(t);
    for (const DX_V::PCT& corner : Vertices(object, 0)) {
        EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y));
        // A quad of no size has all four corners on the dab's own position.
        EXPECT_EQ(std::tuple(corner.x, corner.y), std::tuple(200.0f, 200.0f));
    }
}

TEST_F(AirBrushes, FourBlingDabsAtOnceAreBitForBitEachWrittenAlone)
{
    // Position, size, alpha, size factor and turn of each dab; the four of the first object go through the
    // lanes, each alone through the one-by-one quads.
    struct Dab {
        D3DXVECTOR3 at;
        float size, alpha, factor, turn;
    };
    // The values reach past the ordinary ranges on purpose: alphas below 0 and above 1, turns in
    // both directions, a size of 0 and a NaN. NaN fails every ordered comparison, so a clamp with
    // its operands the other way round gives a different result, and the two paths would part
    // there.
    const Dab dabs[4] = {{{10, 20, 0}, 0.3f, 1.0f, 1.0f, 0.5f},
                         {{-5, 7.5f, 2}, 1.0f, 0.25f, 0.7f, 3.9f},
                         {{100, 0.1f, -1}, 0.0f, 1.7f, 2.0f, -2.2f},
                         {{3, 3, 3}, std::nanf(""), -0.5f, 1.3f, 6.0f}};
    // Builds a fresh object for the dabs given, so four together and one alone start from the same
    // settings. The channels are set after the object is built, since building it can start
    // processes that would change them.
    const auto make = [&](std::span<const Dab> these) {
        auto bling = std::make_unique<LW_Bling>();
        bling->brushSize.value = 20;
        bling->minSize.SetValue(30);
        bling->colour.color.value = 0x102030;
        bling->colour.transparency.SetValue(40);
        bling->colour2.color.value = 0x405060;
        for (const Dab& dab : these)
            bling->strokeParticles.Add(dab.at);
        auto object = std::make_unique<LW_ParticlesObj>(std::move(bling));
        auto& built = static_cast<LW_Bling&>(object->Generator());
        for (size_t i = 0; i < these.size(); ++i) {
            GeneratorParticle& dab = built.strokeParticles[i];
            // Without processes the channels stay as set.
            dab.ClearProcesses();
            dab.Size() = these[i].size;
            dab.Alpha() = these[i].alpha;
            dab.channels[6] = these[i].factor;
            dab.channels[9] = these[i].turn;
        }
        object->Update(0.7f);
        return object;
    };
    const auto together = make(dabs);
    // A bling has two layers with colours of their own, and both are compared.
    for (unsigned layer = 0; layer < 2; ++layer)
        ExpectFourBitForBitAlone(*together, layer,
                                 [&](unsigned i) { return make(std::span(dabs).subspan(i, 1)); });
}

TEST_F(AirBrushes, FourAuroraRaysAtOnceAreBitForBitEachWrittenAlone)
{
    // Position, size, alpha, angle and place along the waves of each ray.
    struct Ray {
        D3DXVECTOR3 at;
        float size, alpha, angle, place;
    };
    const Ray rays[4] = {{{10, 20, 0}, 0.3f, 1.0f, 0.5f, 0.1f},
                         {{-5, 7.5f, 2}, 1.0f, 0.25f, -1.2f, 3.7f},
                         {{100, 0.1f, -1}, 0.0f, 1.7f, 3.0f, -2.2f},
                         {{3, 3, 3}, 2.5f, 0.6f, 0, 40}};
    const auto make = [&](std::span<const Ray> these) {
        auto aurora = std::make_unique<LW_Aurora>();
        aurora->brushSize.value = 10;
        aurora->rayLength.value = 50;
        aurora->heightWaveAmount.SetValue(30);
        aurora->heightWaveLength.SetValue(7);
        aurora->alphaWaveAmount.SetValue(60);
        aurora->shiftWaveAmount.SetValue(15);
        aurora->shiftWaveLength.SetValue(3);
        aurora->shiftAngle.value = 35;
        aurora->colour.color.value = 0x102030;
        aurora->colour.transparency.SetValue(20);
        // Rays take all their values before the object is built, unlike the bling dabs above,
        // which are set afterwards.
        for (const Ray& ray : these)
            aurora->AddParticle(ray.at, ray.size, ray.alpha, ray.angle, ray.place);
        auto object = std::make_unique<LW_ParticlesObj>(std::move(aurora));
        object->Update(0.9f);
        return object;
    };
    ExpectFourBitForBitAlone(*make(rays), 0, [&](unsigned i) { return make(std::span(rays).subspan(i, 1)); });
}

TEST_F(AirBrushes, AuroraRaysKeepTheirPaintWithoutWavesAndShiftAlongTheirAngle)
{
    auto aurora = std::make_unique<LW_Aurora>();
    aurora->brushSize.value = 10;
    aurora->rayLength.value = 50;
    aurora->AddParticle({100, 100, 0}, 1, 0.5f, 0, 0.3f);
    aurora->AddParticle({200, 100, 0}, 2, 1, 0, 1.7f);
    LW_ParticlesObj object(std::move(aurora));
    auto& built = static_cast<LW_Aurora&>(object.Generator());
    for (float t : {0.5f, 1.3f}) {
        object.Update(t);
        // The rect is centred on the ray: 10 wide and 50 high around (100, 100) starts at (95,
        // 75). The second ray has size 2, which doubles both sides to 20 and 100 and gives (190,
        // 50).
        EXPECT_EQ(object.Layer(0).rects[0], (RectF{95, 75, 10, 50}));
        EXPECT_EQ(object.Layer(0).rects[1], (RectF{190, 50, 20, 100}));
        // An alpha of 0.5 is 127.5 of 255 and is rounded up to 128. Being the same at both times
        // shows that no wave touches it.
        EXPECT_EQ(Vertices(object, 0)[0].colour >> 24, 128u);
    }

    built.shiftWaveAmount.SetValue(10);
    built.shiftAngle.SetValue(90);
    object.Update(1.6f);
    for (unsigned i = 0; i < 2; ++i) {
        const RectF rect = object.Layer(0).rects[i];
        // Each ray's own place along the wave is added to the phase the clock has run up, so the
        // two rays shift by different amounts. At 90 degrees the shift is all in y, and x stays
        // put.
        const float shift = 10 * std::sin(built.strokeParticles[i].Life() + built.shiftWaveSpeed.total);
        EXPECT_NEAR(rect.x, i == 0 ? 95 : 190, 1e-4f);
        EXPECT_NEAR(rect.y, (i == 0 ? 75 : 50) + shift, 1e-3f);
    }
    // The shift goes into the rect and not into the position, so it does not add up from frame to
    // frame.
    EXPECT_EQ(built.strokeParticles[0].position, D3DXVECTOR3(100, 100, 0));
}

} // namespace

namespace {

class BrushScenes : public DeviceTest {
protected:
    // All three bytes are equal, so the value reads the same with red first or blue first.
    static constexpr D3DCOLOR kDark = 0x202020;

    // source is set by its own initializer before this body runs, so the slide is added to a
    // finished document.
    BrushScenes() { slide = &AddSlide(source, kDark, 800, 600); }

    template <class Brush>
    Brush& Add(std::unique_ptr<Brush> brush)
    {
        brush->effect = LW_HLSLEffectFile(
            source.resources->AddLinkData(FileLinkData(kGeneratorEffect, ReadInput(kGeneratorEffect))).value);
        // The reference is taken before the pointer is moved away. It stays good because only
        // ownership of the brush changes, not its place in memory.
        Brush& added = *brush;
        slide->drawnDocs.push_back(std::move(brush));
        return added;
    }

    LW_ImageFileLink Stored(const wchar_t* name, SharedBytes png)
    {
        return source.resources->AddImageData(FileLinkData(name, std::move(png)));
    }

    SceneDocument source = EmptyDocument();
    LW_SlideContainer* slide;
};

TEST_F(BrushScenes, ThreeDabsLightTheirMiddlesAndNotTheGaps)
{
    auto brush = std::make_unique<LW_CustomAirBrush>();
    brush->image = Stored(L"dot.png", SoftDot(64, kWhite));
    brush->brushSize.value = 64;
    for (float x : {200.0f, 400.0f, 600.0f})
        brush->strokeParticles.Add({x, 300, 0});
    Add(std::move(brush));

    SceneDocument document = Played(source, PicturePosition::Fit);
    const Image frame = FrameAt(document, 0.5f);
    for (unsigned x : {200u, 400u, 600u}) {
        EXPECT_GT(frame.Rgb(x, 300) & 0xFF, 0xE0u) << x;
        EXPECT_THAT(frame.Rgb(x + 100, 300), IsColour(kDark)) << x;
        // With brush size 64 a dab of full size reaches 32 pixels from its middle. A point 60
        // below is outside it, and one 100 to the right is halfway to the next dab or past the
        // last.
        EXPECT_THAT(frame.Rgb(x, 360), IsColour(kDark)) << x;
    }
}

TEST_F(BrushScenes, ABlingJoinsItsTwoColoursAtEveryDab)
{
    auto bling = std::make_unique<LW_Bling>();
    bling->images = {Stored(L"first.png", SolidPng(4, 4, kWhite)),
                     Stored(L"second.png", SolidPng(4, 4, kWhite))};
    bling->brushSize.value = 40;
    bling->growTime.SetValue(50);
    bling->shrinkTime.SetValue(50);
    // At 100 percent the minimum is the full size, so the colours do not depend on how far each
    // sparkle has got at the time of the frame.
    bling->minSize.SetValue(100);
    bling->colour2.color.value = 0x0000FF;
    bling->colour.color.value = 0xFF0000;
    bling->colour.transparency.SetValue(50);
    for (float x : {300.0f, 500.0f})
        bling->strokeParticles.Add({x, 300, 0});
    Add(std::move(bling));

    SceneDocument document = Played(source, PicturePosition::Fit);
    const Image frame = FrameAt(document, 0.5f);
    // The second layer, at 127/255, over the first in the mask; the mask opaque over the picture.
    const float t = 127 / 255.0f;
    // Red from the layer below comes to 128 and blue from the one above to 127, so the expected
    // colour is 0x80007F. Adding 0.5 before the cast rounds to the nearest value.
    const D3DCOLOR joined =
        static_cast<D3DCOLOR>((1 - t) * 255 + 0.5f) << 16 | static_cast<D3DCOLOR>(t * 255 + 0.5f);
    for (unsigned x : {300u, 500u}) {
        EXPECT_THAT(frame.Rgb(x, 300), IsColour(joined)) << x;
        // A square of side 40 reaches about 28 pixels from its middle even when turned to a
        // corner, so 60 is clear of it.
        EXPECT_THAT(frame.Rgb(x + 60, 300), IsColour(kDark)) << x;
    }
}

} // namespace
