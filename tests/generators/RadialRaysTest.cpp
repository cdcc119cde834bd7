/*
 * Tests a generator that draws a fan of rays about a point, from its record up to a rendered
 * slide. Most tests work on geometry: Make loads a record into an object, Update or BuildRays
 * fills the first layer's quads, and RaysDrawn turns the locked vertices back into angles, lengths
 * and widths. Expected values come from plain trigonometry or, for random rays, from a model of
 * the random sequence. The scene test at the end adds the image and the effect and checks pixels.
 */
#include "generators/RadialRays.h"
#include "generators/ParticlesObj.h"
#include "tests/generators/GeneratorFixtures.h"
#include "tests/generators/GeneratorModel.h"
#include "tests/support/DeviceTest.h"

namespace {

constexpr const wchar_t* kRayImage = LW_BUILD_DIR "/res/ray.png";

/// Rays about (400, 300): length, width, count, image index, randomize, seed, least scale, turn clock, turn
/// mode, visibility floor and swing amplitude.
Bytes RaysRecord(std::initializer_list<int64_t> own)
{
    Bytes bytes;
    bytes.Head("LW_RadialRays", 1).Int(own);
    bytes.Head("LW_StaticGenerator", 1).Float({400, 300, 0});
    return TexRecord(bytes);
}

TEST(RadialRaysRecord, ReadsItsFieldsAndThePoint)
{
    const Bytes bytes = RaysRecord({120, 16, 6, 1, 1, 9, 40, 50, 2, 30, 25});
    const auto rays = Loaded<LW_RadialRays>(bytes);
    EXPECT_EQ(std::tuple(rays->rayLength.value, rays->rayWidth.value, rays->rayCount.value),
              std::tuple(120u, 16u, 6u));
    EXPECT_EQ(std::tuple(rays->imageIndex.value, rays->randomize.value, rays->seed.value),
              std::tuple(1, 1, 9u));
    // Stored as the percentage taken off: 40 reads as 1 - 0.4 = 0.6, and the visibility floor's 30
    // below as 0.7.
    EXPECT_FLOAT_EQ(rays->minScale.result, 0.6f);
    EXPECT_FLOAT_EQ(rays->turnClock.result, 1);
    EXPECT_EQ(rays->turnMode.value, LW_RadialRays::Swing);
    EXPECT_FLOAT_EQ(rays->visibilityFloor.result, 0.7f);
    EXPECT_FLOAT_EQ(rays->swingAmplitude.result, 0.5f);
    EXPECT_EQ(rays->position.value, D3DXVECTOR3(400, 300, 0));
    EXPECT_TRUE(D3DXMatrixIsIdentity(&rays->rotation));
    EXPECT_EQ(Saved(*rays), bytes);
    const auto clone = rays->Clone();
    EXPECT_EQ(Saved(*clone), bytes);
    EXPECT_FLOAT_EQ(static_cast<LW_RadialRays&>(*clone).turnClock.result, 1);
    // The cuts fall at different depths of the record, and each must be refused.
    for (const size_t cut : {size_t{20}, size_t{60}, bytes.size() - 1}) {
        const GuardedBytes guarded(ByteSpan(bytes).first(cut));
        EXPECT_THROW(Loaded<LW_RadialRays>(guarded), DocumentError) << cut;
    }
}

// The angle is in radians from the x axis. As y grows downwards on the screen, a growing angle
// turns clockwise.
struct Ray {
    float angle, length, width;
};

class RadialRaysDraw : public RendererTest {
protected:
    // The numbers follow the order given above RaysRecord. No image or effect is set, which is
    // enough for geometry. Calling it again destroys the earlier object, so references from the
    // previous call must not be used.
    LW_RadialRays& Make(std::initializer_list<int64_t> own)
    {
        object_ = std::make_unique<LW_ParticlesObj>(Loaded<LW_RadialRays>(RaysRecord(own)));
        return Rays();
    }

    LW_RadialRays& Rays() const { return static_cast<LW_RadialRays&>(object_->Generator()); }

