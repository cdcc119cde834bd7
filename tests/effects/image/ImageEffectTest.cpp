/*
 * Tests what image effects have in common: the versioned record, the clock, the waveforms, the
 * region and the copying of fields. A minimal concrete effect stands in for the real ones, and no
 * device is used. Fields hold a stored value and often a result derived from it when the field is
 * notified, so the tests check where reading, SetValue and copying bring the two into step.
 */
#include "tests/support/Bytes.h"
#include "tests/support/TestEffect.h"

#include <cmath>

namespace {

// The text form of IID_IUnknown, which the writing test assigns to the mask key to get the same
// record.
constexpr const char* kMaskGuid = "{00000000-0000-0000-C000-000000000046}";

/// The image-effect record of a version, with speed 7, MainFX 1, mask "m" with flag 0 and effect 63 of the
/// library; zoom 100, the region, region value 9 and phase offset 25 where the version has them.
Bytes EffectRecord(int version)
{
    Bytes bytes = Bytes().Head("LW_FX_Constructor", version).Int({7, 1}).Text(kMaskGuid).Text("m").Hex("00");
    bytes.Link("quorvel.dll", 63);
    if (version > 1)
        bytes.Int({100});
    if (version > 2)
        bytes.Float({10, 20, 0, 10, 80, 0, 110, 20, 0, 110, 80, 1}).Int({9});
    if (version > 3)
        bytes.Int({25});
    return bytes.DefaultObjectBase();
}

std::unique_ptr<TestEffect> ReadEffect(const Bytes& record)
{
    auto effect = std::make_unique<TestEffect>();
    // A new effect has an offset of 0, so without this nonzero start the test could not tell a
    // reset by an older version from a field left alone.
    effect->phaseOffset.SetValue(10);
    ReadAll(record, [&](IOF_Archive& archive) {
        // The qualified call bypasses TestEffect's own override, because these records begin with
        // the base's head.
        effect->LW_FX_Constructor::ReadRecord(archive, archive.ReadHead());
    });
    return effect;
}

TEST(ImageEffect, ConstructsWithItsDefaults)
{
    const TestEffect effect, other;
    EXPECT_EQ(std::tuple(effect.speed.value, effect.speed.result, effect.mainFX.value),
              std::tuple(1u, 1.0f, 0));
    EXPECT_EQ(std::tuple(effect.zoom.value, effect.zoom.result), std::tuple(50u, 1.0f));
    EXPECT_EQ(std::tuple(effect.phaseOffset.value, effect.phaseOffset.result), std::tuple(0u, 0.0f));
    EXPECT_TRUE(effect.effectLink.value.path.empty());
    EXPECT_EQ(std::tuple(effect.maskKey.name, effect.maskKey.flag), std::tuple(L"", true));
    EXPECT_NE(effect.maskKey.id, GUID{});
    // Each effect gets a mask id of its own, so two new ones must differ.
    EXPECT_NE(effect.maskKey.id, other.maskKey.id);
    EXPECT_FALSE(effect.IsSimple());
    EXPECT_FALSE(effect.NeedsBackground());
}

TEST(ImageEffect, ReadsEachVersionOfItsRecord)
{
    for (int version = 1; version <= 4; ++version) {
        SCOPED_TRACE(version);
        const auto effect = ReadEffect(EffectRecord(version));
        // Reading stores 7 but leaves the result at the constructed 1, while the zoom below is
        // converted at once: 100 / 50 = 2.
        EXPECT_EQ(std::tuple(effect->speed.value, effect->speed.result), std::tuple(7u, 1.0f))
            << "not notified";
        EXPECT_EQ(effect->mainFX.value, 1);
        EXPECT_TRUE(effect->NeedsBackground());
        EXPECT_EQ(GuidToText(effect->maskKey.id), L"{00000000-0000-0000-C000-000000000046}");
        EXPECT_EQ(std::tuple(effect->maskKey.name, effect->maskKey.flag), std::tuple(L"m", false));
        EXPECT_EQ(effect->effectLink.value, (FileLinkKey{L"quorvel.dll", 63}));
        EXPECT_EQ(effect->zoom.result, version > 1 ? 2.0f : 1.0f);
        EXPECT_EQ(effect->region.corners[3].value,
                  version > 2 ? D3DXVECTOR3(110, 80, 1) : D3DXVECTOR3(0, 0, 0));
        EXPECT_EQ(effect->regionValue.value, version > 2 ? 9 : 0);
        EXPECT_EQ(effect->phaseOffset.value, version > 3 ? 25u : 0u) << "older versions reset it";
        // A hundred units make a full turn, so 25 is a quarter of 2 pi.
        EXPECT_FLOAT_EQ(effect->phaseOffset.result, version > 3 ? kPi / 2 : 0.0f);

        const auto clone = effect->Clone();
        EXPECT_EQ(clone->speed.result, 7.0f) << "the copy notifies";
    }
}

TEST(ImageEffect, WritesTheNewestRecord)
{
    TestEffect effect(TestEffect::Region);
    // Writing uses the stored value, so the speed's result may stay behind without affecting the
    // record.
    effect.speed.value = 7;
    effect.mainFX.value = 1;
    effect.maskKey = {IID_IUnknown, L"m", false};
    effect.effectLink.value = {L"quorvel.dll", 63};
    effect.zoom.SetValue(100);
    const D3DXVECTOR3 corners[] = {{10, 20, 0}, {10, 80, 0}, {110, 20, 0}, {110, 80, 1}};
    for (size_t i = 0; i < 4; ++i)
        effect.region.corners[i].value = corners[i];
    effect.regionValue.value = 9;
    effect.phaseOffset.SetValue(25);
    // TestEffect puts its own head and one integer in front, and the base's newest record follows
    // unchanged.
    EXPECT_EQ(Saved(effect), Bytes().Head("TestEffect", 1).Int({1}).Raw(EffectRecord(4)));
}

TEST(ImageEffect, ATruncatedRecordFailsTheDocument)
{
    const Bytes record = EffectRecord(4);
    // The cuts fall within the first bytes, halfway through and one byte before the end, so even a
    // nearly complete record has to throw.
    for (size_t cut : {size_t{3}, record.size() / 2, record.size() - 1}) {
        const Bytes truncated = Bytes().Raw(ByteSpan(record).first(cut));
        EXPECT_THROW(ReadEffect(truncated), DocumentError) << cut;
    }
}

TEST(ImageEffect, ItsClockStepsByAtMostAFifthOfASecondAndNeverBack)
{
    TestEffect effect;
    effect.speed.SetValue(2);
    const struct {
        // With speed 2 the steps are min(0.1, 0.2) * 2 = 0.2, then 0.9 capped to 0.2 and doubled
        // to 0.4. Going back to 0.5 adds nothing but still becomes the last time, which is why 0.6
        // then counts as 0.1 * 2 and not as another step back.
        float time, phase, dt;
    } steps[] = {{0.1f, 0.2f, 0.2f}, {1.0f, 0.6f, 0.4f}, {0.5f, 0.6f, 0.0f}, {0.6f, 0.8f, 0.2f}};
    for (const auto& step : steps) {
        effect.StepClock(step.time);
        EXPECT_FLOAT_EQ(effect.Phase(), step.phase) << step.time;
        EXPECT_FLOAT_EQ(effect.speed.dt, step.dt) << step.time;
    }
    effect.Reset();
    // Clearing the last time along with the phase matters: if it stayed at 0.6, a restart from
    // zero would stand still at its first step.
    EXPECT_EQ(std::tuple(effect.Phase(), effect.speed.last), std::tuple(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(effect.speed.dt, 0.2f) << "kept";
}

TEST(ImageEffect, WaveformsRunFromMinusOneToOne)
{
    const struct {
        int kind;
        float phase;
        unsigned offset;
        float value;
    } cases[] = {
        {0, 1, 0, 0},
        {1, 1, 0, 0},
        {5, 1, 0, 0},
        {2, 0, 0, -1},
        {2, kPi / 2, 0, 0},
        {2, kPi, 0, 1},
        {3, kPi / 2, 0, 1},
        {3, 0, 25, 1},
        // The triangle adds the offset to the phase in cycles: an offset of pi / 2 is 1.57 cycles there.
        {2, 0, 25, (1 - (kPi / 2 - 1) - 0.25f) * 4},
    };
    // Kinds 0, 1 and 5 are flat at zero. Kind 2 is the triangle, rising from -1 at phase 0 to 1 at
    // pi, and kind 3 is a sine, which takes the offset in radians.
    for (const auto& c : cases) {
        TestEffect effect;
        // Writing the total directly sets the phase without the clock and its step limit.
        effect.speed.total = c.phase;
        effect.phaseOffset.SetValue(c.offset);
        EXPECT_NEAR(effect.Waveform(c.kind), c.value, 1e-5f) << c.kind << " at " << c.phase;
    }

    // The test fixes no values for kind 4, just the bound that it shares with the others.
    TestEffect noisy;
    for (float phase = 0; phase < 10; phase += 0.37f) {
        noisy.speed.total = phase;
        EXPECT_LE(std::abs(noisy.Waveform(4)), 1.0f);
    }
}

TEST(ImageEffect, CollectsItsRegionAsARectangle)
{
    TestEffect effect;
    const D3DXVECTOR3 corners[] = {{10, 20, 0}, {10, 80, 0}, {110, 20, 0}, {110, 80, 0}};
    for (size_t i = 0; i < 4; ++i)
        effect.region.corners[i].value = corners[i];
    std::vector<RectF> rects;
    effect.CollectScreenRects(rects);
    // Corners become a position and a size: the width is 110 - 10 = 100 and the height 80 - 20 =
    // 60.
    EXPECT_THAT(rects, testing::ElementsAre(RectF{10, 20, 100, 60}));
}

TEST(ImageEffect, CopiesAndAssignmentsCarryEveryField)
{
    TestEffect source;
    // The values differ from those of a new effect, so a field that copying forgets shows up as
    // its default in the check.
    source.speed.SetValue(3);
    source.speed.total = 1.5f;
    source.speed.last = 2;
    source.speed.dt = 0.1f;
    source.mainFX.value = 1;
    source.zoom.SetValue(25);
    source.region.corners[2].value = {5, 6, 7};
    source.regionValue.value = 4;
    source.phaseOffset.SetValue(50);
    source.effectLink.value = {L"quorvel.dll", 92};

    const auto check = [&](const LW_FX_Constructor& copy) {
        EXPECT_EQ(std::tuple(copy.speed.result, copy.Phase(), copy.speed.last, copy.speed.dt),
                  std::tuple(3.0f, 1.5f, 2.0f, 0.1f));
        EXPECT_EQ(std::tuple(copy.mainFX.value, copy.zoom.result, copy.regionValue.value),
                  std::tuple(1, 0.5f, 4));
        EXPECT_EQ(copy.region.corners[2].value, D3DXVECTOR3(5, 6, 7));
        EXPECT_FLOAT_EQ(copy.phaseOffset.result, kPi);
        // A copy keeps the mask id of its source, so both refer to the same key until RenewIds
        // gives one of them a new id.
        EXPECT_EQ(copy.maskKey.id, source.maskKey.id);
        EXPECT_EQ(copy.effectLink, source.effectLink);
    };
    check(*source.Clone());
    TestEffect assigned;
    // Assignment has to replace the id and the results that the target made for itself, which a
    // copy constructor never meets.
    assigned = source;
    check(assigned);

    TestEffect renewed = source;
    renewed.RenewIds();
    EXPECT_NE(renewed.maskKey.id, source.maskKey.id);
}

} // namespace
