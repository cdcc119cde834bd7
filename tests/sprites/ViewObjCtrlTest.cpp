/*
 * Checks the rectangle and the clock that LW_ViewObjCtrl keeps. The rectangle exists in two forms,
 * whole pixels in observable parameters and fractions of the view in plain floats, and the tests
 * follow values from one form to the other through reading, copying, SetValue and SyncRectangle.
 * ScopedView supplies the view size that links the forms, so it is set up before the object. The
 * remaining tests cover random points inside the rectangle and the steps of the view clock.
 */
#include "sprites/ViewObjCtrl.h"
#include "core/scene/RuntimeObject.h"
#include "tests/support/Bytes.h"
#include "tests/support/ScopedView.h"

namespace {

// Lets the tests create and copy the control on its own. None of them asks for a render object, so
// null is enough.
class View final : public LW_ViewObjCtrl {
public:
    std::unique_ptr<LW_ABObj> CreateRenderObject() const override { return nullptr; }
};

/// Counts the notifications of one parameter.
class Counter final : public MediaControlT<MediaParamT<int>> {
public:
    explicit Counter(MediaParamT<int>& param) { Observe(&param); }
    void OnChange(MediaControl*) override { ++calls; }
    int calls = 0;
};

Bytes ViewRecord(int version)
{
    // The pixel edges and the fractions disagree: 0.125 of a width of 800 is 100, yet left is
    // stored as 10. Reading has to keep both as they stand, and a conversion on the way would show
    // in the checks.
    Bytes bytes = Bytes().Head("LW_ViewObjCtrl", version).Int({10, 20, 30, 40, 5, 6});
    bytes.Float({0.125f, 0.75f, 0.3337f, 0.5f}).Hex("01");
    if (version > 1)
        bytes.Int({80});
    return bytes.DefaultObjectBase();
}

TEST(ViewObjCtrl, ReadsBothVersionsWithoutNotifying)
{
    ScopedView view(800, 600);
    for (int version : {1, 2}) {
        View object;
        Counter left(object.rectangle.left);
        ReadAll(ViewRecord(version),
                [&](IOF_Archive& archive) { object.ReadRecord(archive, archive.ReadHead()); });
        EXPECT_EQ(left.calls, 0);
        EXPECT_EQ(object.rectangle.left.value, 10);
        EXPECT_EQ(object.rectangle.bottom.value, 40);
        EXPECT_EQ(object.rectangle.extra[1].value, 6);
        EXPECT_EQ(object.left, 0.125f);
        EXPECT_EQ(object.top, 0.3337f);
        EXPECT_TRUE(object.viewFlag);
        EXPECT_EQ(object.speed.value, version > 1 ? 80u : 50u) << version;
    }

    View object;
    ReadAll(ViewRecord(2), [&](IOF_Archive& archive) { object.ReadRecord(archive, archive.ReadHead()); });
    EXPECT_EQ(Saved(object), ViewRecord(2));
}

TEST(ViewObjCtrl, ACloneSnapsItsFractionsToWholePixels)
{
    ScopedView view(1000, 600);
    View source;
    source.left = 0.3337f;
    source.right = 0.9f;
    source.top = 0.25f;
    source.bottom = 0.5f;
    source.speed.value = 70;
    source.dt = source.total = source.last = 3;

    const View copy(source);
    // Pixels are cut, not rounded: 0.3337 * 1000 = 333.7 becomes 333, and the fraction is then
    // recomputed from it as 0.333. The other three edges fall on whole pixels and keep their
    // fractions.
    EXPECT_EQ(copy.rectangle.left.value, 333);
    EXPECT_EQ(copy.rectangle.right.value, 900);
    EXPECT_EQ(copy.rectangle.top.value, 150);
    EXPECT_EQ(copy.rectangle.bottom.value, 300);
    EXPECT_EQ(copy.left, 0.333f);
    EXPECT_EQ(copy.right, 0.9f);
    EXPECT_EQ(copy.top, 0.25f);
    EXPECT_EQ(copy.bottom, 0.5f);
    EXPECT_EQ(copy.speed.value, 70u);
    EXPECT_EQ(copy.total + copy.dt + copy.last, 0.0f);
}

TEST(ViewObjCtrl, EdgesAndFractionsFollowEachOther)
{
    ScopedView view(800, 600);
    View object;
    EXPECT_EQ(object.rectangle.right.value, 800);
    EXPECT_EQ(object.rectangle.bottom.value, 600);

    // The counters are built directly in their array slots, without a copy, so the object that
    // called Observe is the one whose calls are read later.
    Counter counters[] = {Counter(object.rectangle.left), Counter(object.rectangle.right),
                          Counter(object.rectangle.top), Counter(object.rectangle.bottom)};
    object.SyncRectangle();
    for (const Counter& counter : counters)
        EXPECT_EQ(counter.calls, 0);

    object.rectangle.top.SetValue(150);
    EXPECT_EQ(object.top, 0.25f);
    // A fraction is a plain field, so the pixel edge learns of the change only through
    // SyncRectangle: 0.5 * 800 = 400. In the other direction SetValue is enough, as 150 / 600 =
    // 0.25 shows above.
    object.right = 0.5f;
    object.SyncRectangle();
    EXPECT_EQ(object.rectangle.right.value, 400);
    EXPECT_EQ(counters[1].calls, 1);

    QuadGeometry quad;
    object.GetPlacementQuad(quad);
    // The corners run left bottom, left top, right bottom, right top, the order of a triangle
    // strip, with y growing downwards.
    const float expected[4][2] = {{0, 600}, {0, 150}, {400, 600}, {400, 150}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quad.corners[i].x, expected[i][0]);
        EXPECT_EQ(quad.corners[i].y, expected[i][1]);
    }
    EXPECT_EQ(quad.corners[1].v, 0.0f);
    EXPECT_EQ(quad.corners[2].u, 1.0f);
}