    std::vector<DX_V::PCT> Vertices() const
    {
        // Four vertices belong to each quad. They are copied out, so the result stays valid after
        // the lock has gone.
        const auto locked = object_->Layer(0).quads.vertices.Lock(4 * object_->Layer(0).quadCount);
        return {locked.begin(), locked.end()};
    }

    /// Each quad as a ray from its start to its far end.
    std::vector<Ray> RaysDrawn() const
    {
        const std::vector<DX_V::PCT> v = Vertices();
        std::vector<Ray> rays;
        for (size_t q = 0; q + 3 < v.size(); q += 4) {
            // Corners 0 and 1 form the edge at the point, 2 and 3 the far edge, and half the
            // difference of the sums joins their midpoints. For a ray of 100 along x the far
            // corners sum to 1000 and the near ones to 800, giving 100.
            const float x = (v[q + 2].x + v[q + 3].x - v[q].x - v[q + 1].x) / 2;
            const float y = (v[q + 2].y + v[q + 3].y - v[q].y - v[q + 1].y) / 2;
            rays.push_back(
                {std::atan2(y, x), std::hypot(x, y), std::hypot(v[q].x - v[q + 1].x, v[q].y - v[q + 1].y)});
        }
        return rays;
    }

    std::unique_ptr<LW_ParticlesObj> object_;
};

// Brings an angle into the range from -pi to pi, so that directions a full turn apart compare as
// equal. The fourth ray needs it: atan2 reports about -1.07 where the sum gives 5.21.
float Wrapped(float angle)
{
    return std::remainder(angle, 2 * kPi);
}

TEST_F(RadialRaysDraw, FourRaysAtRightAnglesTurnEitherWay)
{
    // Mode 1 turns backwards, and the unlisted mode 7 turns as 0 does. A turn clock of 50 means
    // one radian a second, so five updates of 0.1 s turn the rays by 0.5.
    for (const auto& [mode, sign] : {std::pair(0, 1.0f), {1, -1.0f}, {7, 1.0f}}) {
        LW_RadialRays& rays = Make({100, 10, 4, 0, 0, 0, 0, 50, mode, 0, 0});
        // Built at once, before any turn.
        ASSERT_EQ(RaysDrawn().size(), 4u);
        EXPECT_NEAR(RaysDrawn()[0].angle, 0, 1e-5f);
        for (int frame = 1; frame <= 5; ++frame)
            object_->Update(static_cast<float>(frame) / 10);
        rays.BuildRays(*object_);
        const std::vector<Ray> drawn = RaysDrawn();
        ASSERT_EQ(drawn.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(Wrapped(drawn[i].angle - (sign * 0.5f + static_cast<float>(i) * kPi / 2)), 0, 1e-4f)
                << "mode " << mode << ", ray " << i;
            EXPECT_NEAR(drawn[i].length, 100, 1e-3f);
            EXPECT_NEAR(drawn[i].width, 10, 1e-4f);
        }
        const auto v = Vertices();
        // The texture coordinates stop 0.01 short of the image's edges; u runs along the ray and v
        // across it.
        EXPECT_EQ(std::tuple(v[0].u, v[0].v, v[1].v, v[3].u), std::tuple(0.01f, 0.99f, 0.01f, 0.99f));
        EXPECT_NEAR(v[0].x + v[1].x, 800, 1e-3f) << "every ray starts at the point";
    }
}

TEST_F(RadialRaysDraw, TheUpdateBuildsTheRaysAndTheDrawKeepsThem)
{
    Make({100, 10, 4, 0, 0, 0, 0, 50, 0, 0, 0});
    for (int frame = 1; frame <= 5; ++frame)
        object_->Update(static_cast<float>(frame) / 10);
    // BuildRays is not called here, so the turned angle shows that Update rebuilt the quads by
    // itself.
    EXPECT_NEAR(Wrapped(RaysDrawn().at(0).angle - 0.5f), 0, 1e-4f);
    Drawn([&] { object_->Draw(layer); });
    EXPECT_NEAR(Wrapped(RaysDrawn().at(0).angle - 0.5f), 0, 1e-4f);
}

TEST_F(RadialRaysDraw, TheSwingStaysWithinItsAmplitude)
{
    LW_RadialRays& rays = Make({100, 10, 4, 0, 0, 0, 0, 50, 2, 0, 25});
    // Starting beyond the opposite limits lets the first angle replace both.
    float low = 1, high = -1;
    // Eight seconds cover more than the full period of about 6.28 s, so both ends of the swing are
    // reached.
    for (int frame = 1; frame <= 80; ++frame) {
        object_->Update(static_cast<float>(frame) / 10);
        rays.BuildRays(*object_);
        const float angle = RaysDrawn()[0].angle;
        EXPECT_NEAR(angle, 0.5f * std::sin(static_cast<float>(frame) / 10), 1e-4f) << frame;
        low = std::min(low, angle);
        high = std::max(high, angle);
    }
    EXPECT_LT(low, -0.49f);
    EXPECT_GT(high, 0.49f);
    EXPECT_GE(low, -0.5f);
    EXPECT_LE(high, 0.5f);
}

// A randomized build takes one number from the shared sequence, seeds it with the generator's own
// seed for the rays, and afterwards seeds it again from that first number. The rays therefore stay
// the same from build to build while other users of rand do not see the seed's sequence repeated.
TEST_F(RadialRaysDraw, RandomRaysAreTheSameEveryFrameAndTheSequenceGoesOnFromOneDraw)
{
    LW_RadialRays& rays = Make({100, 10, 6, 0, 1, 5, 50, 0, 0, 0, 0});
    std::srand(11);
    rays.BuildRays(*object_);
    // The shared sequence goes on seeded from the draw that the build took first.
    const int saved = model::Lcg(11).Next();
    EXPECT_EQ(std::rand(), model::Lcg(static_cast<uint32_t>(saved)).Next());
    const std::vector<DX_V::PCT> first = Vertices();
    rays.BuildRays(*object_);
    const std::vector<DX_V::PCT> second = Vertices();
    ASSERT_EQ(first.size(), 24u);
    EXPECT_TRUE(
        std::equal(first.begin(), first.end(), second.begin(), [](const DX_V::PCT& a, const DX_V::PCT& b) {
            return a.x == b.x && a.y == b.y && a.colour == b.colour;
        }));

    // The model: a length factor per ray, then the turn to the next one.
    model::Lcg rand(5);
    float angle = 0;
    const std::vector<Ray> drawn = RaysDrawn();
    for (size_t i = 0; i < drawn.size(); ++i) {
        // A least scale of 50 gives factors from 0.5 to 1, and one draw scales both length and
        // width. The order of draws matters: the factor comes first, the turn second.
        const float s = rand.Fraction() * 0.5f + 0.5f;
        EXPECT_NEAR(drawn[i].length, 100 * s, 1e-3f) << i;
        EXPECT_NEAR(drawn[i].width, 10 * s, 1e-4f) << i;
        EXPECT_NEAR(Wrapped(drawn[i].angle - angle), 0, 1e-4f) << i;
        const float step = 6.2831855f / 6;
        // Six rays are 60 degrees apart on average, and each gap lies between 30 and 90.
        angle += rand.Fraction() * (1.5f * step - 0.5f * step) + 0.5f * step;
    }

    rays.seed.value = 6;
    rays.BuildRays(*object_);
    EXPECT_NE(RaysDrawn()[0].length, drawn[0].length);

    // Without randomizing, one draw and no seed.
    rays.randomize.value = 0;
    std::srand(11);
    rays.BuildRays(*object_);
    model::Lcg plain(11);
    // The build takes its one draw even when it has no use for it, so the next shared number is
    // the second of the sequence.
    plain.Next();
    EXPECT_EQ(std::rand(), plain.Next());
}

TEST_F(RadialRaysDraw, TheVisibilityScalesTheRaysOrTheirAlpha)
{
    // A stored floor of 100 reads as 0, which lets the rays shrink with the visibility all the way
    // to nothing.
    LW_RadialRays& rays = Make({100, 10, 4, 0, 0, 0, 0, 0, 0, 100, 0});
    ScriptedTimeline& timeline = Script(rays);
    timeline.Set(TimingState::FadingIn, 0.5f);
    rays.timing.mode.value = QMI_SmartTiming::Plain;
    rays.BuildRays(*object_);
    EXPECT_NEAR(RaysDrawn()[0].length, 50, 1e-3f);
    EXPECT_NEAR(RaysDrawn()[0].width, 5, 1e-4f);
    EXPECT_EQ(Vertices()[0].colour >> 24, 0xFFu);

    // Here the visibility goes into the alpha, and the rays keep their full size.
    rays.timing.mode.value = QMI_SmartTiming::FadeOpacity;
    rays.BuildRays(*object_);
    EXPECT_NEAR(RaysDrawn()[0].length, 100, 1e-3f);
    EXPECT_EQ(Vertices()[0].colour, 0x7FFFFFFFu) << "255 at half visibility truncates to 127";

    // Nothing left of them: degenerate quads on the point.
    timeline.Set(TimingState::Hidden, 0);
    rays.timing.mode.value = QMI_SmartTiming::Plain;
    rays.BuildRays(*object_);
    for (const DX_V::PCT& corner : Vertices())
        EXPECT_EQ(std::tuple(corner.x, corner.y), std::tuple(400.0f, 300.0f));
}

TEST_F(RadialRaysDraw, RaysWithoutTheirImageAreBuiltButNotDrawn)
{
    LW_RadialRays& rays = Make({100, 10, 4, 3, 0, 0, 0, 0, 0, 0, 0});
    const Image frame = Drawn([&] { object_->Draw(layer); });
    EXPECT_THAT(frame.Rgb(450, 300), IsColour(kBlack));
    std::vector<RectF> rects;
    object_->CollectScreenRects(rects);
    EXPECT_EQ(rects.size(), 4u);
    // There is nothing to compare after this; the draw only has to come through a negative index.
    rays.imageIndex.value = -1;
    Drawn([&] { object_->Draw(layer); });

    // Past the layer's cap, the cap.
    rays.rayCount.value = 100000;
    rays.BuildRays(*object_);
    EXPECT_EQ(object_->Layer(0).quadCount, LW_ParticlesObj::kMostQuads);
}

class RadialRaysScene : public DeviceTest {};

TEST_F(RadialRaysScene, StillRaysLightTheAxesAndNotTheDiagonals)
{
    // Dark enough that a ray can brighten it: the blue part is 0x40, and a lit point must exceed
    // 0x50.
    constexpr D3DCOLOR kPicture = 0x203040;
    SceneDocument source = EmptyDocument();
    LW_SlideContainer& slide = AddSlide(source, kPicture, 800, 600);
    auto rays = Loaded<LW_RadialRays>(RaysRecord({200, 24, 4, 0, 0, 0, 0, 0, 0, 0, 0}));
    rays->images = {source.resources->AddImageData(FileLinkData(L"ray.png", ReadInput(kRayImage)))};
    rays->effect = LW_HLSLEffectFile(
        source.resources->AddLinkData(FileLinkData(kGeneratorEffect, ReadInput(kGeneratorEffect))).value);
    rays->colour.color.value = 0xFFFFFF;
    slide.drawnDocs.push_back(std::move(rays));

    SceneDocument document = Played(source, PicturePosition::Fit);
    document.root->Update(0.1f);
    const Image frame = FrameAt(document, 0.2f);
    for (const auto& [dx, dy] : {std::pair(100, 0), {0, 100}, {-100, 0}, {0, -100}}) {
        EXPECT_GT(frame.Rgb(400 + dx, 300 + dy) & 0xFF, (kPicture & 0xFF) + 0x10) << dx << ", " << dy;
        // Turned 45 degrees on, at the same distance.
        const int x = 400 + (dx - dy) * 7 / 10, y = 300 + (dx + dy) * 7 / 10;
        // The offset (100, 0) becomes the point (470, 370), about 99 pixels from the centre. It is
        // 70 pixels from the nearest axis, and a ray 24 wide reaches only 12 to either side.
        EXPECT_THAT(frame.Rgb(x, y), IsColour(kPicture)) << x << ", " << y;
    }
}

} // namespace
