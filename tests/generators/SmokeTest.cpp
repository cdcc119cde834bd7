/*
 * Checks the smoke generator from its stored bytes to the finished picture. Handwritten records
 * are loaded and saved back, single puffs are stepped by hand, and the random draws are compared
 * with a model seeded alike, which works only while both draw in the same order. The later tests
 * hand the generator to an LW_ParticlesObj, whose Update fills the quads they count in layer 0,
 * and the last one renders a whole slide.
 */
#include "generators/Smoke.h"
#include "generators/ParticlesObj.h"
#include "tests/generators/GeneratorFixtures.h"
#include "tests/generators/GeneratorModel.h"
#include "tests/support/DeviceTest.h"

#include <span>

namespace {

/// A smoke at (400, 300) with the given drift and origin settings: life, rate, side, direction, spread,
/// clock.
Bytes SmokeRecord(int64_t drift, std::initializer_list<int64_t> origin)
{
    // Loading reads the drift, the origin settings and the place in the order they are appended
    // here, so moving one line shifts every field after it.
    Bytes bytes;
    bytes.Head("LW_Smoke", 1).Int({drift});
    bytes.Head("LW_ParticleOriginGenerator", 2).Int(origin);
    bytes.Head("LW_StaticGenerator", 1).Float({400, 300, 0});
    return TexRecord(bytes);
}

TEST(SmokeRecord, ReadsTheDriftThenTheOriginGenerator)
{
    // The stored drift is centred on 50 and doubled: (100 - 50) * 2 = 100 and (0 - 50) * 2 = -100.
    for (const auto& [stored, drift] : {std::pair{50, 0.0f}, {100, 100.0f}, {0, -100.0f}}) {
        const Bytes bytes = SmokeRecord(stored, {50, 10, 40, 90, 10, 50});
        const auto smoke = Loaded<LW_Smoke>(bytes);
        EXPECT_EQ(smoke->drift.result, drift);
        EXPECT_EQ(smoke->originLife.result, 2);
        EXPECT_EQ(smoke->originExtra.value, 40u);
        EXPECT_FALSE(smoke->NeedsBackground());
        EXPECT_EQ(Saved(*smoke), bytes);
        const GuardedBytes cut(ByteSpan(bytes).first(bytes.size() - 1));
        EXPECT_THROW(Loaded<LW_Smoke>(cut), DocumentError);
    }
}

TEST(Smoke, APuffFadesInFastOutSlowlyAndGrowsByHalfItsSideEachWay)
{
    const auto smoke = Loaded<LW_Smoke>(SmokeRecord(100, {50, 10, 40, 90, 10, 50}));
    std::unique_ptr<ParticleOrigin> puff = smoke->NewOrigin();
    EXPECT_EQ(std::tuple(puff->life, puff->size, puff->alpha), std::tuple(2.0f, 0.5f, 0.0f));
    EXPECT_EQ(puff->acceleration.x, 100);
    const auto step = [&](int steps) {
        for (int i = 0; i < steps; ++i)
            for (const ParticleOrigin::Process& process : puff->originProcesses) {
                // Life falls once per step, before the first process runs. Without this condition
                // it would fall once per process, and the puff would age several times too fast.
                if (&process == &puff->originProcesses.front())
                    puff->life -= 0.01f;
                (puff.get()->*process.operation)(0.01f, process.p);
            }
    };
    step(40);
    // At 0.4 s the alpha stands near 1.6, above full opacity, and the other 1.6 s of the life
    // bring it back to 0.
    EXPECT_NEAR(puff->alpha, 1.6f, 0.06f);
    step(160);
    EXPECT_NEAR(puff->alpha, 0, 0.06f);
    EXPECT_NEAR(puff->size, 1.5f, 1e-3f);
}

TEST(Smoke, NewPuffsDrawTheirFanSpinAndAngleAsTheModelSays)
{
    const auto smoke = Loaded<LW_Smoke>(SmokeRecord(50, {50, 10, 40, 90, 10, 50}));
    std::srand(5);
    model::Lcg rand(5);
    for (int i = 0; i < 3; ++i) {
        const auto puff = smoke->NewOrigin();
        const auto radians = [](float degrees) { return degrees * 3.1415927f / 180.0f; };
        // The draws must stay in this order: heading, spin, starting angle. A direction of 90
        // degrees give or take 10 becomes 260 to 280 here, so the sine is near -1 and the puff
        // rises, as y grows downward.
        const float heading = radians(360.0f - (90.0f + (rand.Fraction() * 20.0f - 10.0f)));
        const float spin = rand.Fraction() * 100 - 50;
        const float start = rand.Fraction() * 360 * 3.1415927f / 180;
        EXPECT_NEAR(puff->velocity.x, std::cos(heading) * 100, 1e-3f);
        EXPECT_NEAR(puff->velocity.y, std::sin(heading) * 100, 1e-3f);
        ASSERT_EQ(puff->originProcesses.size(), 5u);
        EXPECT_EQ(puff->originProcesses[4].p[0], spin);
        EXPECT_NEAR(puff->xAxis.x, std::cos(start), 1e-5f);
        EXPECT_NEAR(puff->xAxis.y, std::sin(start), 1e-5f);
        EXPECT_NEAR(puff->yAxis.x, -std::sin(start), 1e-5f);
    }
    // Equal next numbers show that NewOrigin drew exactly as often as the model, three times a
    // puff.
    EXPECT_EQ(std::rand(), rand.Next());
}

// The puffs alive after a prewarm of 100 steps of 0.05 s, each puff living `life` seconds.
size_t PrewarmedPuffs(float life, float rate)
{
    // Each step ages, removes and then adds, so a new puff keeps its full life until the next
    // step. Float rounding can shift a puff by a step, so life times rate, 2 * 10 = 20, need not
    // be the exact count.
    std::vector<float> lives;
    float accumulated = 0;
    for (int step = 0; step < 100; ++step) {
        for (float& left : lives)
            left -= 0.05f;
        std::erase_if(lives, [](float left) { return left < 0; });
        accumulated += 0.05f;
        // The comparison is strict: at rate 10 two steps of 0.05 only equal the interval of 0.1,
        // so the first puff comes in the third step and about 0.05 is carried over.
        while (1.0f / rate < accumulated) {
            accumulated -= 1.0f / rate;
            lives.push_back(life);
        }
    }
    return lives.size();
}

class SmokeDraw : public RendererTest {};

TEST_F(SmokeDraw, StartsWithTheSmokeOfItsPrewarmAndEmptiesWithItsLastPuff)
{
    for (const bool hidden : {false, true}) {
        auto smoke = Loaded<LW_Smoke>(SmokeRecord(50, {50, 10, 40, 90, 10, 50}));
        ScriptedTimeline& timeline = Script(*smoke);
        timeline.Set(hidden ? TimingState::Hidden : TimingState::Shown, hidden ? 0.0f : 1.0f);
        LW_ParticlesObj object(std::move(smoke));
        object.Update(0);
        EXPECT_EQ(object.Layer(0).quadCount, hidden ? 0 : PrewarmedPuffs(2, 10)) << hidden;
    }

    auto smoke = Loaded<LW_Smoke>(SmokeRecord(50, {50, 10, 40, 90, 10, 50}));
    LW_ParticlesObj object(std::move(smoke));
    auto& built = static_cast<LW_Smoke&>(object.Generator());
    object.Update(0.1f);
    EXPECT_GT(object.Layer(0).quadCount, 0u);
    // No puffs are added from here on. The updates run on to 3.0 s, longer than the 2 s a puff
    // lives, so even the youngest is gone by then.
    built.originRate.value = 0;
    for (int frame = 2; frame <= 30; ++frame)
        object.Update(static_cast<float>(frame) / 10);
    EXPECT_TRUE(built.liveOrigins.empty());
    EXPECT_EQ(object.Layer(0).quadCount, 0u);
}

TEST_F(SmokeDraw, FourPuffsAtOnceAreBitForBitEachWrittenAlone)
{
    // Place, axes, size and alpha of each puff.
    struct Puff {
        D3DXVECTOR3 at, x, y;
        float size, alpha;
    };
    // The third puff holds the edge cases: no size, axes that are not of unit length, and a NaN
    // alpha, for which every ordered comparison is false, so two ways of clamping it can disagree.
    const Puff puffs[4] = {{{10, 20, 0}, {0.6f, 0.8f, 0}, {-0.8f, 0.6f, 0}, 0.5f, 0.3f},
                           {{-5, 7.5f, 2}, {1, 0, 0}, {0, 1, 0}, 1.7f, 1.0f},
                           {{100, 0.1f, -1}, {0.1f, -0.3f, 0.2f}, {0.3f, 0.1f, 0}, 0.0f, std::nanf("")},
                           {{3, 3, 3}, {-0.28f, 0.96f, 0}, {-0.96f, -0.28f, 0}, 2.25f, 0.61f}};
    const auto make = [&](std::span<const Puff> these) {
        auto smoke = Loaded<LW_Smoke>(SmokeRecord(0, {0, 0, 36, 90, 10, 50}));
        smoke->colour.color.value = 0x203040;
        smoke->colour.transparency.SetValue(30);
        auto object = std::make_unique<LW_ParticlesObj>(std::move(smoke));
        auto& built = static_cast<LW_Smoke&>(object->Generator());
        // Only the puffs placed by hand may take part. The stored rate of 0 adds none, and their
        // life of 10 s outlasts the single update of 0.1 s.
        built.liveOrigins.clear();
        for (const Puff& puff : these) {
            auto origin = std::make_unique<ParticleOrigin>();
            origin->life = 10;
            origin->position = puff.at;
            origin->xAxis = puff.x;
            origin->yAxis = puff.y;
            origin->size = puff.size;
            origin->alpha = puff.alpha;
            built.liveOrigins.push_back(std::move(origin));
        }
        object->Update(0.1f);
        return object;
    };
    ExpectFourBitForBitAlone(*make(puffs), 0,
                             [&](unsigned i) { return make(std::span(puffs).subspan(i, 1)); });
}

class SmokeScene : public DeviceTest {};

TEST_F(SmokeScene, RisesGreyAboveItsEmitterAndLeavesThePictureBelowPlain)
{
    SceneDocument source = EmptyDocument();
    LW_SlideContainer& slide = AddSlide(source, 0x102040, 800, 600);
    auto smoke = Loaded<LW_Smoke>(SmokeRecord(50, {75, 30, 60, 90, 5, 50}));
    smoke->images = {source.resources->AddImageData(FileLinkData(L"puff.png", SoftDot(32, 0xC0C0C0)))};
    slide.drawnDocs.push_back(std::move(smoke));
    SceneDocument document = Played(source, PicturePosition::Fit);
    const Image frame = FrameAt(document, 0.5f);
    const D3DCOLOR above = frame.Rgb(400, 200);
    // The plain slide has blue 0x40 and red 0x10, so grey smoke 100 pixels above the emitter has
    // to lift both channels.
    EXPECT_GT(above & 0xFF, 0x60u);
    EXPECT_GT(above >> 16 & 0xFF, 0x40u);
    EXPECT_THAT(frame.Rgb(400, 500), IsColour(0x102040));
}

} // namespace