TEST(ViewObjCtrl, AHeldViewKeepsTheEdgesOnTheSizeItWasMadeWith)
{
    ScopedView view(800, 600);
    View object;
    object.right = 0.5f;
    object.bottom = 0.5f;
    {
        // The hold takes the view size of this moment and its destructor brings back the previous
        // hold, so holds nest by scope. The inner one, made under 400 by 200, gives edges at 200
        // and 100.
        const LW_ViewObjCtrl::HeldView held(object);
        ScopedView other(400, 200);
        EXPECT_EQ(object.RightEdge(), 400.0f);
        EXPECT_EQ(object.BottomEdge(), 300.0f);
        {
            const LW_ViewObjCtrl::HeldView inner(object);
            EXPECT_EQ(object.RightEdge(), 200.0f);
            EXPECT_EQ(object.BottomEdge(), 100.0f);
        }
        EXPECT_EQ(object.RightEdge(), 400.0f) << "the outer hold is back";
        EXPECT_EQ(View(object).RightEdge(), 200.0f) << "a copy holds nothing";
    }
    ScopedView later(1000, 100);
    EXPECT_EQ(object.RightEdge(), 500.0f) << "let go, the edges follow the view again";
    EXPECT_EQ(object.BottomEdge(), 50.0f);
}

TEST(ViewObjCtrl, WithoutAViewTheFractionsStay)
{
    ScopedView view(0, 0);
    View object;
    EXPECT_EQ(object.right, 1.0f);
    // A width of 0 allows no division, so 300 pixels cannot become a fraction and right stays 1.
    // The copy below gets a pixel edge of 1 * 0 = 0 but must not turn that back into a fraction
    // either.
    object.rectangle.right.SetValue(300);
    EXPECT_EQ(object.right, 1.0f);
    const View copy(object);
    EXPECT_EQ(copy.right, 1.0f);
    EXPECT_EQ(copy.rectangle.right.value, 0);
}

TEST(ViewObjCtrl, RandomPointsComeFromTwoDrawsInsideTheRectangle)
{
    ScopedView view(800, 600);
    View object;
    std::srand(1);
    const D3DXVECTOR3 point = object.RandomPointInRect();
    // After srand(1) the Microsoft runtime returns 41 and 18467. The first gives x = 41 / 32767 *
    // 800, the second y = 18467 / 32767 * 600, so swapping the two draws would fail here.
    EXPECT_FLOAT_EQ(point.x, 1.0010071f);
    EXPECT_FLOAT_EQ(point.y, 338.15121f);
    EXPECT_EQ(point.z, 0.0f);

    std::srand(1);
    const D3DXVECTOR3 inset = object.RandomPointInRectInset(10, 20);
    // The inset comes off both sides: 800 - 2 * 10 = 780 and 600 - 2 * 20 = 560.
    EXPECT_FLOAT_EQ(inset.x, 41.0f / 32767 * 780 + 10);
    EXPECT_FLOAT_EQ(inset.y, 18467.0f / 32767 * 560 + 20);
}

TEST(ViewObjCtrl, TheViewClockCountsBackwardJumpsForwardsAndResets)
{
    ScopedView view(800, 600);
    View object;
    object.speed.value = 100;
    object.StepViewClock(0.1f);
    EXPECT_FLOAT_EQ(object.dt, 0.2f);
    // Speed 100 doubles time, yet this jump of 4.9 s yields 0.4 and not 9.8, since a long step is
    // capped. The step back of 0.1 s then counts as 0.2 forwards, and the total is 0.2 + 0.4 + 0.2
    // = 0.8.
    object.StepViewClock(5.0f);
    EXPECT_FLOAT_EQ(object.dt, 0.4f);
    object.StepViewClock(4.9f);
    EXPECT_NEAR(object.dt, 0.2f, 1e-6);
    EXPECT_NEAR(object.total, 0.8f, 1e-6);
    object.Reset();
    EXPECT_EQ(object.dt + object.total + object.last, 0.0f);
}

} // namespace
