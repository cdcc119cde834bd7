/*
 * Checks three wave effects that differ in how the wave runs and in the record that follows their
 * own fields. The record tests cover nested heads and an older version. A helper that turns the
 * phase into a share of a cycle is tested alone, and the scene test uses the same helper to
 * predict what the shader receives. The last test draws over stripes to show that the picture
 * changes inside the region and nowhere else.
 */
#include "effects/image/TamblinFX.h"
#include "tests/effects/image/EffectRecords.h"
#include "tests/support/EffectScene.h"

namespace {

using testing::ElementsAre;
using testing::FloatNear;

TEST(TamblinFX, ReadAndWriteTheirRecords)
{
    // The linear effect has no fields of its own: a second head opens the nested record with the
    // amount and the angle, and the effect record with speed 3 closes it.
    const auto linear = RoundTrip<LW_TamblinLinear>(Bytes()
                                                        .Head("LW_TamblinLinear", 1)
                                                        .Head("LW_DirectionBased", 1)
                                                        .Int({100, 90})
                                                        .Raw(EffectRecordBytes(3)));
    EXPECT_EQ(std::tuple(linear->amount.result, linear->angle.value, linear->speed.value),
              std::tuple(0.2f, 90u, 3u));

    const Bytes central = CentralRecordBytes(100, 50);
    const auto radial =
        RoundTrip<LW_TamblinRadial>(Bytes().Head("LW_TamblinRadial", 2).Int({40, 1}).Raw(central));
    EXPECT_EQ(std::tuple(radial->amplitude.value, radial->axis.value), std::tuple(40u, 1));
    EXPECT_FLOAT_EQ(radial->amplitude.result, 0.2f);
    LW_TamblinRadial first;
    // Version 1 has no axis. Reading it must set the axis to 0 and not keep the 1 put here, so an
    // object that is read into a second time carries nothing over.
    first.axis.value = 1;
    ReadAll(Bytes().Head("LW_TamblinRadial", 1).Int({40}).Raw(central),
            [&](IOF_Archive& archive) { first.ReadRecord(archive, archive.ReadHead()); });
    EXPECT_EQ(first.axis.value, 0) << "whatever the object held";

    const auto vortex = RoundTrip<LW_TamblinVortical>(
        Bytes().Head("LW_TamblinVortical", 1).Int({300, 45, 1, 20}).Raw(central));
    // The ints are deform, angle, direction and amplitude, in that order. The deform counts in
    // thousandths, 300 to 0.3.
    EXPECT_EQ(std::tuple(vortex->ellipseDeform.value, vortex->ellipseAngle.value, vortex->direction.value,
                         vortex->amplitude.value),
              std::tuple(300u, 45u, 1, 20u));
    EXPECT_FLOAT_EQ(vortex->ellipseDeform.result, 0.3f);
    EXPECT_EQ(vortex->centre.value, D3DXVECTOR3(100, 50, 0));
}

TEST(TamblinFX, ShiftIsTheShareOfTheCycle)
{
    EXPECT_EQ(TamblinShift(0), 0.0f);
    EXPECT_FLOAT_EQ(TamblinShift(kPi), 0.5f);
    // A full turn must come out as exactly 0 and not 1, so the result stays in the range from 0 up
    // to but not including 1.
    EXPECT_EQ(TamblinShift(6.2831855f), 0.0f);
    // Negative phases wrap upward: -1/4 of a cycle becomes 3/4.
    EXPECT_FLOAT_EQ(TamblinShift(-kPi / 2), 0.75f);
}

class TamblinDraw : public EffectSceneTest {
protected:
    /// Stripes of 10 pixels across x.
    static Image Stripes()
    {
        Image picture{800, 600, std::vector<D3DCOLOR>(800 * 600)};
        for (unsigned y = 0; y < 600; ++y)
            for (unsigned x = 0; x < 800; ++x)
                picture.pixels[y * 800 + x] = kOpaque | (x / 10 % 2 ? kWhite : kBlack);
        return picture;
    }

