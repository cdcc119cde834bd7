/*
 * Checks the falling stars at four depths: the record they load from, their launches against a
 * seeded model, the quads in their layers, and a finished picture. StarsRecord builds the bytes
 * for each test, and rising times passed to Update then drive the loaded generator. The launch
 * test and the model share only a seed, so both must draw their random numbers in the same order
 * and number. The picture test hands its generator to a slide and judges by pixels alone.
 */
#include "generators/FallingStars.h"
#include "generators/ParticlesObj.h"
#include "generators/Processes.h"
#include "tests/generators/GeneratorFixtures.h"
#include "tests/generators/GeneratorModel.h"
#include "tests/support/DeviceTest.h"

namespace {

// Four corners as x, y, z: x runs from 100 to 500 and y from 50 to 250. The last corner, (500,
// 250, 0), is the one the record test looks up.
const std::initializer_list<float> kRegion = {100, 50, 0, 100, 250, 0, 500, 50, 0, 500, 250, 0};

// The first list holds the stars' own eight integers, the second the life, rate, size, speed and
// switch of the base record.
Bytes StarsRecord(std::initializer_list<int64_t> own, std::initializer_list<int64_t> generator)
{
    Bytes bytes;
    bytes.Head("LW_FallingStars", 1).Int(own).Float(kRegion);
    return TexRecord(bytes, generator);
}

// The region's twelve floats follow the integers directly; a head before them would shift each
// later field.
TEST(FallingStarsRecord, ReadsItsFieldsAndTheRegionWithoutItsHead)
{
    const Bytes bytes = StarsRecord({10, 50, 90, 16, 25, 100, 50, 70}, {300, 20, 50, 30, 1});
    const auto stars = Loaded<LW_FallingStars>(bytes);
    EXPECT_EQ(stars->starSpeed.result, 80);
    EXPECT_EQ(stars->starRate.result, 1);
    EXPECT_NEAR(stars->starDirection.direction.y, 1, 1e-6f);
    EXPECT_EQ(stars->starSize.value, 16u);
    EXPECT_EQ(stars->glowScale.result, 2);
    EXPECT_FLOAT_EQ(stars->holdTime.result, 1);
    EXPECT_FLOAT_EQ(stars->fadeInTime.result, 0.5f);
    EXPECT_FLOAT_EQ(stars->fadeOutTime.result, 0.7f);
    EXPECT_EQ(stars->region.corners[3].value, D3DXVECTOR3(500, 250, 0));
    EXPECT_FLOAT_EQ(stars->life.result, 3);
    EXPECT_EQ(stars->rate.result, 40);
    EXPECT_FLOAT_EQ(stars->size.result, 0.5f);
    EXPECT_EQ(stars->speed.result, 30);
    EXPECT_EQ(Saved(*stars), bytes);
    // Equal bytes show only that the stored fields were copied. The results worked out from them,
    // such as a life of 3 from 300, are compared separately.
    const auto clone = stars->Clone();
    EXPECT_EQ(Saved(*clone), bytes);
    EXPECT_FLOAT_EQ(static_cast<LW_FallingStars&>(*clone).life.result, 3);
    EXPECT_NEAR(static_cast<LW_FallingStars&>(*clone).starDirection.direction.y, 1, 1e-6f);

    // A record that ends early must throw, even when just its last byte is gone.
    for (const size_t cut : {size_t{30}, size_t{80}, bytes.size() - 1}) {
        const GuardedBytes guarded(ByteSpan(bytes).first(cut));
        EXPECT_THROW(Loaded<LW_FallingStars>(guarded), DocumentError) << cut;
    }
}

TEST(FallingStars, LaunchesAsTheModelSaysOnceASecondHasGoneBy)
{
    // The stars outlive the test.
    auto generator =
        Loaded<LW_FallingStars>(StarsRecord({10, 50, 90, 16, 25, 100000, 50, 50}, {300, 0, 50, 0, 0}));
    LW_ParticlesObj object(std::move(generator));
    auto& stars = static_cast<LW_FallingStars&>(object.Generator());

    // Both sequences are seeded after the object is made, so a draw during loading cannot set them
    // apart.
    std::srand(7);
    model::Lcg rand(7);
    float total = 0, launched = 0;
    std::vector<int64_t> dues;
    size_t seen = 0;
    for (int frame = 1; frame <= 40; ++frame) {
        const float now = static_cast<float>(frame) / 10;
        object.Update(now);
        // A frame counts for at most 0.2 s. These last 0.1 s, so the cap never bites here.
        total += std::min(now - (static_cast<float>(frame - 1) / 10), 0.2f);
        // Whole seconds since the last launch, times two: 0.9 s gives 0 and 1.0 s gives 2.
        const int64_t due = 2 * static_cast<int64_t>(total - launched);
        if (due != 0)
            launched = total;
        dues.push_back(due);
        // With 2 due the count is 0, 1 or 2, one a second on average, which is the starRate of 1.
        // With 0 due it is 0, yet a number is still drawn, so this line must run every frame.
        const int count = rand.Next() % static_cast<int>(due + 1);
        ASSERT_EQ(stars.origins.size(), seen + count) << frame;
        for (int i = 0; i < count; ++i, ++seen) {
            // The draws go y, x, angle, turn. Swapping two of them would break the match with the
            // generator, although the spread would look the same.
            const float y = rand.Fraction() * 200 + 50;
            const float x = rand.Fraction() * 400 + 100;
            const float angle = rand.Fraction() * 6.2831855f;
            const float turn = rand.Next() % 2 ? -1.0f : 1.0f;
            const GeneratorParticle& star = stars.origins[seen];
            EXPECT_EQ(star.position, D3DXVECTOR3(x, y, 0)) << frame;
            EXPECT_EQ(star.Angle(), angle);
            EXPECT_EQ(star.Alpha(), 0);
            ASSERT_EQ(star.processes.size(), 5u);
            // The spin follows the speed: 80 * 0.002 is 0.16, with the sign drawn above.
            EXPECT_EQ(static_cast<const PSpin&>(star.processes[3]).rate, 80 * 0.002f * turn);
            const auto& flight = static_cast<const PKinetic&>(star.processes[1]);
            EXPECT_NEAR(flight.velocity.x, 0, 1e-4f);
            // The flight runs against the y of the stored direction: direction.y is 1, the
            // velocity -80.
            EXPECT_FLOAT_EQ(flight.velocity.y, -80);
        }
    }
    EXPECT_EQ(std::count(dues.begin(), dues.begin() + 9, 0), 9) << "nothing is due within the first second";
    // Frames 10, 20 and 30 each complete a second, with 2 due each time.
    EXPECT_EQ(dues[9] + dues[19] + dues[29], 6);
    EXPECT_GT(seen, 0u);
    // The next numbers agree only if the generator drew exactly as many as the model.
    EXPECT_EQ(std::rand(), rand.Next());
}

class FallingStarsDraw : public RendererTest {
protected:
    LW_ParticlesObj& Make(std::initializer_list<int64_t> generator)
    {
        // Ten stars a second on average, each living a long time.
        auto stars = Loaded<LW_FallingStars>(StarsRecord({10, 500, 90, 16, 25, 100000, 50, 50}, generator));
        // This destroys the object of an earlier Make, and with it the references handed out for
        // it.
        object_ = std::make_unique<LW_ParticlesObj>(std::move(stars));
        return *object_;
    }

