/*
 * Checks how two kinds of frame sequence pick the current frame from the time they are given. Both
 * start at frame 0 and move at most one frame a call, once the time since the last change exceeds
 * the current frame's duration.
 */
#include "core/render/AnimatedTextures.h"

#include <gmock/gmock.h>

namespace {

TextureFrameSet Frames(size_t count, std::vector<float> durations)
{
    TextureFrameSet set;
    set.frames.resize(count);
    set.durations = std::move(durations);
    return set;
}

template <class Sequence>
std::string Indices(Sequence sequence, void (Sequence::*step)(float), std::initializer_list<float> times)
{
    // The sequence comes in by value, so every call starts afresh from the same set.
    std::string indices;
    for (float time : times) {
        (sequence.*step)(time);
        indices += std::to_string(sequence.index);
    }
    return indices;
}

TEST(AnimatedTextures, PassOneFrameWhenItsDurationIsExceeded)
{
    const TextureFrameSet set = Frames(3, {1, 2.5f, 1});
    // Time 1 equals the first duration and does not pass it. The change at 2 restarts the count,
    // so 4 is only 2 into a frame of 2.5.
    EXPECT_EQ(Indices(set, &TextureFrameSet::Advance, {1, 2, 4, 5, 100, 100}), "011200");
    // The drop from 50 to 3 restarts the count at 3: 5 is too early, 6 is not.
    EXPECT_EQ(Indices(set, &TextureFrameSet::Advance, {50, 3, 5, 6}), "1112") << "time runs backwards";
    EXPECT_EQ(Indices(FrameAnimation(set), &FrameAnimation::AdvanceForward, {2, 5, 7}), "120");
    EXPECT_EQ(Indices(FrameAnimation(set), &FrameAnimation::AdvanceBackward, {2, 4, 6, 7}), "2110");
}

TEST(AnimatedTextures, NeverLeaveTheFramesThatExist)
{
    EXPECT_EQ(Indices(Frames(2, {}), &TextureFrameSet::Advance, {5, 10}), "00");
    EXPECT_EQ(Indices(Frames(0, {1}), &TextureFrameSet::Advance, {5, 10}), "00");
    // Surplus durations add no frames: the index wraps at two.
    EXPECT_EQ(Indices(Frames(2, {1, 1, 1, 1}), &TextureFrameSet::Advance, {5, 10, 15}), "101");
    EXPECT_EQ(Indices(FrameAnimation(Frames(2, {1, 1, 1, 1})), &FrameAnimation::AdvanceBackward, {5, 10}),
              "10");
    EXPECT_EQ(Frames(0, {1}).CurrentFrame(), nullptr);
}

} // namespace
