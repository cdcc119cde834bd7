/*
 * Checks the simple firework, whose launched heads live in `origins` and whose sparks live in
 * `particles`. FireworkRecord supplies the bytes, a fixture's Make wraps the loaded generator in
 * an object, and Update moves it on. Launch timing comes in two kinds: a scripted timeline fires
 * whole bursts, while the continuous one, in force when no script is set, sends single heads. The
 * drawing tests then follow heads and glows through two textures to the final blend over a
 * picture.
 */
#include "generators/Firework.h"
#include "core/render/RenderTargetPair.h"
#include "generators/ParticlesObj.h"
#include "generators/Processes.h"
#include "tests/generators/GeneratorFixtures.h"
#include "tests/support/DeviceTest.h"

namespace {

/// A firework at (400, 300) with the given own fields and generator settings.
Bytes FireworkRecord(std::initializer_list<int64_t> own, std::initializer_list<int64_t> generator)
{
    Bytes bytes;
    // The heads run from the most derived class down to the base, and the reader expects the same
    // order.
    bytes.Head("LW_FireworkSimple", 1).Int(own);
    bytes.Head("LW_ParticleOriginGenerator", 2).Int({25, 10, 30, 0, 0, 50});
    bytes.Head("LW_StaticGenerator", 1).Float({400, 300, 0});
    return TexRecord(bytes, generator);
}

// Covers the derived results as well as the stored numbers, for instance a life of 1.5 from 150.
TEST(FireworkRecord, ReadsItsFieldsDownThroughItsBases)
{
    const Bytes bytes = FireworkRecord({12, 8, 25, 25}, {150, 10, 5, 40, 1});
    const auto firework = Loaded<LW_FireworkSimple>(bytes);
    EXPECT_EQ(std::tuple(firework->burstCount.value, firework->particleSize.value), std::tuple(12u, 8u));
    EXPECT_EQ(firework->burstSpeed.result, 100);
    EXPECT_EQ(firework->glowScale.result, 2);
    EXPECT_EQ(firework->gravity.result, 0);
    // Armed from the start, so the first shown frame fires a burst without having been hidden
    // before.
    EXPECT_TRUE(firework->burstArmed);
    EXPECT_EQ(firework->position.value, D3DXVECTOR3(400, 300, 0));
    EXPECT_FLOAT_EQ(firework->life.result, 1.5f);
    EXPECT_EQ(firework->rate.result, 21);
    // A stored size of 5 gives 0.5 here, whereas the falling stars store 50 for the same result.
    // Stored settings cannot be carried from one generator to another.
    EXPECT_FLOAT_EQ(firework->size.result, 0.5f);
    EXPECT_EQ(firework->originClock.result, 1);
    EXPECT_EQ(Saved(*firework), bytes);
    EXPECT_EQ(Saved(*firework->Clone()), bytes);
    for (const size_t cut : {size_t{30}, size_t{100}, bytes.size() - 1}) {
        const GuardedBytes guarded(ByteSpan(bytes).first(cut));
        EXPECT_THROW(Loaded<LW_FireworkSimple>(guarded), DocumentError) << cut;
    }
}

/// Without a device: the quads are not written, the heads and sparks are.
struct Fireworks : testing::Test {
    // The reference lasts until the next Make, which replaces the object.
    LW_FireworkSimple& Make(std::initializer_list<int64_t> own, std::initializer_list<int64_t> generator)
    {
        object = std::make_unique<LW_ParticlesObj>(Loaded<LW_FireworkSimple>(FireworkRecord(own, generator)));
        return static_cast<LW_FireworkSimple&>(object->Generator());
    }