    template <class T>
    T& AddTamblin(const wchar_t* effectName, const RectF& region)
    {
        T& effect = Add(std::make_unique<T>());
        effect.effectLink = FileEffect(*source.resources, BuiltEffect(effectName));
        SetRegion(effect, region);
        return effect;
    }
};

TEST_F(TamblinDraw, SetTheirParameters)
{
    AddTamblin<LW_TamblinLinear>(L"tamblin_linear", {0, 0, 800, 600}).angle.SetValue(90);
    auto& radial = AddTamblin<LW_TamblinRadial>(L"tamblin_radial", {0, 0, 800, 600});
    radial.amplitude.SetValue(40);
    radial.centre.value = {200, 300, 0};
    // These become brushes 2 and 3, after the linear effect at 0 and the radial one at 1. The
    // index in the Parameter calls below follows the order of adding.
    for (int direction : {1, 2}) {
        auto& vortex = AddTamblin<LW_TamblinVortical>(L"tamblin_vortical", {0, 0, 800, 600});
        vortex.amplitude.SetValue(20);
        vortex.direction.value = direction;
        vortex.ellipseAngle.value = 90;
    }
    Play();

    EXPECT_THAT(Parameter("Direction", 2, 0), ElementsAre(0.0f, 0.0f)) << "an amount of 0";
    EXPECT_THAT(Parameter("Shift", 1, 0),
                ElementsAre(FloatNear(TamblinShift(Brush(0).Effect().Phase()), 1e-6f)));
    // 40 * 0.005 = 0.2 lands in the second component, because the axis was left at its default.
    EXPECT_THAT(Parameter("Amplitude", 2, 1), ElementsAre(0.0f, FloatNear(0.2f, 1e-6f)));
    EXPECT_THAT(Parameter("Center", 2, 1), ElementsAre(0.25f, 0.5f));
    // 20 * 0.005 = 0.1, with the sign turned for direction 1.
    EXPECT_THAT(Parameter("Amplitude", 1, 2), ElementsAre(FloatNear(-0.1f, 1e-6f)));
    EXPECT_THAT(Parameter("Amplitude", 1, 3), ElementsAre(FloatNear(0.1f, 1e-6f))) << "only 1 turns it round";
    // For 90 degrees the two matrices begin with 0, 1 and 0, -1: one turns the picture into the
    // ellipse's axes and the other turns it back.
    EXPECT_THAT(Parameter("r_matrix2", 4, 3), ElementsAre(FloatNear(0, 1e-6f), 1.0f, 0.0f, 0.0f));
    EXPECT_THAT(Parameter("r_matrix3", 4, 3), ElementsAre(FloatNear(0, 1e-6f), -1.0f, 0.0f, 0.0f));
}

TEST_F(TamblinDraw, AWaveChangesOnlyItsRegion)
{
    SetPicture(Stripes());
    auto& radial = AddTamblin<LW_TamblinRadial>(L"tamblin_radial", {200, 200, 200, 200});
    radial.amplitude.SetValue(2); // 0.01 of the picture, 8 pixels
    // The wave has to move the picture along x. A shift along y would leave upright stripes
    // looking the same.
    radial.axis.value = 1;
    radial.centre.value = {300, 300, 0};
    const Image frame = Play();
    const Image picture = Stripes();

    unsigned changed = 0, outside = 0;
    // The columns sampled end in 2 or 7, well inside a stripe, so a blurred stripe edge isn't
    // taken for a change.
    for (unsigned y = 5; y < 600; y += 10)
        for (unsigned x = 2; x < 800; x += 5) {
            // Only the top bit of each channel is compared, so a pixel counts when it crosses from
            // dark to light or back and small filtering differences drop out.
            const bool differs = (frame.Rgb(x, y) ^ picture.Rgb(x, y)) & 0x808080;
            if (x > 202 && x < 398 && y > 202 && y < 398)
                changed += differs;
            else if (x < 198 || x > 402 || y < 198 || y > 402)
                outside += differs;
        }
    EXPECT_GT(changed, 100u);
    EXPECT_EQ(outside, 0u);
}

} // namespace
