/*
 * Checks the path from particles to pixels: quad makers compute corners, an LW_ParticlesObj stores
 * them in layers with a rectangle for each quad, and Draw shows them. Writing follows a fixed
 * order: set the quad count, lock the layer, set quads, unlock; quads set outside a lock or past
 * the count are dropped. The batch writers are held to the single-quad writers bit for bit, by
 * running both through WrittenBits and comparing the results. The last tests draw real frames,
 * also across a device loss and reset, and sample pixels at the squares' centres and around them.
 */
#include "core/document/DocumentError.h"
#include "core/params/ColorParams.h"
#include "core/params/ShapeParams.h"
#include "core/render/QuadBuffers.h"
#include "tests/support/CountingDevice.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/TestGenerator.h"

#include <bit>
#include <limits>

namespace {

using testing::ElementsAre;

// Returns a generator that asks for `layers` layers; callers move it into an LW_ParticlesObj,
// which takes ownership.
std::unique_ptr<TestGenerator> Generator(unsigned layers)
{
    auto generator = std::make_unique<TestGenerator>();
    generator->layers = layers;
    return generator;
}

// Builds a colour from a COLORREF, whose lowest byte is red, and a transparency where 0 means
// opaque.
TransparentColor Colour(COLORREF rgb, unsigned transparency = 0)
{
    TransparentColor colour;
    colour.color.value = rgb;
    colour.transparency.SetValue(transparency);
    return colour;
}

/// Every float of a layer of `count` quads and `spare` more, all prefilled, after `write`, then the
/// rectangles of the first `count`.
/// Of layer `layer` of `layers`, each of them so written.
template <class Write>
std::vector<float> WrittenBits(unsigned count, unsigned spare, Write write, unsigned layer = 0,
                               unsigned layers = 1)
{
    LW_ParticlesObj object(Generator(layers));
    for (unsigned each = 0; each < layers; ++each) {
        object.SetQuadCount(each, count + spare);
        EXPECT_TRUE(object.LockLayer(each));
        // The prefill makes untouched vertices recognisable: a quad that one way of writing
        // touches and the other leaves alone shows up as a difference.
        std::fill_n(object.Layer(each).locked, 4 * (count + spare), DX_V::PCT{1, 2, 3, 4, 5, 6});
    }
    write(object);
    for (unsigned each = 0; each < layers; ++each)
        object.UnlockLayer(each);
    const auto vertices = object.Layer(layer).quads.vertices.Lock(4 * (count + spare));
    std::vector<float> bits;
    // Each vertex gives six floats, its colour carried over as raw bits. With 11 quads and 1 spare
    // that is 4 * 12 * 6 = 288 floats, followed by 11 * 4 = 44 for the rectangles.
    for (const DX_V::PCT& vertex : vertices)
        bits.insert(bits.end(),
                    {vertex.x, vertex.y, vertex.z, std::bit_cast<float>(vertex.colour), vertex.u, vertex.v});
    for (unsigned i = 0; i < count; ++i) {
        const RectF& rect = object.Layer(layer).rects[i];
        bits.insert(bits.end(), {rect.x, rect.y, rect.width, rect.height});
    }
    return bits;
}

/// The same bits, but that a NaN is a NaN: the C library's sine of one may come back with either sign.
void ExpectSameBits(const std::vector<float>& one, const std::vector<float>& other)
{
    ASSERT_EQ(one.size(), other.size());
    for (size_t i = 0; i < one.size(); ++i) {
        // Comparing as integers tells -0.0 from 0.0, which == would call equal. A pair is skipped
        // just when both are NaN; a NaN against a number still fails.
        if (!std::isnan(one[i]) || !std::isnan(other[i])) {
            EXPECT_EQ(std::bit_cast<uint32_t>(one[i]), std::bit_cast<uint32_t>(other[i])) << "float " << i;
        }
    }
}

MATCHER_P4(IsCorner, x, y, u, v, "")
{
    *result_listener << arg.x << ", " << arg.y << " at " << arg.u << ", " << arg.v;
    // Exact comparison works because the expected corners are small whole numbers. The colour has
    // to be opaque white, which the quad makers leave in each corner.
    return arg.x == x && arg.y == y && arg.u == u && arg.v == v && arg.colour == 0xFFFFFFFF;
}

TEST(GeneratorQuad, MakersPlaceTheCornersInQuadOrder)
{
    const D3DXVECTOR3 at{10, 20, 0};
    // The order is greater y, then smaller y on the left side, then the same on the right, with v
    // = 1 at the greater y. A 4 by 6 quad centred on (10, 20) spans x 8 to 12 and y 17 to 23.
    EXPECT_THAT(MakeCenteredQuad(4, 6, at).v, ElementsAre(IsCorner(8, 23, 0, 1), IsCorner(8, 17, 0, 0),
                                                          IsCorner(12, 23, 1, 1), IsCorner(12, 17, 1, 0)));
    // Here the point is the corner with the smallest x and y, so the quad spans x 10 to 14 and y
    // 20 to 26.
    EXPECT_THAT(MakeCornerQuad(4, 6, at).v, ElementsAre(IsCorner(10, 26, 0, 1), IsCorner(10, 20, 0, 0),
                                                        IsCorner(14, 26, 1, 1), IsCorner(14, 20, 1, 0)));
    // Each axis is scaled by half the size: 2 * 2 / 2 = 2 sideways and 4 * 2 / 2 = 4 up and down
    // from the centre.
    EXPECT_THAT(MakeAxisQuad(at, {2, 0, 0}, {0, 4, 0}, 2).v,
                ElementsAre(IsCorner(8, 24, 0, 1), IsCorner(8, 16, 0, 0), IsCorner(12, 24, 1, 1),
                            IsCorner(12, 16, 1, 0)));
    // The segment runs from (10, 20) to (20, 20). Its two widths apply at the ends, 2 giving y 19
    // to 21 at the start and 4 giving 18 to 22 at the far end, and the texture coordinates stay 0.
    EXPECT_THAT(MakeSegmentQuad(10, at, {10, 0, 0}, 2, 4).v,
                ElementsAre(IsCorner(10, 21, 0, 0), IsCorner(10, 19, 0, 0), IsCorner(20, 22, 0, 0),
                            IsCorner(20, 18, 0, 0)));
    MediaQuad media;
    media.SetCenteredRect(4, 6, at);
    EXPECT_THAT(MakeQuadFromMediaQuad(media).v, ElementsAre(IsCorner(8, 23, 0, 1), IsCorner(8, 17, 0, 0),
                                                            IsCorner(12, 23, 1, 1), IsCorner(12, 17, 1, 0)));
}

TEST(GeneratorQuad, ASegmentWithoutLengthCollapsesWithoutNaN)
{
    // Dividing the zero direction by a length of 0 or NaN would give NaN and spoil the vertices.
    // The quad has to shrink to its start point instead.
    for (float length : {0.0f, NAN, INFINITY}) {
        for (const DX_V::PCT& corner : MakeSegmentQuad(length, {5, 5, 0}, {0, 0, 0}, 2, 2).v) {
            EXPECT_EQ(corner.x, 5) << length;
            EXPECT_EQ(corner.y, 5) << length;
        }
    }
}

TEST(GeneratorQuad, PackColourSaturatesEveryChannel)
{
    // COLORREF 0x00804020 holds red in its lowest byte, so it packs as red 0x20, green 0x40, blue
    // 0x80. Alpha 0.5 rounds up to 0x80, alpha outside 0 to 1 is clamped, and NaN counts as 0. A
    // transparency of 50 gives 0x7F, so it is not interchangeable with an alpha of 0.5.
    const struct {
        COLORREF rgb;
        unsigned transparency;
        float alpha;
        D3DCOLOR expected;
    } cases[] = {
        {0x000000FF, 0, 1.0f, 0xFFFF0000},  {0x000000FF, 0, 0.5f, 0x80FF0000},
        {0x000000FF, 0, 1.7f, 0xFFFF0000},  {0x000000FF, 0, NAN, 0x00FF0000},
        {0x000000FF, 0, -1.0f, 0x00FF0000}, {0x00804020, 0, 1.0f, 0xFF204080},
        {0x00FFFFFF, 50, 1.0f, 0x7FFFFFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackColour(Colour(c.rgb, c.transparency), c.alpha), c.expected)
            << std::hex << c.rgb << " at " << c.alpha;
    // Each colour byte packs as the byte over 255, scaled back and rounded.
    for (unsigned byte = 0; byte < 256; ++byte) {
        const float f = static_cast<float>(byte) / 255.0f;
        const unsigned packed = f >= 1.0f ? 255 : f <= 0.0f ? 0 : static_cast<unsigned>(f * 255.0f + 0.5f);
        // The byte is placed in green, which sits in the same bits of COLORREF and D3DCOLOR, so no
        // channel swap enters into this comparison.
        EXPECT_EQ(PackColour(Colour(byte << 8), 1.0f), 0xFF000000 | packed << 8) << byte;
    }
}

TEST(ParticlesObj, BuildsAtOnceAndLeavesNothingWhenBuildingFails)
{
    const LW_ParticlesObj object(Generator(2));
    EXPECT_EQ(object.LayerCount(), 2u);
    EXPECT_EQ(object.GetKind(), ObjectKind::Generic);
    EXPECT_EQ(object.Generator().CreateRenderObject()->GetKind(), ObjectKind::Generic);

    auto failing = Generator(1);
    // The failure happens while the object is being constructed, so the constructor has to throw
    // and the guid must not stay registered; otherwise a later Find would return an object that
    // does not exist.
    failing->failsToBuild = true;
    failing->guid = {0x1234, 5, 6, {7}};
    EXPECT_THROW(LW_ParticlesObj{std::move(failing)}, DocumentError);
    EXPECT_EQ(RenderObjectRegistry::Find({0x1234, 5, 6, {7}}), nullptr);
}

TEST(ParticlesObj, WithoutADeviceItsLayersHoldNothing)
{
    // The test depends on no device being current. A requested count of 10 then ends up as 0, and
    // the calls that follow have nothing to act on but must still return normally.
    ASSERT_EQ(CurrentDevice(), nullptr);
    LW_ParticlesObj object(Generator(1));
    object.SetQuadCount(0, 10);
    EXPECT_EQ(object.Layer(0).quadCount, 0u);
    EXPECT_TRUE(object.Layer(0).rects.empty());
    EXPECT_FALSE(object.LockLayer(0));
    object.SetQuad(0, 0, MakeCenteredQuad(1, 1, {0, 0, 0}));
    std::vector<RectF> rects;
    object.CollectScreenRects(rects);
    EXPECT_TRUE(rects.empty());
}

using ParticlesObjLayers = DeviceTest;

TEST_F(ParticlesObjLayers, GrowOnlyAndKeepARectangleForEveryQuad)
{
    // Set up before the object so that the buffers the object creates are counted.
    CountingDevice counting;
    LW_ParticlesObj object(Generator(2));
    object.SetQuadCount(0, 50);
    // Shrinking keeps the buffers: the indices still cover 50 quads, at two triangles each 100,
    // and no second vertex buffer is made. The quad count and the rectangles do follow the smaller
    // number.
    object.SetQuadCount(0, 10);
    EXPECT_EQ(object.Layer(0).quads.indices.triangleCount, 100u);
    EXPECT_EQ(object.Layer(0).quadCount, 10u);
    EXPECT_EQ(object.Layer(0).rects.size(), 10u);
    EXPECT_EQ(counting.Counts().vertexBuffersCreated, 1u);

    object.SetQuadCount(0, 3);
    object.SetQuadCount(1, 2);
    GeneratorParticle particle({100, 100, 0});
    particle.Size() = 10;
    ASSERT_TRUE(object.LockLayer(0));
    ASSERT_TRUE(object.LockLayer(1));
    for (unsigned i = 0; i < 3; ++i) {
        particle.position.x = 100.0f * static_cast<float>(i + 1);
        object.SetScaledQuad(0, i, particle, 2, 1, Colour(0xFFFFFF));
    }
    particle.Angle() = kPi / 4;
    // This replaces quad 2 of layer 0, written by the loop above. The particle still stands at x =
    // 300, so the quads of layer 1 below are centred there as well.
    object.SetRotatedQuad(2, particle, 1, 1, 1, Colour(0xFFFFFF));
    object.SetScaledQuad(1, 0, particle, 1, 1, Colour(0xFFFFFF));
    object.SetScaledQuad(1, 1, particle, 3, 1, Colour(0xFFFFFF));
    // None of these is written.
    object.SetScaledQuad(1, 2, particle, 9, 1, Colour(0xFFFFFF));
    // There are two layers, so layer 4 does not exist; the call before this one aimed at index 2
    // of a layer that holds two quads.
    object.SetScaledQuad(4, 0, particle, 9, 1, Colour(0xFFFFFF));
    object.UnlockLayer(0);
    object.UnlockLayer(1);
    // Layer 0 is no longer locked, so the call is dropped rather than locking again, as the count
    // of two locks confirms.
    object.SetScaledQuad(0, 0, particle, 9, 1, Colour(0xFFFFFF));
    EXPECT_EQ(counting.Counts().vertexLocks, 2u);

    std::vector<RectF> rects;
    object.CollectScreenRects(rects);
    // Half the diagonal of a 10 by 10 square, about 7.07, which is how far the square reaches from
    // its centre when turned by 45 degrees.
    const float reach = 5 * std::sqrt(2.0f);
    ASSERT_EQ(rects.size(), 5u);
    // A scaled quad's rectangle is a square on its longer side: 20 wide and 10 high gives 20 by 20
    // around the centre (100, 100). The rectangles come layer after layer, three from layer 0 and
    // then two from layer 1.
    EXPECT_EQ(rects[0], (RectF{90, 90, 20, 20}));
    EXPECT_EQ(rects[1], (RectF{190, 90, 20, 20}));
    EXPECT_NEAR(rects[2].x, 300 - reach, 1e-4);
    EXPECT_NEAR(rects[2].width, 2 * reach, 1e-4);
    EXPECT_NEAR(rects[2].y, 100 - reach, 1e-4);
    EXPECT_NEAR(rects[2].height, 2 * reach, 1e-4);
    EXPECT_EQ(rects[3], (RectF{295, 95, 10, 10}));
    EXPECT_EQ(rects[4], (RectF{285, 85, 30, 30}));

    EXPECT_FALSE(object.LockLayer(2));
    // A count above kMostQuads is clamped, not refused.
    object.SetQuadCount(0, 100'000);
    EXPECT_EQ(object.Layer(0).quadCount, LW_ParticlesObj::kMostQuads);
}

TEST_F(ParticlesObjLayers, RotatedQuadsTurnTheirAxesAsARowVectorRotation)
{
    // Corners worked out by hand: the width axis turned to (w cos a, w sin a), the height axis to
    // (-h sin a, h cos a).
    const struct {
        struct {
            float angle, size, widthScale, heightScale, x, y;
        } p;
        // In the first case the half axes are 20 and 10 long. Turned by 30 degrees they become
        // (17.32, 10) and (-5, 8.66), and q0 is the centre minus the width axis plus the height
        // axis, (277.68, 198.66). With the signs of width and height in that order, q1 takes minus
        // and minus, q2 plus and plus, q3 plus and minus.
        float corners[8]; // x, y of q0 to q3
    } cases[] = {
        {{kPi / 6, 20, 2, 1, 300, 200},
         {277.67949f, 198.66025f, 287.67949f, 181.33975f, 312.32051f, 218.66025f, 322.32051f, 201.33975f}},
        {{-kPi / 2, 10, 1, 3, 100, 100}, {115, 105, 85, 105, 115, 95, 85, 95}},
    };
    for (const auto& c : cases) {
        LW_ParticlesObj object(Generator(1));
        object.SetQuadCount(0, 1);
        GeneratorParticle particle({c.p.x, c.p.y, 0});
        particle.Size() = c.p.size;
        particle.Angle() = c.p.angle;
        ASSERT_TRUE(object.LockLayer(0));
        object.SetRotatedQuad(0, particle, c.p.widthScale, c.p.heightScale, 1, Colour(0xFFFFFF));
        object.UnlockLayer(0);
        const auto vertices = object.Layer(0).quads.vertices.Lock(4);
        ASSERT_EQ(vertices.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(vertices[i].x, c.corners[2 * i], 1e-3f) << c.p.angle << ", corner " << i;
            EXPECT_NEAR(vertices[i].y, c.corners[2 * i + 1], 1e-3f) << c.p.angle << ", corner " << i;
        }
    }
}

/// Angles on the quadrants' edges, of either sign, past the polynomials' reach and not a number; alphas that
/// saturate, vanish or are not a number; sizes of either sign. Eleven particles: two groups of four and a
/// tail, the second group holding the angles that the library serves.
GeneratorParticleList TurnedParticles()
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    // The order decides which group a case falls in: entries 4 to 7 form the second group, with
    // 1e5 and NaN among them, and the last three are the tail. 99999.9 lies just below 1e5, so
    // both that value and its near side are covered.
    const struct {
        float angle, size, alpha, x, y, z;
    } cases[] = {
        {0, 8, 1, 10, 20, 0},
        {-0.0f, 8, 0.5f, -0.0f, 0, -0.0f},
        {kPi / 4, 3, 2, 100, 200, 1},
        {-kPi / 4, -5, 0, 1e6f, -1e-30f, 0},
        {1e5f, 4, 0.25f, 5, 5, 0},
        {kNaN, 4, 0.25f, 5, 5, 0},
        {-3 * kPi / 4, 6, kNaN, 7, 8, 0},
        {2.3561945f, 6, 0.999f, 7, 8, 0},
        {-123.456f, 1e-3f, 1e-3f, 0, 0, 0},
        {99999.9f, 2, 0.75f, 1, 2, 3},
        {-kPi, 10, 0.1f, 300, 300, 0},
    };
    GeneratorParticleList particles;
    for (const auto& c : cases) {
        GeneratorParticle& particle = *particles.Add({c.x, c.y, c.z});
        particle.Angle() = c.angle;
        particle.Size() = c.size;
        particle.Alpha() = c.alpha;
    }
    return particles;
}

/// The particles' quads written one by one, 1.5 wide, 0.75 high and at 0.9 of their alpha, in a layer of
/// `spare` quads more.
std::vector<float> TurnedOneByOne(const GeneratorParticleList& particles, const TransparentColor& colour,
                                  unsigned spare)
{
    // The factors 1.5, 0.75 and 0.9 are repeated in the batch writes compared with this result, so
    // they have to be changed together.
    return WrittenBits(static_cast<unsigned>(particles.size()), spare, [&](LW_ParticlesObj& object) {
        for (unsigned i = 0; i < particles.size(); ++i)
            object.SetRotatedQuad(i, particles[i], 1.5f, 0.75f, 0.9f, colour);
    });
}

/// The list's quads written at once are those written one by one, in a layer of `spare` quads more.
void ExpectListBitForBitOneByOne(const GeneratorParticleList& particles, unsigned spare)
{
    // Three different channel values and a transparency other than 0 let a swapped channel or a
    // dropped transparency show in the packed colour.
    const TransparentColor colour = Colour(0x336699, 40);
    const auto one = TurnedOneByOne(particles, colour, spare);
    const auto all =
        WrittenBits(static_cast<unsigned>(particles.size()), spare, [&](LW_ParticlesObj& object) {
            object.SetRotatedQuads(particles, 1.5f, 0.75f, 0.9f, colour);
        });
    ExpectSameBits(one, all);
}

TEST_F(ParticlesObjLayers, AListsRotatedQuadsAreBitForBitThoseWrittenOneByOne)
{
    // Eleven particles and one spare make a layer of twelve. A tail wrongly written as a full
    // group of four would fit in that layer, and the altered prefill of the spare quad gives it
    // away.
    ExpectListBitForBitOneByOne(TurnedParticles(), 1);
}

TEST_F(ParticlesObjLayers, UnturnedRotatedQuadsAreBitForBitThoseWrittenOneByOne)
{
    // A group of four zeros of either sign, sizes of either sign and alphas that saturate or are not a
    // number; then a group with one turned quad among the zeros.
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    // The sign of a zero shows in the bits: -0.0 + 0.0 is 0.0, so any shortcut for unturned quads
    // has to yield the same zeros as the single-quad path. 1e-45f becomes the smallest float above
    // zero, which keeps the second group from counting as wholly unturned.
    const struct {
        float angle, size, alpha;
    } cases[] = {{0, 8, 1},     {-0.0f, -3, 0.5f}, {-0.0f, 1e-3f, 2}, {0, 6, kNaN},
                 {0, 5, 0.25f}, {-0.0f, 4, 0.75f}, {1e-45f, 7, 1},    {0, 2, 0}};
    GeneratorParticleList particles;
    float x = 10;
    for (const auto& c : cases) {
        GeneratorParticle& particle = *particles.Add({x, 2 * x, -0.0f});
        particle.Angle() = c.angle;
        particle.Size() = c.size;
        particle.Alpha() = c.alpha;
        // Positions run 10, -15, 22.5 and so on, so both signs occur on each axis of the plane.
        x *= -1.5f;
    }
    ExpectListBitForBitOneByOne(particles, 0);
}

TEST_F(ParticlesObjLayers, FourRotatedQuadsAtOnceAreBitForBitThoseWrittenOneByOne)
{
    // The last group of four runs past the layer's count: its first three are written and the last not.
    const GeneratorParticleList particles = TurnedParticles();
    const auto kCount = static_cast<unsigned>(particles.size());
    const TransparentColor colour = Colour(0x336699, 40);
    const auto one = TurnedOneByOne(particles, colour, 0);
    const auto fours = WrittenBits(kCount, 0, [&](LW_ParticlesObj& object) {
        // Groups start at 0, 4 and 8. The last one would need particle 11 while the list ends at
        // 10, so min repeats particle 10 as filler for an index the layer does not have.
        for (unsigned i = 0; i < kCount; i += 4) {
            LW_ParticlesObj::RotatedQuad group[4];
            for (unsigned j = 0; j < 4; ++j) {
                const GeneratorParticle& p = particles[std::min(i + j, kCount - 1)];
                // A RotatedQuad carries a finished width, height and alpha, so the factors of
                // TurnedOneByOne are multiplied in here.
                group[j] = {p.position, p.Angle(), p.Size() * 1.5f, p.Size() * 0.75f, p.Alpha() * 0.9f};
            }
            object.SetRotatedQuads(i, group, colour);
        }
    });
    ExpectSameBits(one, fours);
}

/// Axes of any length and sign, not a number, scales that vanish or overflow; nine quads in a layer of nine,
/// so that the last group of four runs past the layer's count: its first is written one by one and the
/// others not at all.
std::vector<LW_ParticlesObj::AxisQuad> AxisQuads()
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    // Each entry holds the centre, the width axis, the height axis, the size and the packed
    // colour. In the fourth, 1e30 times half of 1e10 exceeds the largest float, about 3.4e38, and
    // becomes infinity; both ways of writing have to overflow alike.
    return {
        {{10, 20, 0}, {1, 0, 0}, {0, 1, 0}, 8, 0xFF102030},
        {{-0.0f, 0, -0.0f}, {0.6f, 0.8f, 0}, {-0.8f, 0.6f, 0}, 3, 0x80FFFFFF},
        {{1e6f, -1e-30f, 1}, {kNaN, 1, 0}, {0, -1, 0}, 2, 0},
        {{5, 5, 0}, {1e30f, 1, 0}, {1, 1e30f, 0}, 1e10f, 0x01020304},
        {{7, 8, 9}, {-1, 0, 0}, {0, -1, 0}, -4, 0xFFFFFFFF},
        {{0, 0, 0}, {0.3f, -0.2f, 0.1f}, {0.1f, 0.7f, -0.3f}, 0, 0x12345678},
        {{300, 300, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, 1e-3f, 0xABCDEF01},
        {{1, 2, 3}, {2, 0, 0}, {0, 2, 0}, 0.75f, 0x7F7F7F7F},
        {{-9, -9, 0}, {1, 0, 0}, {0, 1, 0}, 2, 0xFF000000},
    };
}

TEST_F(ParticlesObjLayers, FourAxisQuadsAtOnceAreBitForBitThoseWrittenOneByOne)
{
    const std::vector<LW_ParticlesObj::AxisQuad> quads = AxisQuads();
    const auto kCount = static_cast<unsigned>(quads.size());
    const auto one = WrittenBits(kCount, 0, [&](LW_ParticlesObj& object) {
        for (unsigned i = 0; i < kCount; ++i)
            object.SetAxisQuad(0, i, quads[i].c, quads[i].x, quads[i].y, quads[i].s, quads[i].colour);
    });
    const auto fours = WrittenBits(kCount, 0, [&](LW_ParticlesObj& object) {
        for (unsigned i = 0; i < kCount; i += 4) {
            LW_ParticlesObj::AxisQuad group[4];
            // For the group at 8 a single quad is left to copy. The other three entries stay
            // copies of the first quad, fillers for indices 9 to 11 that must not be written.
            std::fill_n(group, 4, quads[0]);
            std::copy_n(quads.begin() + i, std::min(4u, kCount - i), group);
            object.SetAxisQuads(0, i, group);
        }
    });
    ExpectSameBits(one, fours);
}

TEST_F(ParticlesObjLayers, FourAxisQuadsIntoTwoLayersAreBitForBitThoseWrittenOneByOne)
{
    const std::vector<LW_ParticlesObj::AxisQuad> quads = AxisQuads();
    const auto kCount = static_cast<unsigned>(quads.size());
    // The second layer's colours, whatever the first's.
    const auto other = [](unsigned i) { return D3DCOLOR{0x01030507u * (i + 1)}; };
    // WrittenBits reads back one layer per run, so the comparison is made once for each layer,
    // while both layers are written in each run.
    for (unsigned layer = 0; layer < 2; ++layer) {
        const auto one = WrittenBits(
            kCount, 0,
            [&](LW_ParticlesObj& object) {
                for (unsigned i = 0; i < kCount; ++i) {
                    const LW_ParticlesObj::AxisQuad& q = quads[i];
                    object.SetAxisQuad(0, i, q.c, q.x, q.y, q.s, q.colour);
                    object.SetAxisQuad(1, i, q.c, q.x, q.y, q.s, other(i));
                }
            },
            layer, 2);
        const auto pairs = WrittenBits(
            kCount, 0,
            [&](LW_ParticlesObj& object) {
                for (unsigned i = 0; i < kCount; i += 4) {
                    LW_ParticlesObj::AxisQuad group[4];
                    D3DCOLOR colours[4];
                    for (unsigned j = 0; j < 4; ++j) {
                        group[j] = quads[std::min(i + j, kCount - 1)];
                        colours[j] = other(std::min(i + j, kCount - 1));
                    }
                    // One call serves both layers: corners and layer 0's colours come from the
                    // group, and `colours` supplies those of layer 1.
                    object.SetAxisQuads(0, 1, i, group, colours);
                }
            },
            layer, 2);
        SCOPED_TRACE(layer);
        ExpectSameBits(one, pairs);
    }
}

TEST_F(ParticlesObjLayers, APairOfLayersIsLockedWhole)
{
    // The quads that layers 0 and 1 hold, and whether the pair locks.
    for (const auto& [first, second, locks] : {std::tuple(2u, 3u, true), {2u, 0u, false}, {0u, 3u, false}}) {
        LW_ParticlesObj object(Generator(2));
        object.SetQuadCount(0, first);
        object.SetQuadCount(1, second);
        // Locking a pair is all or nothing. A layer without quads cannot be locked, and when the
        // second one fails the first must not stay locked, or it would be left mapped with no
        // caller expecting to unlock it.
        EXPECT_EQ(object.LockLayers(0, 1), locks) << first << ", " << second;
        EXPECT_EQ(object.Layer(0).locked != nullptr, locks);
        EXPECT_EQ(object.Layer(1).locked != nullptr, locks);
        // This has to be harmless after a failed lock too, since two of the three cases arrive
        // here with nothing locked.
        object.UnlockLayers(0, 1);
        EXPECT_EQ(object.Layer(0).locked, nullptr);
        EXPECT_EQ(object.Layer(1).locked, nullptr);
        // Past the last layer.
        EXPECT_FALSE(object.LockLayers(0, 2));
        EXPECT_EQ(object.Layer(0).locked, nullptr);
    }
}

// Draws layers through the renderer and samples the frame. The squares use a plain white texture,
// so a sampled pixel shows the vertex colour unchanged.
class ParticlesObjDraw : public RendererTest {
protected:
    // Writes a 40 by 40 square centred on (x, 300). The layer has to be locked by the caller,
    // since quads set on an unlocked layer are dropped.
    static void PutSquare(LW_ParticlesObj& object, unsigned layer, unsigned i, float x, COLORREF rgb)
    {
        GeneratorParticle particle({x, 300, 0});
        particle.Size() = 40;
        object.SetScaledQuad(layer, i, particle, 1, 1, Colour(rgb));
    }

    TextureRef white = SolidTexture(kWhite);
};

TEST_F(ParticlesObjDraw, LayersLightTheirQuadsAndNothingElse)
{
    auto generator = Generator(2);
    generator->texture = white;
    LW_ParticlesObj object(std::move(generator));
    object.SetQuadCount(0, 1);
    object.SetQuadCount(1, 2);
    ASSERT_TRUE(object.LockLayer(0) && object.LockLayer(1));
    PutSquare(object, 0, 0, 100, 0x0000FF);
    PutSquare(object, 1, 0, 300, 0x00FF00);
    PutSquare(object, 1, 1, 500, 0xFF0000);
    object.UnlockLayer(0);
    object.UnlockLayer(1);

    const Image frame = Drawn([&] { object.Draw(layer); });
    EXPECT_THAT((std::array{frame.Rgb(100, 300), frame.Rgb(300, 300), frame.Rgb(500, 300)}),
                ElementsAre(IsColour(kRed), IsColour(kGreen), IsColour(kBlue)));
    // The squares reach 20 from their centres, so 25 to the right of the first and 25 below the
    // second are already outside, and x = 400 lies between two squares.
    EXPECT_THAT((std::array{frame.Rgb(125, 300), frame.Rgb(300, 325), frame.Rgb(400, 300)}),
                ElementsAre(IsColour(kBlack), IsColour(kBlack), IsColour(kBlack)));
}

TEST_F(ParticlesObjDraw, VerticesWrittenEveryFrameGoWithTheDeviceAndComeBackBuiltAfterItsReset)
{
    CountingDevice counting;
    // One layer of each kind, each a square of its own.
    const auto made = [&](LayerVertices kind) {
        auto generator = Generator(1);
        generator->texture = white;
        generator->kind = kind;
        return std::make_unique<LW_ParticlesObj>(std::move(generator));
    };
    const auto everyFrame = made(LayerVertices::EveryFrame), kept = made(LayerVertices::Kept);
    // One frame's writing in its required order: count, lock, fill, unlock. A failing ASSERT_TRUE
    // leaves just this lambda, so the test itself goes on to its next check.
    const auto write = [](LW_ParticlesObj& object, float x, COLORREF rgb) {
        object.SetQuadCount(0, 1);
        ASSERT_TRUE(object.LockLayer(0));
        PutSquare(object, 0, 0, x, rgb);
        object.UnlockLayer(0);
    };
    // Draws both objects into one frame and samples the centre of each square, so a single
    // comparison shows which of the two is visible.
    const auto pixels = [&] {
        const Image frame = Drawn([&] {
            everyFrame->Draw(layer);
            kept->Draw(layer);
        });
        return std::array{frame.Rgb(200, 300), frame.Rgb(400, 300)};
    };
    write(*everyFrame, 200, 0x00FF00);
    write(*kept, 400, 0xFF0000);
    EXPECT_EQ(counting.Counts().vertexLocks, 2u);
    EXPECT_THAT(pixels(), ElementsAre(IsColour(kGreen), IsColour(kBlue)));

    // Direct3D 9 refuses a Reset while resources in the default pool are alive, so the releases
    // have to come before it. The vertices of the EveryFrame layer go here, while those of the
    // Kept layer stay.
    layer.ReleaseDeviceObjects();
    resources.OnLostDevice();
    EXPECT_EQ(everyFrame->Layer(0).quads.vertices.buffer.Get(), nullptr);
    // Remembered so that the check after the reset can tell the surviving buffer from a new one of
    // the same size.
    IDirect3DVertexBuffer9* managed = kept->Layer(0).quads.vertices.buffer.Get();
    ASSERT_HRESULT_SUCCEEDED(screen.Reset());
    resources.OnResetDevice();
    layer.PrepareDeviceStates();
    ASSERT_NE(everyFrame->Layer(0).quads.vertices.buffer.Get(), nullptr);
    // The new buffer has room for the layer's one quad again, four vertices, without a call to
    // SetQuadCount.
    EXPECT_EQ(everyFrame->Layer(0).quads.vertices.count, 4u);
    EXPECT_EQ(kept->Layer(0).quads.vertices.buffer.Get(), managed);
    // Made again but not yet written, the layer draws nothing rather than what the new buffer holds.
    EXPECT_THAT(pixels(), ElementsAre(IsColour(kBlack), IsColour(kBlue)));

    // The next frame's writing builds it again.
    write(*everyFrame, 200, 0x00FF00);
    EXPECT_THAT(pixels(), ElementsAre(IsColour(kGreen), IsColour(kBlue)));

    // Past what 16-bit indices reach, a layer written every frame keeps managed vertices, as Wine's
    // discarding maps of such layers are not to be trusted: they stay through a loss.
    const auto large = made(LayerVertices::EveryFrame);
    large->SetQuadCount(0, kMostShortIndexQuads + 1);
    ASSERT_TRUE(large->LockLayer(0));
    large->UnlockLayer(0);
    IDirect3DVertexBuffer9* largeVertices = large->Layer(0).quads.vertices.buffer.Get();
    ASSERT_NE(largeVertices, nullptr);
    resources.OnLostDevice();
    EXPECT_EQ(large->Layer(0).quads.vertices.buffer.Get(), largeVertices);
    // Both layers are of the EveryFrame kind, so their size alone accounts for one buffer staying
    // and the other going in the same loss.
    EXPECT_EQ(everyFrame->Layer(0).quads.vertices.buffer.Get(), nullptr);
    resources.OnResetDevice();
    // The loss above took the small layer's vertices, so they have to be written again before the
    // last check can expect green.
    write(*everyFrame, 200, 0x00FF00);

    // A reset without a loss before it keeps the vertices as they are.
    IDirect3DVertexBuffer9* dynamic = everyFrame->Layer(0).quads.vertices.buffer.Get();
    resources.OnResetDevice();
    // The same pointer and the green pixel together show that neither the buffer nor its written
    // state was dropped.
    EXPECT_EQ(everyFrame->Layer(0).quads.vertices.buffer.Get(), dynamic);
    EXPECT_THAT(pixels(), ElementsAre(IsColour(kGreen), IsColour(kBlue)));
}

TEST_F(ParticlesObjDraw, AVeryLargeLayerDrawsItsLastQuadInItsOwnPlace)
{
    // 20000 quads have 80000 vertices, more than the 65536 that 16-bit indices can name. Cut to 16
    // bits, the last quad's first vertex, 79996, would become 14460 and the quad would show
    // another one's corners.
    constexpr unsigned kQuads = 20000;
    auto generator = Generator(1);
    generator->texture = white;
    LW_ParticlesObj object(std::move(generator));
    object.SetQuadCount(0, kQuads);
    ASSERT_EQ(object.Layer(0).quadCount, kQuads);
    ASSERT_TRUE(object.LockLayer(0));
    // The others have no size.
    GeneratorParticle nothing;
    nothing.Size() = 0;
    // Quads up to the layer's count are drawn, so the ones not under test need defined corners as
    // well; at size 0 they cover no pixels.
    for (unsigned i = 0; i < kQuads; ++i)
        object.SetScaledQuad(0, i, nothing, 1, 1, Colour(0));
    PutSquare(object, 0, 0, 100, 0x0000FF);
    // Counting from 0, this is the first quad past the first kMostShortIndexQuads, so the samples
    // cover the start, the boundary and the end of the layer.
    PutSquare(object, 0, kMostShortIndexQuads, 300, 0x00FF00);
    PutSquare(object, 0, kQuads - 1, 500, 0xFF0000);
    object.UnlockLayer(0);

    const Image frame = Drawn([&] { object.Draw(layer); });
    EXPECT_THAT((std::array{frame.Rgb(100, 300), frame.Rgb(300, 300), frame.Rgb(500, 300)}),
                ElementsAre(IsColour(kRed), IsColour(kGreen), IsColour(kBlue)));
}

} // namespace