    LW_FallingStars& Stars() const { return static_cast<LW_FallingStars&>(object_->Generator()); }

    std::unique_ptr<LW_ParticlesObj> object_;
};

TEST_F(FallingStarsDraw, TrailsNeedARateAndTheSwitch)
{
    // Rate, switch, and whether trails are expected: either one at zero is enough to stop them.
    for (const auto& [rate, emitting, trails] : {std::tuple(50, 1, true), {0, 1, false}, {50, 0, false}}) {
        LW_ParticlesObj& object = Make({300, rate, 50, 0, emitting});
        std::srand(3);
        for (int frame = 1; frame <= 40; ++frame)
            object.Update(static_cast<float>(frame) / 10);
        // Without a star the equalities below would hold as 0 == 0 and prove nothing.
        ASSERT_GT(Stars().origins.size(), 0u);
        // Layers 0 and 2 hold one quad for each star, layers 1 and 3 those of the trails.
        EXPECT_EQ(object.Layer(0).quadCount, Stars().origins.size());
        EXPECT_EQ(object.Layer(2).quadCount, Stars().origins.size());
        EXPECT_EQ(object.Layer(1).quadCount > 0, trails) << rate << ", " << emitting;
        EXPECT_EQ(object.Layer(3).quadCount, object.Layer(1).quadCount);
        if (trails) {
            // The first trail of a star came while it faded in.
            const float first = Stars().particles[0].Alpha();
            EXPECT_GT(first, 0);
            EXPECT_LT(first, 1);
        }
    }
}

TEST_F(FallingStarsDraw, WithoutAnEffectItNeitherDrawsNorAsksForTheBackground)
{
    LW_ParticlesObj& object = Make({300, 50, 50, 0, 1});
    EXPECT_FALSE(object.NeedsBackground());
    const Image frame = Drawn([&] {
        object.Update(2);
        object.Draw(layer);
    });
    EXPECT_THAT(frame.Rgb(300, 150), IsColour(kBlack));
}

} // namespace

