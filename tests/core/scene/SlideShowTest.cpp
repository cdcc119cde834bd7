/*
 * Plays slide shows at chosen times on a test device and checks which slide is current, when it
 * started, how much black covers it and what colours reach the screen. Play and PlayComposing turn
 * a source document into a played one and keep it in the fixture, where the other helpers read it.
 * Each Update goes on from the state the one before it left, so the moments of a test form one
 * sequence and their order matters. The composing tests also check which slides hold an offscreen
 * pair, through a lost device too.
 */
#include "tests/support/DeviceTest.h"
#include "tests/support/TestObject.h"

#include <span>

namespace {

using testing::ElementsAre;

class SlideShow : public DeviceTest {
protected:
    // Here alpha is the share of black over the slide: 1 hides the picture and 0 shows it in full.
    // The start can be negative, because the first slide is dated back by its fade-in.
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

    /// Slides that cut in without a fade, in 0.25 s frames: shown from 0 to 1 s, faded out by 1.5 s, left at
    /// 1.75 s. A blue rectangle survives only in a composite, under a yellow one that draws the background
    /// again over the whole picture.
    LW_SlideShow_Light& PlayComposing(std::span<const D3DCOLOR> colours)
    {
        SceneDocument source = EmptyDocument();
        for (D3DCOLOR colour : colours) {
            LW_SlideContainer& slide = AddSlide(source, colour);
            slide.fadeInTime.value = 0;
            slide.displayTime.value = 1;
            slide.fadeOutTime.value = 0.5f;
            // The list runs from the top down: yellow lies wholly inside blue's area, and the
            // pixel checks expect yellow where they overlap.
            slide.drawnDocs.push_back(
                std::make_unique<TestObject>(kYellow, RectF{120, 0, 40, 100}, TestObject::Redraws));
            slide.drawnDocs.push_back(std::make_unique<TestObject>(kBlue, RectF{40, 0, 120, 100}));
        }
        document = Played(source, PicturePosition::Fit);
        return *document.root;
    }

    size_t PairsHeld() const
    {
        return std::ranges::count_if(document.root->slides, [](const auto& slide) {
            return static_cast<bool>(slide->mainLayer->OffscreenPair().Current());
        });
    }

    // Gives the number of slides when the current one is not in the list, which matches no real
    // index.
    size_t CurrentIndex() const
    {
        const auto& slides = document.root->slides;
        return std::ranges::find(slides, document.root->Current(), &LW_SafePtr<LW_SlideContainer>::Get) -
               slides.begin();
    }

    static constexpr D3DCOLOR kPictures[] = {kRed, kGreen, kWhite, 0x808080, 0xFF00FF};
    // A slide has the frames at 0, 0.25 and so on up to 1.5 s. The one at 1.5 s still belongs to
    // it, because a slide is left only after its end.
    static constexpr int kFramesPerSlide = 7;
    static constexpr int kFramesPerRound = static_cast<int>(std::size(kPictures)) * kFramesPerSlide;