    std::unique_ptr<LW_ParticlesObj> object;
};

// One burst of 12 comes on the first shown frame. Fading out fires nothing, and hiding only arms
// the next burst, which goes off as soon as fading in begins.
TEST_F(Fireworks, ABurstFiresEachTimeTheTimelineComesOutOfHiding)
{
    LW_FireworkSimple& firework = Make({12, 8, 25, 25}, {150, 0, 5, 40, 0});
    ScriptedTimeline& timeline = Script(firework);
    std::vector<size_t> heads;
    // Six frames of 0.05 s make 0.3 s, far less than the heads' 2 s, so the first 12 are still
    // there when the second 12 join them.
    const TimingState states[] = {TimingState::Shown,  TimingState::Shown,    TimingState::FadingOut,
                                  TimingState::Hidden, TimingState::FadingIn, TimingState::Shown};
    for (int frame = 0; const TimingState state : states) {
        timeline.Set(state, 1);
        object->Update(static_cast<float>(++frame) / 20);
        heads.push_back(firework.origins.size());
    }
    EXPECT_THAT(heads, testing::ElementsAre(12, 12, 12, 12, 24, 24));
    for (const GeneratorParticle& head : firework.origins) {
        const auto& flight = static_cast<const PKinetic&>(head.processes[1]);
        // The directions differ from head to head, so only the length of the velocity can be
        // compared.
        EXPECT_NEAR(D3DXVec3Length(&flight.velocity), 100, 1e-3f);
        // A head lives for one cycle of the timeline: 2 s gives a rate of 1 / 2.
        EXPECT_EQ(static_cast<const PLifeConst&>(head.processes[0]).rate, 0.5f);
    }
}

// The heads do appear on the first update and go on the second. Emission is switched on, yet they
// leave no spark behind.
TEST_F(Fireworks, AHeadOfAZeroCycleDiesAtItsFirstStep)
{
    LW_FireworkSimple& firework = Make({3, 8, 25, 25}, {150, 0, 5, 40, 1});
    Script(firework).cycle = 0;
    object->Update(0.05f);
    EXPECT_EQ(firework.origins.size(), 3u);
    object->Update(0.1f);
    EXPECT_TRUE(firework.origins.empty());
    EXPECT_TRUE(firework.particles.empty());
}

// The heads are spread evenly over one life: a life rate of 2 means 0.5 s, and five heads in that
// time come 0.1 s apart.
TEST_F(Fireworks, ContinuousTimingLaunchesOneHeadAtATime)
{
    LW_FireworkSimple& firework = Make({5, 8, 25, 25}, {150, 0, 5, 40, 0});
    // Frames of 0.025 s: a launch comes on the first frame past the time due.
    std::vector<float> launches;
    for (int frame = 1; frame <= 40; ++frame) {
        object->Update(static_cast<float>(frame) / 40);
        // nextLaunch moves only when a head is launched, so each new value marks one launch.
        if (launches.empty() || firework.nextLaunch != launches.back())
            launches.push_back(firework.nextLaunch);
        // Five heads fit into one life; the sixth allows for launches falling on whole frames.
        EXPECT_LE(firework.origins.size(), 6u);
    }
    // A launch may be up to a frame late, so the gap is 0.125 s at worst, and 1 s still holds
    // eight.
    ASSERT_GE(launches.size(), 8u);
    // The tolerance is one frame of 0.025 s and a little for rounding.
    for (size_t i = 1; i < launches.size(); ++i)
        EXPECT_NEAR(launches[i] - launches[i - 1], 0.1f, 0.026f);
    EXPECT_EQ(static_cast<const PLifeConst&>(firework.origins[0].processes[0]).rate, 2);

    // The first firework is destroyed here, so `firework` must not be used after this line.
    LW_FireworkSimple& single = Make({0, 8, 25, 25}, {150, 0, 5, 40, 0});
    for (int frame = 1; frame <= 20; ++frame)
        object->Update(static_cast<float>(frame) / 40);
    // With a count of 0 there is no interval to divide the life into, and the next launch lies
    // infinitely far off.
    EXPECT_TRUE(std::isinf(single.nextLaunch));
}

// A stored rate of 0 still gives a spark here, unlike the falling stars' trails; only the switch
// stops them.
TEST_F(Fireworks, SparksFollowTheRateTheSwitchAndTheVisibility)
{
    const struct {
        int64_t rate, emitting;
        size_t sparks;
    } cases[] = {{0, 1, 1}, {0, 0, 0}, {2, 1, 5}};
    // The counts fit the record test, where 10 became 21: twice the stored rate plus one, so 0
    // gives 1 and 2 gives 5 in about a second.
    for (const auto& c : cases) {
        LW_FireworkSimple& firework = Make({1, 8, 5, 25}, {500, c.rate, 5, 40, c.emitting});
        ScriptedTimeline& timeline = Script(firework);
        // The single head must outlive the 1.1 s of the test, or the sparks would stop early.
        timeline.cycle = 10;
        timeline.Set(TimingState::FadingIn, 0.5f);
        for (int frame = 1; frame <= 11; ++frame)
            object->Update(static_cast<float>(frame) / 10);
        EXPECT_EQ(firework.particles.size(), c.sparks) << c.rate << ", " << c.emitting;
        // The timeline's visibility is 0.5, and no spark may be brighter than that.
        for (const GeneratorParticle& spark : firework.particles)
            EXPECT_LE(spark.Alpha(), 0.5f);
    }
}

class FireworkDraw : public RendererTest {
protected:
    static constexpr D3DCOLOR kPicture = 0x303030;

    FireworkDraw()
    {
        // The link has to be set before the picture is rebuilt. The grey 0x303030 leaves room in
        // each channel to see what is added to it.
        layer.pictureLink =
            resources.AddImageData(FileLinkData(L"picture.png", SolidPng(800, 600, kPicture)));
        layer.RebuildPicture();
        layer.DrawObjects({}, 0);
    }

    LW_FireworkSimple& Make(std::initializer_list<int64_t> generator)
    {
        auto firework = Loaded<LW_FireworkSimple>(FireworkRecord({4, 20, 25, 50}, generator));
        firework->images = {resources.AddImageData(FileLinkData(L"white.png", SolidPng(4, 4, kWhite)))};
        firework->effect =
            LW_HLSLEffectFile(resources.AddLinkData(FileLinkData(kGlowEffect, ReadInput(kGlowEffect))).value);
        // Red sits in the low byte: this value comes out as kRed in the texture of the heads, and
        // colour2 as kGreen in that of the glows.
        firework->colour.color.value = 0x0000FF;
        firework->colour2.color.value = 0x00FF00;
        object = std::make_unique<LW_ParticlesObj>(std::move(firework));
        return static_cast<LW_FireworkSimple&>(object->Generator());
    }

