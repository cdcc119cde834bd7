/*
 * Checks a sprite that travels back and forth along a path by comparing the corners of its quad
 * with expected positions. The fixture holds a prototype controller: a test changes it, Make
 * clones it into a running mech, each Update moves it by one frame, and Quad and Middle turn its
 * vertices into numbers to compare. The prototype has to be set up before Make, because the mech
 * runs on the clone. A separate record test loads a byte stream and expects the same bytes when it
 * is saved.
 */
#include "particles/ParticlePathCtrl.h"
#include "particles/ParticleSystemMech.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"
#include "tools/support/Png.h"

namespace {

/// A sprite of a 64 x 32 picture at its plain size along a path from (100, 100) to (200, 100), 30 pixels a
/// frame.
class SigleObjectPathTest : public DeviceTest {
protected:
    SigleObjectPathTest()
    {
        // The default placement in the last test follows from this size: 900 / 3 = 300 across and
        // 600 / 2 = 300 down.
        screen.layout.pictureSize = {900, 600};
        object.renderData.effectLink = FileEffect(resources, BuiltEffect(L"particle"));
        object.renderData.imageSet.value.links = {
            resources.AddImageData(FileLinkData(L"o.png", SolidPng(64, 32, kWhite)))};
        object.renderData.size.value = 100;
        // Speed counts in tenths of a pixel a frame, so 300 moves the sprite by 30.
        object.speed.SetValue(300);
        Through({{100, 100, 0}, {200, 100, 0}});
    }

    void Through(std::initializer_list<D3DXVECTOR3> points)
    {
        // Clearing first makes a call replace the path; otherwise the constructor's two points
        // would stay in front of the new ones.
        object.path.points.clear();
        for (const D3DXVECTOR3& point : points)
            object.path.AddPoint(DX_SmartPnt(point), nullptr);
    }

    std::unique_ptr<QMI_ParticleSystemMech> Make() const
    {
        return std::make_unique<QMI_ParticleSystemMech>(object.Clone());
    }

    static std::array<DX_V::PCT, 4> Quad(QMI_ParticleSystemMech& mech)
    {
        const auto vertices = mech.ReadSet(0, 1);
        // Unless the set holds exactly four vertices the quad stays all zeros, which keeps the
        // copy inside the array.
        std::array<DX_V::PCT, 4> quad{};
        if (vertices.size() == 4)
            std::copy(vertices.begin(), vertices.end(), quad.begin());
        return quad;
    }

    // Corners 0 and 3 lie diagonally opposite, so their average is the centre even when the sprite
    // is mirrored or turned half round. With x at 98 and 162 it gives 130.
    static D3DXVECTOR3 Middle(const std::array<DX_V::PCT, 4>& quad)
    {
        return {(quad[0].x + quad[3].x) / 2, (quad[0].y + quad[3].y) / 2, 0};
    }

