#include "tests/support/EffectScene.h"
#include "tests/support/TestEffect.h"
#include "tests/support/TestObject.h"

namespace {

constexpr D3DCOLOR kCyan = 0x00FFFF, kYellow = 0xFFFF00; // the fixture effect's inverses of red and blue

/// A red picture with, from the bottom: an effect in a region, a blue rectangle, an effect over the whole
/// picture and a green rectangle on top.
class StackedEffects : public EffectSceneTest {
protected:
    StackedEffects() { SetPicture(SplitPicture(kRed, kRed, 0)); }

    TestEffect& AddEffect(int path, int mainFX)
    {
        auto& effect = Add(std::make_unique<TestEffect>(path));
        effect.effectLink = FileEffect(*source.resources, FixtureEffect(L"brush"));
        effect.mainFX.value = mainFX;
        return effect;
    }

    Image Stack(int topMainFX)
    {
        SetRegion(AddEffect(TestEffect::Region, 0), {100, 100, 100, 100});
        Add(std::make_unique<TestObject>(kBlue, RectF{500, 100, 100, 100}));
        AddEffect(TestEffect::FullScreen, topMainFX);
        Add(std::make_unique<TestObject>(kGreen, RectF{300, 400, 100, 100}));
        return Play();
    }
};

TEST_F(StackedEffects, WithMainFxAnEffectRedrawsWhatLiesUnderIt)
{
    const Image frame = Stack(1);
    EXPECT_THAT(frame.At(150, 150), IsColour(kRed)) << "the lower effect, inverted again";
    EXPECT_THAT(frame.At(550, 150), IsColour(kYellow)) << "the rectangle under it";
    EXPECT_THAT(frame.At(700, 500), IsColour(kCyan));
    EXPECT_THAT(frame.At(350, 450), IsColour(kGreen)) << "drawn after it";
}

TEST_F(StackedEffects, WithoutMainFxAnEffectRedrawsThePicture)
{
    // The choice of the document: such an effect hides what lies under it where its mask lets it through.
    const Image frame = Stack(0);
    for (const auto& [x, y] : {std::pair(150u, 150u), {550, 150}, {700, 500}})
        EXPECT_THAT(frame.At(x, y), IsColour(kCyan)) << x << ", " << y;
    EXPECT_THAT(frame.At(350, 450), IsColour(kGreen));
}

} // namespace