    // Owns the show that Play and PlayComposing return by reference, so a reference from an
    // earlier call must not be used after the next one.
    SceneDocument document;
};

// Scales each colour byte by itself and rounds it, so half of 0xFF0000 is 0x800000 (127.5 goes up
// to 128). The top byte of the result is zero.
D3DCOLOR Dimmed(D3DCOLOR rgb, float share)
{
    D3DCOLOR result = 0;
    for (int shift : {0, 8, 16})
        result |= static_cast<D3DCOLOR>(std::lround(static_cast<float>(rgb >> shift & 0xFF) * share))
                  << shift;
    return result;
}

TEST_F(SlideShow, FadesThroughBlackToTheNextSlideAndItsSounds)
{
    const LW_SlideShow_Light& show = Play({kRed, kGreen});
    // The first update, at 5, sets the start to 4, so the 1 s fade-in is already over. Ten seconds
    // of display end at 15 and the fade-out at 16; 15.5 is half-way through it. The next slide
    // starts at the update that notices the end, 16.1, not at 16.
    ExpectSchedule(
        {{5, 0, 4, 0}, {10, 0, 4, 0}, {15.5f, 0, 4, 0.5f}, {16.1f, 1, 16.1f, 1}, {16.6f, 1, 16.1f, 0.5f}});
    EXPECT_FALSE(show.slides[0]->sounds[0]->IsActive());
    EXPECT_NEAR(static_cast<TestRuntimeObject&>(*show.slides[1]->sounds[0]).localTime, 0.5f, 1e-4);
}

TEST_F(SlideShow, GoesRoundInOrder)
{
    EXPECT_THAT(Play({kRed, kGreen, kBlue}).FirstRoundStarts(), ElementsAre(-1, 11, 23));
    // An update moves on by one slide at most and starts it at its own time. At 40 the second
    // slide, begun at 20, has been over since 32, and the third starts at 40 rather than 32.
    ExpectSchedule({{0, 0, -1, 0}, {20, 1, 20, 1}, {40, 2, 40, 1}, {60, 0, 60, 1}, {80, 1, 80, 1}});
}

TEST_F(SlideShow, StaysOnAHoldingSlideAndOnAnOnlySlide)
{
    // The mode is changed on the played slide, after Play. Without it, 31.5 would be half-way
    // through the fade-out from 31 to 32; holding keeps alpha at 0.
    Play({kRed, kGreen}).slides[1]->mode.value = LW_SlideContainer::kHoldShow;
    ExpectSchedule({{0, 0, -1, 0}, {20, 1, 20, 1}, {20.5f, 1, 20, 0.5f}, {31.5f, 1, 20, 0}, {500, 1, 20, 0}});

    Play({kRed});
    ExpectSchedule({{0, 0, -1, 0}, {10.5f, 0, -1, 0}, {500, 0, -1, 0}});
}

TEST_F(SlideShow, AlphaStaysInRangeWhenTimeRunsBackwardsOrTimesAreNegative)
{
    Play({kRed, kGreen}).slides[1]->fadeInTime.value = -1;
    // At 5 the slide that started at 9 has not begun, and alpha stops at 1. At 28 the second slide
    // is at -2 s with a fade of -1 s, a ratio of 2, and alpha still stays at 0.
    ExpectSchedule({{10, 0, 9, 0}, {5, 0, 9, 1}, {30, 1, 30, 1}, {28, 1, 30, 0}});
}

TEST_F(SlideShow, DrawsEachPictureMixedWithBlackHalfWayThroughItsFade)
{
    Play({kRed, kGreen});
    // The first slide starts at -1 and ends at 11. The update at 11.5 starts the second one fully
    // black, so it is half faded in at 12 and clear from 12.5.
    const std::pair<float, D3DCOLOR> frames[] = {
        {0, kRed}, {10.5f, 0x800000}, {11.5f, kBlack}, {12, 0x008000}, {13, kGreen}};
    for (const auto& [time, colour] : frames)
        EXPECT_THAT(FrameAt(document, time).At(400, 300), IsColour(colour)) << time;
}

TEST_F(SlideShow, WithoutSlidesShowsNothing)
{
    Play({});
    EXPECT_THAT(FrameAt(document, 1).At(400, 300), IsColour(kBlack));
    // Nothing is checked after these calls; they only have to get through an empty list of slides.
    document.OnLostDevice();
    document.OnResetDevice();
}

TEST_F(SlideShow, OnlyTheSlideBeingShownHoldsAnOffscreenPair)
{
    const LW_SlideShow_Light& show = PlayComposing(kPictures);
    std::vector<size_t> order;
    for (int frame = 0; frame < 2 * kFramesPerRound; ++frame) {
        SCOPED_TRACE(frame);
        document.root->Update(static_cast<float>(frame) * 0.25f);
        screen.Render([&] { document.root->Draw(false); });
        // Only changes are recorded, so the 70 frames shrink to one entry for each slide shown.
        if (order.empty() || order.back() != CurrentIndex())
            order.push_back(CurrentIndex());
        EXPECT_EQ(PairsHeld(), 1u);
        EXPECT_EQ(show.Current()->mainLayer->OffscreenPair().Current().Desc().Width, 2400u);

        // Half-way through the second slide of the second round.
        if (frame == 44) {
            // Direct3D 9 refuses to reset a device while resources in the default pool are still
            // held, so the document has to let go of them first and make them again afterwards.
            document.OnLostDevice();
            ASSERT_HRESULT_SUCCEEDED(screen.Reset());
            document.OnResetDevice();
            EXPECT_EQ(PairsHeld(), 1u);
            EXPECT_TRUE(show.Current()->mainLayer->OffscreenPair().Current());
        }
    }
    EXPECT_THAT(order, ElementsAre(0, 1, 2, 3, 4, 0, 1, 2, 3, 4));
}

TEST_F(SlideShow, ComposesEveryFrameOfARoundAlsoRightAfterASwitch)
{
    PlayComposing(kPictures);
    // The loop includes frame 35, the first of the next round, which must show slide 0 again: 35 /
    // 7 is 5, and 5 % 5 is 0.
    for (int frame = 0; frame <= kFramesPerRound; ++frame) {
        SCOPED_TRACE(frame);
        const Image image = FrameAt(document, static_cast<float>(frame) * 0.25f);
        ASSERT_EQ(CurrentIndex(), static_cast<size_t>(frame / kFramesPerSlide) % std::size(kPictures));

        // The first frame after a switch shows the new slide fully.
        const float slideTime = static_cast<float>(frame % kFramesPerSlide) * 0.25f;
        // Frame 5 of a slide is at 1.25 s and gives 0.5; frame 6 is at 1.5 s and gives 0, an
        // entirely black picture.
        const float shown = slideTime > 1 ? 1 - (slideTime - 1) / 0.5f : 1;
        // The four points lie on the bare picture, on blue alone, on yellow over blue, and in the
        // black bar outside the fitted picture.
        EXPECT_THAT(image.At(80, 300), IsColour(Dimmed(kPictures[CurrentIndex()], shown)));
        EXPECT_THAT(image.At(240, 300), IsColour(Dimmed(kBlue, shown)));
        EXPECT_THAT(image.At(560, 300), IsColour(Dimmed(kYellow, shown)));
        EXPECT_THAT(image.At(400, 50), IsColour(kBlack));
    }
}

} // namespace
