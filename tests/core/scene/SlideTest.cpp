/*
 * Checks how a slide is read from each version of its record, and how the timelines of its objects
 * find their masters once it is played. The record test builds the bytes by hand for versions 1 to
 * 6, loads them and compares the fields. The other test plays a built slide, looks at the states
 * of its drawn objects and saves it again.
 */
#include "core/timing/DependedTimeLine.h"
#include "core/timing/ManualTimeLine.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/TestObject.h"

namespace {

TEST(SlideRecord, EveryVersion)
{
    TestObject object;
    object.timing.SetValue(QMI_SmartTiming::Manual);
    object.timing.Current().SetPeriod(55);
    // One list serves for both drawn objects and sounds: a count of 1 and then the object, whose
    // own period is 55.
    const Bytes list = Bytes().Int({1}).Raw(Saved(object));

    const struct {
        int version, mode;
        unsigned period;
    } cases[] = {{1, 0, 1000}, {2, 0, 1000}, {3, 0, 700}, {4, 0, 7}, {5, 1, 7}, {6, 1, 55}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        Bytes bytes = Bytes().Head("LW_SlideContainer", c.version);
        // From version 5 on, a mode comes first and the times are floats; earlier records hold
        // whole numbers and load with mode 0.
        c.version >= 5 ? bytes.Int({1}).Float({2, 3, 20}) : bytes.Int({2, 3, 20});
        bytes.Int({-4}).Text("name");
        if (c.version >= 3 && c.version <= 5)
            bytes.Int({7});
        bytes.Raw(Saved(LW_2D_Light())).Raw(list);
        if (c.version >= 2)
            bytes.Raw(list);

        const auto slide = Loaded<LW_SlideContainer>(bytes);
        EXPECT_EQ(slide->mode.value, c.mode);
        EXPECT_THAT((std::array{slide->fadeInTime.value, slide->fadeOutTime.value, slide->displayTime.value}),
                    testing::ElementsAre(2, 3, 20));
        EXPECT_EQ(dynamic_cast<QMI_ManualTimeLine&>(slide->drawnDocs.at(0)->timing.Current()).period.value,
                  c.period);
        EXPECT_EQ(slide->soundDocs.size(), c.version >= 2 ? 1u : 0u);
        if (c.version == 6) {
            EXPECT_EQ(Saved(*slide), bytes);
        }
    }
}

using Slide = DeviceTest;

TEST_F(Slide, TimelinesFindDrawnMastersButNotSounds)
{
    SceneDocument source = EmptyDocument();
    LW_SlideContainer& built = AddSlide(source, kRed);
    // The interface ids serve only as two handy, distinct GUIDs.
    for (const GUID& master : {IID_IUnknown, IID_IDirect3D9}) {
        QMI_SmartTiming& timing = built.drawnDocs.emplace_back(std::make_unique<TestObject>())->timing;
        timing.SetValue(QMI_SmartTiming::Dependent);
        dynamic_cast<QMI_DependedTimeLine&>(timing.Current()).master.value = master;
    }
    // This master comes after its followers in the list and must still be found. The second
    // follower names the sound below, finds nothing among the drawn objects and stays hidden.
    built.drawnDocs.emplace_back(std::make_unique<TestObject>())->guid = IID_IUnknown;
    built.soundDocs.emplace_back(std::make_unique<TestObject>())->guid = IID_IDirect3D9;

    const SceneDocument document = Played(source, PicturePosition::Fit);
    const LW_SlideContainer& slide = *document.root->slides[0];
    EXPECT_EQ(slide.drawn.at(0)->Timing().Current().State(), TimingState::Shown);
    EXPECT_EQ(slide.drawn.at(1)->Timing().Current().State(), TimingState::Hidden);
    // The played slide keeps no document objects, so the three that come back from its record must
    // have been written from the runtime ones.
    EXPECT_TRUE(slide.drawnDocs.empty());
    EXPECT_EQ(Loaded<LW_SlideContainer>(Saved(slide))->drawnDocs.size(), 3u)
        << "it saves its runtime objects";
}

} // namespace
