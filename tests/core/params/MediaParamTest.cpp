/*
 * Tests how a parameter tells its listeners about changes, and who may outlive whom. Listeners are
 * attached through a ParamCallbackList or a Recorder; SetValue and StepValue then notify them, and
 * the undo history does so under its own address as sender. Copies, detached controls and
 * destroyed parameters must leave no link behind.
 */
#include "core/params/Callbacks.h"
#include "core/params/MediaParamT.h"
#include "sprites/text/FontData.h"
#include "tests/support/Bytes.h"
#include "tests/support/Recorder.h"

namespace {

using testing::ElementsAre;

// The calls without an argument record negative numbers, so one list shows both who was called and
// in which order.
struct Listener {
    void First() { heard.push_back(-1); }
    void Second() { heard.push_back(-2); }
    void Value(int value) { heard.push_back(value); }

    std::vector<int> heard;
};

TEST(MediaParam, NotifiesInOrderOfAttachmentAndOnlyOnChange)
{
    Listener listener;
    MediaParamT<int> param(5);
    ParamCallbackList<Listener> callbacks(&listener);
    callbacks.Bind(&Listener::Second, param);
    callbacks.Bind(&Listener::Value, param);
    callbacks.Bind(&Listener::First, param);
    EXPECT_THAT(listener.heard, ElementsAre(5))
        << "only a control that takes the value reacts when it is bound";

    // The value is already 5, so nobody hears of it. Assign(6) is silent too, and only the 7
    // reaches the three listeners, in the order they were bound.
    param.SetValue(5);
    param.Assign(6);
    param.SetValue(7);
    callbacks.Clear();
    param.SetValue(8);
    EXPECT_THAT(listener.heard, ElementsAre(5, -2, 7, -1));
}

TEST(MediaParam, SkipsTheSenderAndNamesItToTheOthers)
{
    QMI_MediaFloat param(1.0f);
    Recorder sender(param), other(param);
    param.StepValue(1, &sender);
    param.StepValue(2, &sender);
    EXPECT_EQ(param.value, 0);
    EXPECT_EQ(sender.calls, 0);
    // Two steps but one call: a step that leaves the value as it was is not announced.
    EXPECT_EQ(other.calls, 1);
    EXPECT_EQ(other.lastSender, &sender);
}

TEST(MediaParam, WhatCountsAsAChange)
{
    MediaParamT<float> number(NAN);
    MediaParamT<D3DXVECTOR3> point({0, NAN, 0});
    FontMediaParam font;
    Recorder onNumber(number), onPoint(point), onFont(font);
    // NaN differs from itself, so setting it again counts as a change, also when it is just one
    // component of a vector. The font set to its default does not count.
    number.SetValue(NAN);
    point.SetValue(point.value);
    font.SetValue({});
    font.SetValue({.face = L"Tahoma"});
    EXPECT_THAT((std::array{onNumber.calls, onPoint.calls, onFont.calls}), ElementsAre(1, 1, 1));
}

TEST(MediaParam, ControlAndParameterMayGoInEitherOrder)
{
    auto first = std::make_unique<MediaParamT<int>>();
    MediaParamT<int> second;
    {
        Recorder control(*first);
        control.Attach(&second);
        first->SetValue(1);
        EXPECT_EQ(control.calls, 1) << "it has left the first and reacted to the second";
    }
    // The control is gone by now; had it not detached itself, this would call into a dead object.
    second.SetValue(1);

    Recorder survivor(*first);
    // The reverse order: the parameter goes first and must clear the pointer that the control
    // holds.
    first.reset();
    EXPECT_EQ(survivor.Param(), nullptr);
}

TEST(MediaParam, ACopyHasNoneOfTheOriginalsControls)
{
    auto original = std::make_unique<MediaParamT<qmi_string>>(L"before");
    Recorder control(*original);
    MediaParamT<qmi_string> copy(*original);
    original.reset();

    copy.undo.PushHistory();
    copy.SetValue(L"after");
    // Works on the copy's own history, as the original no longer exists.
    copy.undo.Undo();
    EXPECT_EQ(copy.value, L"before");
    EXPECT_EQ(control.calls, 0);
}

TEST(Undo, KeepsTwentyStepsAndRedoesThem)
{
    MediaParamT<int> param(0);
    for (int value = 1; value <= 25; ++value) {
        param.undo.PushHistory();
        param.SetValue(value);
    }
    Recorder control(param);
    for (int i = 0; i < 30; ++i)
        param.undo.Undo();
    // The values 0 to 24 were pushed and the last twenty kept, so the oldest is 5. The ten surplus
    // undos change nothing and notify nobody, hence 20 calls.
    EXPECT_EQ(param.value, 5);
    EXPECT_EQ(control.calls, 20);
    EXPECT_EQ(control.lastSender, &param.undo);

    param.undo.Redo();
    EXPECT_EQ(param.value, 6);
    param.undo.PushHistory();
    param.SetValue(100);
    param.undo.Redo();
    EXPECT_EQ(param.value, 100) << "a new step drops those that could have been redone";
}

TEST(MediaParam, IntVectorIsAppendedTo)
{
    std::vector<MediaParamT<int>> params(1);
    ReadAll(Bytes().Int({2, -7, 9}), [&](IOF_Archive& archive) { archive.ReadIntParamVector(params); });
    // The leading 2 is a count, and the element that was there before stays in front.
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[1].value, -7);
    EXPECT_EQ(params[2].value, 9);
}

} // namespace
