/*
 * Tests a single textured quad that stands still or spins: its stored record, its vertices, its
 * world matrix and the pixels it draws. A test adjusts the fixture's prototype, clones it through
 * Make, may set the visibility, and calls Update before it looks at the fade or the angle. Corners
 * and texture coordinates are there as soon as the mech is made, while the spin shows in the world
 * matrix of the set. Rendered draws over blue, so that uncovered pixels can be told from the red
 * quad.
 */
#include "particles/SingleParticle.h"
#include "core/math/Transform.h"
#include "particles/ParticleSystemMech.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"
#include "tests/support/EffectScene.h"
#include "tools/support/Png.h"

#include <cmath>

namespace {

// 100 / 128 and 50 / 64 are both 0.78125, so one constant serves as the far edge in u and in v.
constexpr float kU = 0.78125f; // 100 x 50 in a 128 x 64 texture

/// A quad of 200 x 100 with its top left at (100, 150), drawn in red with a picture of 100 x 50.
class StaticObjectTest : public RendererTest {
protected:
    StaticObjectTest()
    {
        object.renderData.effectLink = FileEffect(resources, BuiltEffect(L"particle"));
        object.renderData.imageSet.value.links = {
            resources.AddImageData(FileLinkData(L"o.png", SolidPng(100, 50, kWhite)))};
        // This value holds red in its low byte, whereas the vertex colours checked below are ARGB,
        // so 0x0000FF comes out as FF0000 behind the alpha.
        object.renderData.colour.color.value = 0x0000FF;
        // The corners go left top, left bottom, right top, right bottom. The vertices swap each
        // pair: corner 1 becomes vertex 0 and corner 3 becomes vertex 2.
        object.quad.corners[0].value = {100, 150, 0};
        object.quad.corners[1].value = {100, 250, 0};
        object.quad.corners[2].value = {300, 150, 0};
        object.quad.corners[3].value = {300, 250, 0};
        // Without spin the world matrix stays the identity, so the tests that count pixels can
        // rely on these corners.
        object.rotationSpeed.value = 0;
    }

    std::unique_ptr<QMI_ParticleSystemMech> Make() const
    {
        return std::make_unique<QMI_ParticleSystemMech>(object.Clone());
    }

    static std::array<DX_V::PCT, 4> Quad(QMI_ParticleSystemMech& mech)
    {
        const auto vertices = mech.ReadSet(0, 1);
        std::array<DX_V::PCT, 4> quad{};
        if (vertices.size() == 4)
            std::copy(vertices.begin(), vertices.end(), quad.begin());
        return quad;
    }

    /// Over a blue background.
    Image Rendered(QMI_ParticleSystemMech& mech)
    {
        int waiting = 0;
        return Drawn([&] {
            // The clear has to come before the render, or it would wipe the quad.
            screen.Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kOpaque | kBlue, 1, 0);
            mech.Render(layer, &waiting);
        });
    }

    QMI_StaticObject object;
};

/// The base record of a particle system that stores everything as a default one does.
Bytes DefaultSystemRecord()
{
    const QMI_StaticObject system;
    return Bytes()
        .Head("QMI_ParticleSystemCtrl", 5)
        .Int({10})
        .Text("")
        .Raw(Written([&](IOF_Archive& a) { system.renderData.WriteRecord(a); }))
        .Int({100})
        .DefaultObjectBase();
}

