#include "tests/support/DeviceTest.h"
#include "tests/support/TestObject.h"

namespace {

class SlideShow : public DeviceTest {
protected:
    struct Moment {
        float time;
        size_t slide;
        float start, alpha;
    };

    LW_SlideShow_Light& Play(std::initializer_list<D3DCOLOR> colours)
    {
        SceneDocument source = EmptyDocument();
        for (D3DCOLOR colour : colours)
            AddSlide(source, colour).soundDocs.push_back(std::make_unique<TestObject>());
        document = Played(source, PicturePosition::Fill);
        return *document.root;
    }

    void ExpectSchedule(std::initializer_list<Moment> moments)
    {
        for (const Moment& moment : moments) {
            SCOPED_TRACE(moment.time);
            document.root->Update(moment.time);
            EXPECT_EQ(document.root->Current(), document.root->slides[moment.slide].Get());
            EXPECT_FLOAT_EQ(document.root->SlideStart(), moment.start);
            EXPECT_NEAR(document.root->FadeAlpha(), moment.alpha, 1e-4);
        }
    }

    SceneDocument document;
};

TEST_F(SlideShow, FadesThroughBlackToTheNextSlideAndItsSounds)
{
    const LW_SlideShow_Light& show = Play({kRed, kGreen});
    ExpectSchedule(
        {{5, 0, 4, 0}, {10, 0, 4, 0}, {15.5f, 0, 4, 0.5f}, {16.1f, 1, 16.1f, 1}, {16.6f, 1, 16.1f, 0.5f}});
    EXPECT_FALSE(show.slides[0]->sounds[0]->IsActive());
    EXPECT_NEAR(static_cast<TestRuntimeObject&>(*show.slides[1]->sounds[0]).localTime, 0.5f, 1e-4);
}

TEST_F(SlideShow, GoesRoundInOrder)
{
    Play({kRed, kGreen, kBlue});
    ExpectSchedule({{0, 0, -1, 0}, {20, 1, 20, 1}, {40, 2, 40, 1}, {60, 0, 60, 1}, {80, 1, 80, 1}});
}

TEST_F(SlideShow, StaysOnAHoldingSlideAndOnAnOnlySlide)
{
    Play({kRed, kGreen}).slides[1]->mode.value = LW_SlideContainer::kHoldShow;
    ExpectSchedule({{0, 0, -1, 0}, {20, 1, 20, 1}, {20.5f, 1, 20, 0.5f}, {31.5f, 1, 20, 0}, {500, 1, 20, 0}});

    Play({kRed});
    ExpectSchedule({{0, 0, -1, 0}, {10.5f, 0, -1, 0}, {500, 0, -1, 0}});
}

TEST_F(SlideShow, AlphaStaysInRangeWhenTimeRunsBackwardsOrTimesAreNegative)
{
    Play({kRed, kGreen}).slides[1]->fadeInTime.value = -1;
    ExpectSchedule({{10, 0, 9, 0}, {5, 0, 9, 1}, {30, 1, 30, 1}, {28, 1, 30, 0}});
}

TEST_F(SlideShow, DrawsEachPictureMixedWithBlackHalfWayThroughItsFade)
{
    Play({kRed, kGreen});
    const std::pair<float, D3DCOLOR> frames[] = {
        {0, kRed}, {10.5f, 0x800000}, {11.5f, kBlack}, {12, 0x008000}, {13, kGreen}};
    for (const auto& [time, colour] : frames)
        EXPECT_THAT(FrameAt(document, time).At(400, 300), IsColour(colour)) << time;
}

TEST_F(SlideShow, WithoutSlidesShowsNothing)
{
    Play({});
    EXPECT_THAT(FrameAt(document, 1).At(400, 300), IsColour(kBlack));
    document.OnLostDevice();
    document.OnResetDevice();
}

} // namespace