    QMI_SigleObjectPath object;
};

TEST(SigleObjectPathRecord, ReadsSpeedOrientationAndPointsAndWritesThemBack)
{
    const QMI_SigleObjectPath system;
    // Speed and orientation come first, then the path as a nested record with a point count and
    // three floats a point, then the base record. A default system writes the render data, so
    // those bytes need no listing here.
    const Bytes bytes = Bytes()
                            .Head("QMI_SigleObjectPath", 1)
                            .Int({40, 2})
                            .Head("QMI_ParticlePathCtrl", 1)
                            .Int({2})
                            .Float({1, 2, 0, 30, 40, 0})
                            .Head("QMI_ParticleSystemCtrl", 5)
                            .Int({10})
                            .Text("")
                            .Raw(Written([&](IOF_Archive& a) { system.renderData.WriteRecord(a); }))
                            .Int({100})
                            .DefaultObjectBase();
    const auto object = Loaded<QMI_SigleObjectPath>(bytes);
    EXPECT_EQ(object->speed.value, 40u);
    EXPECT_EQ(object->orientation.value, 2);
    ASSERT_EQ(object->path.points.size(), 2u);
    EXPECT_THAT(object->path.points[1]->value, IsAt(30, 40));
    EXPECT_EQ(Saved(*object), bytes);
}

TEST_F(SigleObjectPathTest, MovesAFixedStepAFrameAndTurnsBackAtEitherEnd)
{
    const auto mech = Make();
    // A step past an end is reflected by its overshoot, not cut off there: 190 + 30 = 220 is 20
    // beyond 200 and becomes 180, and 120 - 30 = 90 becomes 110.
    const float expected[] = {130, 160, 190, 180, 150, 120, 110, 140};
    for (size_t frame = 0; frame < std::size(expected); ++frame) {
        mech->Update(0.5f * static_cast<float>(frame)); // the time does not matter
        EXPECT_THAT(Middle(Quad(*mech)), IsAt(expected[frame], 100)) << frame;
    }
    mech->Reset();
    mech->Update(10);
    EXPECT_THAT(Middle(Quad(*mech)), IsAt(130, 100)) << "back at the start";
}

struct Heading {
    int orientation;
    // True means four updates instead of one, as the sprite first heads back in the fourth, from
    // 190 to 180.
    bool backwards;
    // Left bottom and right top corners about the sprite's place.
    float x0, y0, x3, y3;
};

// Orientation 0 ignores the heading, 1 turns the sprite half round for the way back, and 2 only
// swaps left and right. Corners are compared relative to the middle so that the place on the path
// drops out. As y grows downwards, a bottom corner of an upright sprite is at +16.
TEST_F(SigleObjectPathTest, TurnsOrMirrorsTheSpriteByItsOrientation)
{
    // The sprite is 64 x 32; backwards it travels left (or up the vertical path).
    const Heading cases[] = {
        {0, false, -32, 16, 32, -16}, {0, true, -32, 16, 32, -16},  {1, false, -32, -16, 32, 16},
        {1, true, 32, 16, -32, -16},  {2, false, -32, 16, 32, -16}, {2, true, 32, 16, -32, -16},
    };
    for (const Heading& given : cases) {
        object.orientation.value = given.orientation;
        const auto mech = Make();
        for (int frame = 0; frame < (given.backwards ? 4 : 1); ++frame)
            mech->Update(0);
        const auto quad = Quad(*mech);
        const D3DXVECTOR3 at = Middle(quad);
        EXPECT_THAT(D3DXVECTOR3(quad[0].x - at.x, quad[0].y - at.y, 0), IsAt(given.x0, given.y0))
            << given.orientation << given.backwards;
        EXPECT_THAT(D3DXVECTOR3(quad[3].x - at.x, quad[3].y - at.y, 0), IsAt(given.x3, given.y3))
            << given.orientation << given.backwards;
        EXPECT_EQ(quad[0].u, 0) << "the texture stays on the vertices";
    }
    // Down the path, orientation 3 mirrors the sprite vertically; up it, not.
    Through({{100, 100, 0}, {100, 200, 0}});
    object.orientation.value = 3;
    const auto mech = Make();
    mech->Update(0);
    EXPECT_EQ(Quad(*mech)[0].y - Middle(Quad(*mech)).y, -16);
    // Three more updates make four in all, which puts the sprite at y = 180 on its way back up.
    for (int frame = 0; frame < 3; ++frame)
        mech->Update(0);
    EXPECT_EQ(Quad(*mech)[0].y - Middle(Quad(*mech)).y, 16);
}

TEST_F(SigleObjectPathTest, TakesItsSizeAsAPercentageOfThePicture)
{
    object.renderData.size.value = 50;
    const auto mech = Make();
    mech->Update(0);
    const auto quad = Quad(*mech);
    EXPECT_EQ(quad[3].x - quad[0].x, 32);
    // The bottom has the larger y, so corner 0 minus corner 3 gives a positive height, half of 32.
    EXPECT_EQ(quad[0].y - quad[3].y, 16);
    EXPECT_EQ(quad[0].colour, 0xFFFFFFFFu);
}

TEST_F(SigleObjectPathTest, DefaultPlacementAndPathsWithoutLengthHoldStill)
{
    // With this off, the clone gets default points in place of the prototype's path.
    object.keepGuid = false;
    const auto placed = Make();
    const auto& runtime = static_cast<const QMI_SigleObjectPath&>(placed->Controller());
    ASSERT_EQ(runtime.path.points.size(), 2u);
    EXPECT_THAT(runtime.path.points[0]->value, IsAt(300, 300));
    EXPECT_THAT(runtime.path.points[1]->value, IsAt(600, 300));
    // Back on, so that the clones below keep the points they are given.
    object.keepGuid = true;

    // No point, one point and three equal points all make a path of length zero, which gives no
    // direction to move in. The sprite stays on the first point, or at the origin when there is
    // none.
    for (const auto& points :
         {std::vector<D3DXVECTOR3>{}, {{50, 60, 0}}, {{50, 60, 0}, {50, 60, 0}, {50, 60, 0}}}) {
        object.path.points.clear();
        for (const D3DXVECTOR3& point : points)
            object.path.AddPoint(DX_SmartPnt(point), nullptr);
        const auto mech = Make();
        const D3DXVECTOR3 at = points.empty() ? D3DXVECTOR3(0, 0, 0) : points[0];
        for (int frame = 0; frame < 3; ++frame) {
            mech->Update(0.1f * static_cast<float>(frame));
            EXPECT_THAT(Middle(Quad(*mech)), IsAt(at.x, at.y)) << points.size();
        }
    }
}

} // namespace
