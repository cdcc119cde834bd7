/*
 * Checks that camera records of three versions are read and saved as version 3, and follows the
 * view of a running camera over time. Start places a picture of 1200 x 600 on a screen of 800 x
 * 600, and FocusAt moves the clock on and works out from the screen layout which picture point is
 * in the middle. The clock runs forward only, so a test has to ask for its times in rising order.
 */
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"

namespace {

Bytes Newest(int mode, const char* image, int stamp)
{
    return Bytes().Head("LWM_Camera", 3).Int({mode, 0, 0, 0, 150, 25}).Link(image, stamp);
}

TEST(CameraRecord, EveryVersion)
{
    // Version 1 has no image link and gets a fixed one, and its mode 5 becomes 1.
    EXPECT_EQ(Saved(*Loaded<LWM_Camera>(Bytes().Head("LWM_Camera", 1).Int({5, 150, 25}))),
              Newest(1, "quorvel.dll", 6));
    EXPECT_EQ(Saved(*Loaded<LWM_Camera>(Bytes().Head("LWM_Camera", 2).Int({0, 150, 25}).Link("a", 9))),
              Newest(0, "a", 9));

    Bytes layer = Bytes().Head("LW_2D_Light", 3).Link("sky.png", 8).Head("LWM_Camera", 3).Int({2, 640, 480});
    layer.Int({1, 1}).Float({10, 20, 0, 3}).Int({120}).Int({150, 25}).Link("a", 9);
    const auto read = Loaded<LW_2D_Light>(layer);
    EXPECT_EQ(read->camera.pathViewHeight.value, 480u);
    // Zoom counts in hundredths, so 150 gives 1.5, while 50 is normal speed, so 25 gives 0.5.
    EXPECT_FLOAT_EQ(read->camera.zoom.result, 1.5f);
    EXPECT_FLOAT_EQ(read->camera.speed.result, 0.5f);
    EXPECT_EQ(Saved(*read), layer);
}

class PictureCamera : public DeviceTest {
protected:
    void Start(LWM_Camera::Mode mode)
    {
        camera.mode.value = mode;
        camera.running = true;
        camera.ComputeView(QuadGeometry(SizeF{800, 600}), {{}, 1200, 600}, PicturePosition::Fill, false);
        camera.Restart();
        camera.Update(now);
    }

    void AddPoint(float x, float seconds, unsigned scale = 100)
    {
        DX_CamPathPnt* point = camera.path.AddPoint(DX_SmartPnt({x, 300, 0}), nullptr);
        point->time.value = seconds;
        point->scale.value = scale;
    }

    D3DXVECTOR3 FocusAt(float time)
    {
        // Steps of 1/8 second have an exact float value, so the clock lands on whole and half
        // seconds without drift.
        while (now < time)
            camera.Update(now += 0.125f);
        return D3DXVECTOR3(600, 300, 0) - screen.layout.focusOffset;
    }

