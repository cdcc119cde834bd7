/*
 * Checks beams of light, where a particle is a beam: position.x is its place from 0 to 1 along the
 * region, sizeSeed its width and alphaSeed its brightness. Emit fills the list up to the ray count
 * and gives beams routines that raise and then lower the brightness, and WriteGeometry turns a
 * beam into three quads between the top and bottom edges. Random values are checked against an Lcg
 * model with the same seed. Geometry tests go through Make, OneBeam and WriteGeometry in that
 * order before they read vertices or render.
 */
#include "particles/RayOfLight.h"
#include "particles/ParticleSystemMech.h"
#include "tests/particles/ControllerRecord.h"
#include "tests/support/Bytes.h"
#include "tests/support/CountingDevice.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"
#include "tests/support/RuntimeRand.h"
#include "tools/support/Png.h"

#include <cmath>

namespace {

using testing::ElementsAreArray;

TEST(RayOfLightRecord, ReadsRegionCountJittersFadesAndOption)
{
    // The integers after the corners are count, life, width and drift, the last three with their
    // jitters, then bottom spread, top fade, bottom fade, edge fade and option.
    const Bytes bytes = Bytes()
                            .Head("LW_RayOfLight", 1)
                            .Float({100, 100, 0, 100, 500, 0, 500, 100, 0, 500, 500, 0})
                            .Int({12, 30, 20, 40, 50, 10, 0, 20, 10, 20, 40, -3})
                            .Raw(ControllerRecord());
    const auto rays = Loaded<LW_RayOfLight>(bytes);
    EXPECT_EQ(rays->region.corners[2].value, D3DXVECTOR3(500, 100, 0));
    EXPECT_EQ(rays->rayCount.value, 12u);
    EXPECT_FLOAT_EQ(rays->rayLife.result, 3);
    // Life is stored in tenths of a second. A jitter of 20 percent is kept as the lowest factor, 1
    // - 20 / 100 = 0.8, so a life falls between 2.4 and 3 s. A jitter of 0 gives the factor 1 and
    // leaves no variation.
    EXPECT_FLOAT_EQ(rays->rayLife.jitter.result, 0.8f);
    EXPECT_FLOAT_EQ(rays->rayWidth.result, 40);
    EXPECT_FLOAT_EQ(rays->rayWidth.jitter.result, 0.5f);
    // Drift is scaled by 0.0002, since it moves a beam's place between 0 and 1, not pixels: 10
    // becomes 0.002.
    EXPECT_FLOAT_EQ(rays->rayDrift.result, 0.002f);
    EXPECT_FLOAT_EQ(rays->rayDrift.jitter.result, 1);
    EXPECT_FLOAT_EQ(rays->bottomSpread.result, 2);
    EXPECT_FLOAT_EQ(rays->topFade.result, 0.1f);
    EXPECT_FLOAT_EQ(rays->bottomFade.result, 0.2f);
    // The edge fade is divided by 200, the top and bottom fades by 100. Hence 40 here and 20 for
    // the bottom fade both give 0.2.
    EXPECT_FLOAT_EQ(rays->edgeFade.result, 0.2f);
    EXPECT_EQ(rays->rayOption.value, -3);
    EXPECT_EQ(Written([&](IOF_Archive& a) { rays->Save(a); }), bytes);

    Bytes later = bytes;
    // Changes the byte right behind the encoded name, where the version begins.
    later[Bytes().Text("LW_RayOfLight").size()] = 4;
    EXPECT_EQ(Loaded<LW_RayOfLight>(later)->rayCount.value, 12u) << "the version is not read";
    const GuardedBytes cut(ByteSpan(bytes).first(bytes.size() - 1));
    EXPECT_THROW(Loaded<LW_RayOfLight>(cut), DocumentError);
}

TEST(RayOfLight, MakesBeamsWithDrawsOfPlaceLifeWidthSignAndDrift)
{
    LW_RayOfLight rays;
    rays.rayCount.value = 20;
    rays.rayLife.SetValue(30);
    rays.rayLife.jitter.SetValue(50);
    rays.rayWidth.SetValue(40);
    rays.rayWidth.jitter.SetValue(25);
    rays.rayDrift.SetValue(100);
    rays.rayDrift.jitter.SetValue(10);
    std::srand(9);
    // Emit puts the beams straight into the controller's own list and returns an empty one.
    EXPECT_TRUE(rays.Emit(0.1f).empty());
    ASSERT_EQ(rays.particles.size(), 20u);
    Lcg model(9);
    for (const ParticleRef& ray : rays.particles) {
        // A beam takes five draws in this order: place, life, width, sign and drift. The
        // comparisons are exact, so the model also repeats the order of the arithmetic. For
        // example, 1 - 0.9f stays written out because it is a different float from 0.1f.
        const float place = model.Fraction();
        const float life = (model.Fraction() * 0.5f + 0.5f) * 3.0f;
        const float width = (model.Fraction() * 0.25f + 0.75f) * 40.0f;
        const float sign = model.Next() % 2 == 0 ? 1.0f : -1.0f;
        const float drift = (model.Fraction() * (1 - 0.9f) + 0.9f) * (100 * 0.0002f);
        EXPECT_EQ(ray->position, D3DXVECTOR3(place, 0, 0));
        EXPECT_EQ(ray->sizeSeed, width);
        EXPECT_EQ(ray->velocity, D3DXVECTOR3(sign * drift, 0, 0));
        EXPECT_EQ(ray->alphaSeed, 0) << "a beam starts unseen";
        ASSERT_EQ(ray->routines.size(), 4u);
        // A beam's age is run by its first routine, and the separate life routine stays unset.
        EXPECT_FALSE(ray->lifeRoutine);
        EXPECT_EQ(static_cast<IPR_ConstantAge&>(*ray->routines[0]).lifetime, life);
        const auto& rise = static_cast<IPR_Increment&>(*ray->routines[1]);
        const auto& fall = static_cast<IPR_Increment&>(*ray->routines[2]);
        // The rise starts at age 0 and the fall at half the life, and each changes the brightness
        // by 1 in total. For a life of 2 s that is +1 a second for the first second and -1 a
        // second for the second.
        EXPECT_EQ(std::tuple(rise.index, rise.lastAge, rise.remaining, rise.rate),
                  std::tuple(2, 0.0f, 1.0f, 2 / life));
        EXPECT_EQ(std::tuple(fall.index, fall.lastAge, fall.remaining, fall.rate),
                  std::tuple(2, life / 2, 1.0f, -2 / life));
    }
    EXPECT_EQ(std::rand(), model.Next());
    // The list is already full, so a further call adds nothing and makes no beam beyond the count.
    rays.Emit(0.1f);
    EXPECT_EQ(rays.particles.size(), 20u) << "no more than the count";
}

TEST(RayOfLight, BrightnessPeaksHalfwayThroughALifeOfDoubledTime)
{
    auto made = std::make_unique<LW_RayOfLight>();
    made->rayCount.value = 1;
    made->rayLife.SetValue(20); // 2 s, lived in 1 s
    made->timing.SetValue(QMI_SmartTiming::Manual);
    QMI_ParticleSystemMech mech(std::move(made));
    auto& rays = static_cast<LW_RayOfLight&>(mech.Controller());
    // The first update, at time 0, creates the beam without ageing it, so frame n below finds an
    // age of n / 30.
    mech.Update(0);
    // Holding a reference keeps the body from being freed, so the address comparison below cannot
    // be fooled by a new beam in the same memory.
    const ParticleRef first = rays.particles[0];
    std::vector<float> seen;
    for (int frame = 1; frame <= 60; ++frame) {
        mech.Update(static_cast<float>(frame) / 60);
        ASSERT_EQ(rays.particles.size(), 1u);
        ASSERT_EQ(rays.particles[0].Get(), first.Get()) << "frame " << frame;
        EXPECT_NEAR(first->age, frame / 30.0f, 1e-4f);
        seen.push_back(first->alphaSeed);
    }
    const auto peak = std::max_element(seen.begin(), seen.end());
    // Index 0 belongs to frame 1, so index 29 is frame 30. Indices 14 and 44 are ages 0.5 and 1.5
    // s, both at half brightness, and index 58 is age 59 / 30, with 1 / 30 left.
    EXPECT_EQ(peak - seen.begin(), 29) << "at 0.5 s, an age of 1 s";
    EXPECT_NEAR(*peak, 1, 1e-4f);
    EXPECT_NEAR(seen[14], 0.5f, 1e-4f);
    EXPECT_NEAR(seen[44], 0.5f, 1e-4f);
    EXPECT_NEAR(seen[58], 1 / 30.0f, 1e-4f);
    mech.Update(61 / 60.0f);
    ASSERT_EQ(rays.particles.size(), 1u);
    EXPECT_LT(rays.particles[0]->age, 0.1f) << "replaced once its life is over";
}

TEST(RayOfLight, FadesNearEachEndAndGoesBelowZeroBeyond)
{
    LW_RayOfLight rays;
    rays.edgeFade.SetValue(20); // 0.1
    // The factor is the distance to the nearer end divided by the fade, limited to 1 above but not
    // below. Place 0.95 gives 0.05 / 0.1 = 0.5, and place 1.1 gives -0.1 / 0.1 = -1.
    const std::pair<float, float> table[] = {{0.05f, 0.5f}, {0.1f, 1},   {0.5f, 1},  {0.9f, 1},
                                             {0.95f, 0.5f}, {-0.1f, -1}, {1.1f, -1}, {0, 0}};
    for (const auto& [place, factor] : table)
        EXPECT_NEAR(rays.EdgeFactor(place), factor, 1e-5f) << place;
    rays.edgeFade.SetValue(0);
    // With no fade the division is by zero. Inside, the limit of 1 takes care of it; outside, the
    // result is minus infinity, and packing the colour has to cope with that.
    EXPECT_EQ(rays.EdgeFactor(0.5f), 1);
    EXPECT_EQ(rays.EdgeFactor(-0.1f), -HUGE_VALF);
}

/// Beams in the region 400 x 400 about (300, 300), whose top edge the system narrows to x 180 to 420.
class RayDraw : public RendererTest {
protected:
    RayDraw()
    {
        screen.layout.pictureSize = {800, 600};
        settings.renderData.effectLink = FileEffect(resources, BuiltEffect(L"particle"));
        settings.renderData.imageSet.value.links = {
            resources.AddImageData(FileLinkData(L"beam.png", SharedBytes(EncodePng(Beam()))))};
        settings.renderData.colour.color.value = 0xFFFFFF;
        settings.renderData.blend.value = 1;
        settings.region.SetCenteredRect(400, 400, {300, 300, 0});
        settings.timing.SetValue(QMI_SmartTiming::Manual);
        settings.bottomSpread.SetValue(20);
        settings.topFade.SetValue(10);
        settings.bottomFade.SetValue(20);
    }