TEST(StaticObjectRecord, ReadsSpeedDirectionAndQuadAndWritesThemBack)
{
    // The twelve floats are four corners of x, y and z, so corner 1 starts at the fourth float and
    // corner 3 ends with the twelfth.
    const Bytes bytes = Bytes()
                            .Head("QMI_StaticObject", 1)
                            .Int({25, 1})
                            .Head("QMI_SingleParticle", 1)
                            .Float({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
                            .Raw(DefaultSystemRecord());
    const auto object = Loaded<QMI_StaticObject>(bytes);
    EXPECT_EQ(object->rotationSpeed.value, 25u);
    EXPECT_EQ(object->rotationDirection.value, 1);
    EXPECT_THAT(object->quad.corners[1].value, IsAt(4, 5));
    EXPECT_EQ(object->quad.corners[3].value.z, 12);
    EXPECT_EQ(Saved(*object), bytes);
    EXPECT_FLOAT_EQ(object->Clone()->GetPrewarmTime(), 5.0f);
}

TEST_F(StaticObjectTest, WritesTheCornersOnceWithTheTextureAcrossThem)
{
    // Mirroring swaps only the two u values: the left edge takes 0.78125 and the right edge 0. In
    // both cases v is kU at the bottom and 0 at the top.
    for (const auto& [mirrorU, left, right] : {std::tuple(0, 0.0f, kU), {1, kU, 0.0f}}) {
        object.renderData.mirrorU.value = mirrorU;
        const auto mech = Make();
        ASSERT_EQ(mech->QuadCount(0), 1u);
        // This reads before any update, so making the mech must already have filled the vertices.
        const auto quad = Quad(*mech);
        // Left bottom, left top, right bottom, right top.
        EXPECT_THAT(std::tuple(quad[0].x, quad[0].y, quad[0].u, quad[0].v), std::tuple(100, 250, left, kU));
        EXPECT_THAT(std::tuple(quad[1].x, quad[1].y, quad[1].u, quad[1].v), std::tuple(100, 150, left, 0));
        EXPECT_THAT(std::tuple(quad[2].x, quad[2].y, quad[2].u, quad[2].v), std::tuple(300, 250, right, kU));
        EXPECT_THAT(std::tuple(quad[3].x, quad[3].y, quad[3].u, quad[3].v), std::tuple(300, 150, right, 0));
        mech->Update(0.1f);
        mech->Update(0.2f);
        EXPECT_EQ(Quad(*mech)[3].u, right) << "the update leaves the texture coordinates alone";
    }
}

TEST_F(StaticObjectTest, FadesItsAlphaWithTheTimeline)
{
    // 20 percent transparency leaves 255 x 0.8 = 204, and half visibility turns that into 102,
    // which is 0x66.
    object.renderData.colour.transparency.SetValue(20); // alpha 204
    const auto mech = Make();
    SetVisibility(mech->Controller(), 0.5f);
    mech->Update(0.1f);
    for (const DX_V::PCT& vertex : Quad(*mech))
        EXPECT_EQ(vertex.colour, 0x66FF0000u) << "204 x 0.5";
    // Hiding takes the alpha to 0 but leaves the red channel at FF.
    SetVisibility(mech->Controller(), 0);
    mech->Update(0.2f);
    EXPECT_EQ(Quad(*mech)[0].colour, 0x00FF0000u);
}

TEST_F(StaticObjectTest, SpinsAboutTheMiddleOfTheQuadEitherWay)
{
    object.rotationSpeed.value = 10; // 4 degrees a second
    for (const auto& [direction, sign] : {std::pair(0, 1.0f), {1, -1.0f}}) {
        object.rotationDirection.value = direction;
        const auto mech = Make();
        mech->Update(0.1f);
        // The two steps are 0.1 and 0.2 seconds, so the angle is 4 x 0.3 = 1.2 degrees, negative
        // for direction 1.
        mech->Update(0.3f); // a step of 0.2 at most
        const auto& runtime = static_cast<const QMI_StaticObject&>(mech->Controller());
        EXPECT_FLOAT_EQ(runtime.angle, sign * 1.2f) << direction;
        // (200, 200) is the middle of x 100 to 300 and y 150 to 250. The axis runs along z, so the
        // quad turns within the plane of the screen.
        const D3DXMATRIX expected = RotationAboutPivot({200, 200, 0}, sign * 1.2f, {0, 0, 1});
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(mech->Set(0)->world.m[i / 4][i % 4], expected.m[i / 4][i % 4]) << i;
    }
    object.rotationSpeed.value = 0;
    const auto still = Make();
    still->Update(0.5f);
    EXPECT_EQ(static_cast<const QMI_StaticObject&>(still->Controller()).angle, 0);
    // Bytes are compared here, without the float tolerance used above, so the matrix must be the
    // exact identity; even a negative zero in it would fail.
    EXPECT_TRUE(std::memcmp(&still->Set(0)->world, &static_cast<const D3DXMATRIX&>(Identity()),
                            sizeof(D3DXMATRIX)) == 0);
}

TEST_F(StaticObjectTest, CoversExactlyItsQuadAndNothingWhenHidden)
{
    const auto mech = Make();
    mech->Update(0.1f);
    const Image frame = Rendered(*mech);
    unsigned red = 0, blue = 0;
    for (unsigned y = 0; y < 600; ++y)
        for (unsigned x = 0; x < 800; ++x) {
            const D3DCOLOR c = frame.Rgb(x, y);
            // The right and bottom edges count as outside, as in Direct3D's top-left fill rule:
            // column 299 is red and column 300 already blue.
            const bool inside = x >= 100 && x < 300 && y >= 150 && y < 250;
            red += inside && c == kRed;
            blue += !inside && c == kBlue;
        }
    // The two counts add up to all 480000 pixels, 20000 red and 460000 blue, so a single blended
    // or shifted edge pixel fails the test.
    EXPECT_EQ(red, 200u * 100);
    EXPECT_EQ(blue, 800u * 600 - 200 * 100);

    SetVisibility(mech->Controller(), 0);
    // The update carries the new visibility into the vertices, so it has to run before the mech is
    // drawn again.
    mech->Update(0.2f);
    const Image hidden = Rendered(*mech);
    EXPECT_THAT(hidden.Rgb(200, 200), IsColour(kBlue));
    EXPECT_THAT(hidden.Rgb(100, 150), IsColour(kBlue));
}

TEST_F(StaticObjectTest, WithoutAPictureItKeepsAPlaceholderAndDrawsNothing)
{
    object.renderData.imageSet.value.links.clear();
    const auto mech = Make();
    mech->Update(0.1f);
    // The placeholder's u reaches 1 instead of 0.78125, as there is no picture that fills just
    // part of a texture.
    EXPECT_EQ(Quad(*mech)[3].u, 1.0f);
    EXPECT_THAT(Rendered(*mech).Rgb(200, 200), IsColour(kBlue));
}

} // namespace