    LWM_Camera camera;
    float now = 0;
};

TEST_F(PictureCamera, StillShowsTheWholePictureWithoutZoom)
{
    Start(LWM_Camera::Still);
    EXPECT_FALSE(screen.layout.zoomOn);
    EXPECT_EQ(screen.layout.visibleSize, (SizeF{1200, 600}));
}

TEST_F(PictureCamera, RandomMovesKeepTheWindowInsideThePicture)
{
    camera.zoom.SetValue(150);
    Start(LWM_Camera::RandomMoves);
    // Zoom 1.5 shows 1200 / 1.5 by 600 / 1.5 pixels. That leaves the focus (1200 - 800) / 2 = 200
    // to either side and 100 up and down, the limits below.
    EXPECT_EQ(screen.layout.visibleSize, (SizeF{800, 400}));

    std::srand(1);
    float farthest = 0;
    while (now < 600) {
        const D3DXVECTOR3 focus = FocusAt(now + 1);
        ASSERT_NEAR(focus.x, 600, 200.01);
        ASSERT_NEAR(focus.y, 300, 100.01);
        farthest = std::max(farthest, std::abs(focus.x - 600));
    }
    // Without this, a camera that stays in the middle would pass.
    EXPECT_GT(farthest, 180);
}

TEST_F(PictureCamera, PathSegmentsTakeTheLowerPointsTimeBothWays)
{
    // The way from 100 to 500 lasts 3 seconds and from 500 to 700 lasts 2; the way back takes 2
    // and 3 and ends at second 10, where the path starts over. The 7 seconds of the last point are
    // not used.
    AddPoint(100, 3);
    AddPoint(500, 2, 200);
    AddPoint(700, 7);
    Start(LWM_Camera::Path);

    EXPECT_THAT(FocusAt(1), IsAt(200, 300)) << "a third of the time is a quarter of the way";
    // A quarter of the way from scale 100 to 200 is 125.
    EXPECT_FLOAT_EQ(screen.layout.zoom._11, 1.25f);
    for (const auto& [time, x] :
         {std::pair{3.0f, 500}, {5.0f, 700}, {7.0f, 500}, {8.5f, 300}, {10.0f, 100}, {13.0f, 500}})
        EXPECT_THAT(FocusAt(time), IsAt(x, 300)) << time;
}

TEST_F(PictureCamera, ACopyTakesEveryFieldSharesThePointsAndStartsThePathAgain)
{
    for (float x : {100, 300, 500, 700})
        AddPoint(x, 2);
    camera.pathViewWidth.value = 640;
    camera.pathViewHeight.value = 400;
    camera.imageLink = LW_ImageFileLink(9, L"cam.png");
    Start(LWM_Camera::Path);
    EXPECT_THAT(FocusAt(3), IsAt(400, 300)) << "half way from the second point to the third";
    // Set without telling their observers: the copy recomputes both factors.
    camera.zoom.value = 150;
    camera.speed.value = 100;

    LWM_Camera copy;
    copy.CopyFrom(camera);
    EXPECT_EQ(std::tuple(copy.mode.value, copy.running, copy.pathViewWidth.value, copy.pathViewHeight.value),
              std::tuple(int{LWM_Camera::Path}, true, 640u, 400u));
    EXPECT_EQ(copy.imageLink.value, (FileLinkKey{L"cam.png", 9}));
    EXPECT_FLOAT_EQ(copy.zoom.result, 1.5f);
    EXPECT_FLOAT_EQ(copy.speed.result, 2.0f);
    EXPECT_EQ(copy.speed.total, camera.speed.total);
    ASSERT_EQ(copy.path.Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(copy.path.GetPoint(i), camera.path.GetPoint(i)) << i;

    // The segment under way goes on; the next one leaves from the first point towards the second.
    copy.speed.value = 50;
    // The value 50 brings the factor back to 1, but it takes effect with this notification.
    copy.speed.NotifyControls(nullptr);
    const auto focusOfCopyAt = [&](float time) {
        while (now < time)
            copy.Update(now += 0.125f);
        return D3DXVECTOR3(600, 300, 0) - screen.layout.focusOffset;
    };
    EXPECT_THAT(focusOfCopyAt(4), IsAt(500, 300));
    EXPECT_THAT(focusOfCopyAt(5), IsAt(400, 300)) << "from the third point back to the second";
}

TEST_F(PictureCamera, DegenerateSettingsGiveAFiniteView)
{
    camera.zoom.SetValue(0);
    Start(LWM_Camera::RandomMoves);
    EXPECT_THAT(FocusAt(20), IsAt(600, 300));

    Start(LWM_Camera::Path);
    EXPECT_THAT(FocusAt(21), IsAt(600, 300));
    EXPECT_EQ(screen.layout.visibleSize, (SizeF{1200, 600})) << "a path view without size shows the picture";

    AddPoint(100, 0);
    AddPoint(500, 0);
    Start(LWM_Camera::Path);
    // With segments of no duration either point is accepted, as long as the focus is finite.
    EXPECT_THAT(FocusAt(22), testing::AnyOf(IsAt(100, 300), IsAt(500, 300)));
}

} // namespace