    /// 100 x 50, white across the middle and dark at the sides, so its texture spans 0.78125 each way.
    static Image Beam()
    {
        // The picture is stored in a texture of 128 x 64, so its far corner lies at 100 / 128 = 50
        // / 64 = 0.78125.
        Image image{100, 50, std::vector<D3DCOLOR>(100 * 50)};
        for (unsigned y = 0; y < 50; ++y) {
            for (unsigned x = 0; x < 100; ++x) {
                // Column 49 is half a pixel from the centre line: 1 - 0.5 / 50 = 0.99, a level of
                // 252. Column 0 comes to 0.01, a level of 2.
                const float across = 1 - std::abs(static_cast<float>(x) - 49.5f) / 50;
                const auto level = static_cast<unsigned>(across * 255);
                image.pixels[y * 100 + x] = 0xFF000000 | level * 0x010101;
            }
        }
        return image;
    }

    LW_RayOfLight& Make(unsigned count)
    {
        settings.rayCount.value = count;
        mech_ = std::make_unique<QMI_ParticleSystemMech>(settings.Clone());
        return static_cast<LW_RayOfLight&>(mech_->Controller());
    }

    /// The only beam, placed by hand.
    ParticleBody& OneBeam(LW_RayOfLight& rays, float place, float width, float brightness)
    {
        // Beams that the system has made itself go first. The new one has no routines, so width
        // and brightness stay as given until the geometry is written, provided no Update comes
        // between.
        rays.particles.Clear();
        ParticleBody& beam = *rays.particles.AddParticle({place, 0, 0});
        beam.sizeSeed = width;
        beam.alphaSeed = brightness;
        return beam;
    }