    std::unique_ptr<LW_ParticlesObj> object;
};

TEST_F(FireworkDraw, TheMaxBlendPassFillsBothTexturesAndBindsThemWithTheBackground)
{
    LW_FireworkSimple& firework = Make({150, 0, 5, 0, 0});
    object->Update(0.05f);
    // The pixel checks below are placed around this one head, so a second could disturb them.
    ASSERT_EQ(firework.origins.size(), 1u);
    const Image frame = Drawn([&] { object->Draw(layer); });

    ID3DXEffect& fx = *firework.fx.Get();
    EXPECT_EQ(fx.GetCurrentTechnique(), fx.GetTechniqueByName("Main"));
    // GetTexture adds a reference to what it returns; the ComRefs release it.
    ComRef<IDirect3DBaseTexture9> background, glows, bright;
    fx.GetTexture("Texture1", background.Put());
    fx.GetTexture("Texture2", glows.Put());
    fx.GetTexture("Texture3", bright.Put());
    EXPECT_EQ(background.Get(), layer.GetBackground().Get());
    EXPECT_EQ(glows.Get(), firework.maskTarget->Current().Get());
    ASSERT_NE(bright.Get(), nullptr);
    // Heads and glows are kept in separate textures, so that the effect can combine them with the
    // background.
    EXPECT_NE(bright.Get(), glows.Get());

    const D3DXVECTOR3 at = firework.origins[0].position;
    const auto x = static_cast<unsigned>(at.x), y = static_cast<unsigned>(at.y);
    TextureRef first(static_cast<IDirect3DTexture9*>(bright.Get()));
    EXPECT_THAT(Pixels(first).Rgb(x, y), IsColour(kRed));
    // 15 pixels to the side is beyond the head but still within its glow, which tells the two
    // textures apart.
    EXPECT_THAT(Pixels(first).Rgb(x + 15, y), IsColour(kBlack));
    EXPECT_THAT(Pixels(firework.maskTarget->Current()).Rgb(x + 15, y), IsColour(kGreen));
    // Over the picture, glow and head add up.
    EXPECT_THAT(frame.Rgb(x, y), IsColour(0xFFFF30));
    // Here only the glow is added: green is full while red and blue keep the picture's 0x30.
    EXPECT_THAT(frame.Rgb(x + 15, y), IsColour(0x30FF30));
    EXPECT_THAT(frame.Rgb(10, 10), IsColour(kPicture));
}

// A life of 0 invites a division by zero, and a single NaN corner would spoil its quad.
TEST_F(FireworkDraw, SparksOfNoLifeLeaveNoNaNInTheVertices)
{
    Make({0, 10, 5, 40, 1});
    for (int frame = 1; frame <= 5; ++frame)
        object->Update(static_cast<float>(frame) / 20);
    const auto vertices = object->Layer(0).quads.vertices.Lock(4 * object->Layer(0).quadCount);
    // More than four vertices means at least two quads to look at.
    ASSERT_GT(vertices.size(), 4u);
    for (const DX_V::PCT& corner : vertices)
        EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y));
}

class FireworkScene : public DeviceTest {};

TEST_F(FireworkScene, AFireworkOverThePictureLightsItsLaunchPointAndLeavesTheCorners)
{
    SceneDocument source = EmptyDocument();
    LW_SlideContainer& slide = AddSlide(source, 0x203040, 800, 600);
    auto firework = Loaded<LW_FireworkSimple>(FireworkRecord({30, 16, 25, 50}, {100, 20, 5, 40, 1}));
    firework->images = {source.resources->AddImageData(FileLinkData(L"dot.png", SoftDot(32, kWhite)))};
    firework->effect = LW_HLSLEffectFile(
        source.resources->AddLinkData(FileLinkData(kGlowEffect, ReadInput(kGlowEffect))).value);
    firework->blend.value = BlendScreen;
    firework->colour.color.value = 0x80FFFF;
    firework->colour2.color.value = 0x2060FF;
    slide.drawnDocs.push_back(std::move(firework));

    SceneDocument document = Played(source, PicturePosition::Fit);
    document.root->Update(0.1f);
    document.root->Update(0.2f);
    const Image frame = FrameAt(document, 0.3f);
    // The slide's red is 0x20, so a value above 0xA0 must come from the firework.
    EXPECT_GT(frame.Rgb(400, 300) >> 16 & 0xFF, 0xA0u);
    // At a speed of 100 the heads are about 30 pixels out after 0.3 s, while this corner is over
    // 400 away.
    EXPECT_THAT(frame.Rgb(20, 20), IsColour(0x203040));
    EXPECT_THAT(frame.Rgb(780, 580), IsColour(0x203040));
}

} // namespace