namespace {

class FallingStarsScene : public DeviceTest {};

TEST_F(FallingStarsScene, StarsAndTheirGlowsLightTheRegionAndLeaveTheRestOfThePicture)
{
    constexpr D3DCOLOR kNight = 0x101830;
    SceneDocument source = EmptyDocument();
    LW_SlideContainer& slide = AddSlide(source, kNight, 800, 600);
    // Ten stars a second in the top half, each shown for 3 s, flying slowly right, with trails.
    auto stars = Loaded<LW_FallingStars>(StarsRecord({2, 500, 0, 12, 50, 200, 20, 80}, {150, 20, 50, 10, 1}));
    // Covers x from 100 to 700 and y from 50 to 250, the area sampled for light below.
    stars->region.SetCenteredRect(600, 200, {400, 150, 0});
    const LW_ImageFileLink dot =
        source.resources->AddImageData(FileLinkData(L"star.png", SoftDot(32, kWhite)));
    stars->images = {dot, dot, dot, dot};
    stars->effect = LW_HLSLEffectFile(
        source.resources->AddLinkData(FileLinkData(kGlowEffect, ReadInput(kGlowEffect))).value);
    stars->colour.color.value = 0xFFFFFF;
    stars->colour2.color.value = 0xFF8040;
    slide.drawnDocs.push_back(std::move(stars));

    SceneDocument document = Played(source, PicturePosition::Fit);
    std::srand(11);
    // Small steps are needed because a frame counts for 0.2 s at most; one jump to 3 s would
    // launch hardly anything.
    for (int frame = 1; frame < 60; ++frame)
        document.root->Update(static_cast<float>(frame) / 20);
    const Image frame = FrameAt(document, 3.0f);
    unsigned lit = 0;
    // The night's blue is 0x30, so a sample above 0x80 must have been lit by a star, glow or
    // trail.
    for (unsigned y = 50; y < 250; y += 4)
        for (unsigned x = 100; x < 700; x += 4)
            lit += (frame.Rgb(x, y) & 0xFF) > 0x80;
    EXPECT_GT(lit, 5u);
    // The stars fly level and the region ends at y = 250, so nothing may reach these rows.
    for (unsigned y = 400; y < 600; y += 10)
        for (unsigned x = 0; x < 800; x += 10)
            ASSERT_THAT(frame.Rgb(x, y), IsColour(kNight)) << x << ", " << y;
}

} // namespace