    std::vector<DX_V::PCT> Vertices(unsigned count)
    {
        // ReadSet counts in quads of four vertices, so the count should be a multiple of 4. The
        // vertices are copied out of the locked range before it is released.
        const auto locked = mech_->ReadSet(0, count / 4);
        return {locked.begin(), locked.end()};
    }

    Image Rendered()
    {
        int waiting = 0;
        return Drawn([&] { mech_->Render(layer, &waiting); });
    }

    LW_RayOfLight settings;
    std::unique_ptr<QMI_ParticleSystemMech> mech_;
};

struct Vertex {
    float x, y, u, v;
    unsigned alpha;
};

MATCHER_P(IsVertex, expected, "")
{
    *result_listener << arg.x << ", " << arg.y << " at " << arg.u << ", " << arg.v << " alpha "
                     << (arg.colour >> 24);
    return std::abs(arg.x - expected.x) < 1e-3f && std::abs(arg.y - expected.y) < 1e-3f &&
           std::abs(arg.u - expected.u) < 1e-6f && std::abs(arg.v - expected.v) < 1e-6f &&
           (arg.colour >> 24) == expected.alpha && (arg.colour & 0xFFFFFF) == 0xFFFFFF;
}

TEST_F(RayDraw, NarrowsTheTopEdgeAndWritesTwelveVerticesABeam)
{
    LW_RayOfLight& rays = Make(1);
    // Building the system pulls the top corners in to 240 wide about x = 300, and the bottom edge
    // keeps its 400.
    EXPECT_EQ(rays.region.corners[0].value, D3DXVECTOR3(180, 100, 0));
    EXPECT_EQ(rays.region.corners[2].value, D3DXVECTOR3(420, 100, 0));
    EXPECT_EQ(rays.region.corners[1].value, D3DXVECTOR3(100, 500, 0));

    // Places count from the right: the top is at 420 - 0.25 x 240 = 360 and the bottom at 500 -
    // 0.25 x 400 = 400. The fades of 0.1 and 0.2 put P1 and P2 at a tenth and eight tenths of the
    // way down. The half-width grows from 20 to 40, which gives 20 + 0.1 x 20 = 22 and 20 + 0.8 x
    // 20 = 36.
    OneBeam(rays, 0.25f, 40, 0.5f);
    rays.WriteGeometry();
    ASSERT_EQ(mech_->QuadCount(0), 3u);
    // T (360, 100), B (400, 500); P1 (364, 140), P2 (392, 420); half-widths a1 20, a2 40, h1 22, h2 36.
    constexpr float U = 0.78125f, V = 0.78125f;
    // The middle quad comes first, then the one up to the top and the one down to the bottom. Both
    // outer edges have alpha 0, and the inner points have 0.5 x 255, rounded to 128.
    const Vertex expected[12] = {
        {356, 420, 0, V * 0.8f, 128}, {342, 140, 0, V * 0.1f, 128}, {428, 420, U, V * 0.8f, 128},
        {386, 140, U, V * 0.1f, 128}, {342, 140, 0, V * 0.1f, 128}, {340, 100, 0, 0, 0},
        {386, 140, U, V * 0.1f, 128}, {380, 100, U, 0, 0},          {360, 500, 0, V, 0},
        {356, 420, 0, V * 0.8f, 128}, {440, 500, U, V, 0},          {428, 420, U, V * 0.8f, 128},
    };
    std::vector<testing::Matcher<DX_V::PCT>> matchers;
    for (const Vertex& vertex : expected)
        matchers.push_back(IsVertex(vertex));
    EXPECT_THAT(Vertices(12), ElementsAreArray(matchers));
}

TEST_F(RayDraw, ABeamPastAnEndPacksItsAlphaAsZero)
{
    LW_RayOfLight& rays = Make(1);
    // Zero times minus infinity is not a number, and it must still be packed as alpha 0.
    OneBeam(rays, -0.1f, 40, 0); // 0 x -inf with no edge fade
    rays.WriteGeometry();
    for (const DX_V::PCT& vertex : Vertices(12))
        EXPECT_EQ(vertex.colour, 0x00FFFFFFu);
    rays.edgeFade.SetValue(20);
    // The factor is now -1, so the alpha would be negative and has to be held at 0. Vertex 0 lies
    // on the inner part of the beam, where the top and bottom fades do not hide it.
    OneBeam(rays, -0.1f, 40, 1);
    rays.WriteGeometry();
    EXPECT_EQ(Vertices(12)[0].colour >> 24, 0u);
}

TEST_F(RayDraw, KeepsThreeQuadsABeamInBuffersMadeOnce)
{
    // A life of at most 0.5 s passes in 0.25 s, as beams age at double speed. They are therefore
    // replaced several times within the 60 frames, and neither counts nor buffers may change with
    // that.
    settings.rayLife.SetValue(5);
    // Set up before the system, so that the creation of its buffers is counted.
    CountingDevice counting;
    Make(5);
    constexpr int kFrames = 60;
    for (int frame = 1; frame <= kFrames; ++frame) {
        mech_->Update(static_cast<float>(frame) / 60);
        Rendered();
        ASSERT_EQ(mech_->QuadCount(0), 15u);
        ASSERT_EQ(mech_->Controller().particles.size(), 5u);
    }
    EXPECT_EQ(counting.Counts().vertexBuffersCreated + counting.Counts().indexBuffersCreated, 2u);
    EXPECT_LE(counting.Counts().vertexLocks, static_cast<size_t>(kFrames) + 1);
    // Five beams of three quads are 15 quads, or 30 triangles a frame.
    EXPECT_EQ(counting.DrawnTriangles(), 30u * kFrames);

    counting.Clear();
    Make(0);
    mech_->Update(0.1f);
    Rendered();
    EXPECT_EQ(mech_->QuadCount(0), 0u);
    EXPECT_TRUE(counting.Counts().indexedDraws.empty());

    settings.rayCount.value = UINT_MAX;
    // The cap is shared out by the three quads a beam needs, so even the largest count keeps the
    // quads within it.
    EXPECT_EQ(settings.RayCount(), QMI_ParticleSystemCtrl::kMostParticles / 3);
}

TEST_F(RayDraw, WithoutAPictureSpansTheWholeTextureAndDrawsNothing)
{
    settings.renderData.imageSet.value.links.clear();
    LW_RayOfLight& rays = Make(1);
    OneBeam(rays, 0.5f, 40, 1);
    rays.WriteGeometry();
    const auto vertices = Vertices(12);
    // Vertex 10 is the bottom right corner, the far end of the texture. With no picture to
    // measure, both coordinates are 1 and not a fraction.
    EXPECT_EQ(std::tuple(vertices[10].u, vertices[10].v), std::tuple(1.0f, 1.0f));
    CountingDevice counting;
    EXPECT_THAT(Rendered().Rgb(300, 300), IsColour(kBlack));
    EXPECT_TRUE(counting.Counts().indexedDraws.empty());
}

TEST_F(RayDraw, ABeamIsBrightestInItsMiddleAndDarkBesideIt)
{
    LW_RayOfLight& rays = Make(1);
    OneBeam(rays, 0.5f, 60, 1);
    rays.WriteGeometry();
    const Image frame = Rendered();
    // The beam runs down x = 300, 60 wide at the top and 120 at the bottom.
    const auto level = [&](unsigned x, unsigned y) { return frame.Rgb(x, y) & 0xFF; };
    EXPECT_GT(level(300, 300), 200u);
    // The fade below the top takes 0.1 x 400 = 40 pixels, so y = 104 is a tenth of the way in.
    // Above the bottom it takes 80 pixels, and y = 496 has a twentieth left.
    EXPECT_LT(level(300, 104), level(300, 300) / 4) << "fading in below the top edge";
    EXPECT_LT(level(300, 496), level(300, 300) / 4) << "fading out above the bottom edge";
    // Halfway down, the beam reaches 45 pixels to either side. At 35 from the centre the picture
    // is down to about a fifth.
    EXPECT_LT(level(335, 300), level(300, 300) / 2) << "soft at its sides";
    EXPECT_EQ(level(400, 300), 0u);
    EXPECT_EQ(level(200, 300), 0u);
}

} // namespace
