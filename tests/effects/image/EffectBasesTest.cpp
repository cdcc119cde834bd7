/*
 * Tests the bases that image effects build on: one with an angle, one with a centre and one with a
 * line through a centre. As the bases are abstract, a small template completes them, and its Clone
 * runs their copy constructors. Records are read without the outer effect's head, compared field
 * by field and written back. Several checks depend on whether a value is merely stored or also
 * notified, since derived directions follow the notification and copying makes up for it.
 */
#include "core/render/PictureLayout.h"
#include "core/resources/DocResManager.h"
#include "effects/image/DirectionBased.h"
#include "effects/image/LineBased.h"
#include "tests/support/Bytes.h"
#include "tests/support/Matchers.h"

#include <cmath>

namespace {

template <class Base>
class Concrete final : public Base {
public:
    void Draw(LW_ABRender&) override {}
    std::unique_ptr<LW_FX_Constructor> Clone() const override { return std::make_unique<Concrete>(*this); }
};

using Directed = Concrete<LW_DirectionBased>;
using Central = Concrete<LW_CentralBased>;
using Lined = Concrete<LW_LineBased>;

/// A default image-effect record whose speed value is 3.
Bytes EffectBase()
{
    Bytes bytes = Bytes().Head("LW_FX_Constructor", 4).Int({3, 0}).Text(kNullGuidText).Text("").Hex("01");
    return bytes.Link("", 0)
        .Int({50})
        .Float({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
        .Int({0, 0})
        .DefaultObjectBase();
}

template <class T>
std::unique_ptr<T> Read(const Bytes& record)
{
    auto object = std::make_unique<T>();
    ReadAll(record, [&](IOF_Archive& archive) { object->ReadRecord(archive, archive.ReadHead()); });
    return object;
}

template <class T>
std::vector<uint8_t> RecordOf(const T& object)
{
    return Written([&](IOF_Archive& archive) { object.WriteRecord(archive); });
}

/// Publishes a layout with a picture of 800 x 600.
class LineEquations : public testing::Test {
protected:
    LineEquations()
    {
        layout.pictureSize = {800, 600};
        // The code under test finds the layout through this thread's pointer, so a test can change
        // the layout afterwards and the next update sees it.
        TlsViewLayout.Set(&layout);
    }
    // The layout dies with the fixture, so the pointer must not outlive it into the next test.
    ~LineEquations() override { TlsViewLayout.Set(nullptr); }

    PictureLayout layout;
};

void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

TEST(DirectionBased, TurnsItsAngleClockwiseIntoADirection)
{
    Directed effect;
    EXPECT_THAT(effect.direction, IsAt(1, 0));
    for (const auto& [angle, x, y] :
         {std::tuple(90u, 0.0f, -1.0f), {180u, -1.0f, 0.0f}, {270u, 0.0f, 1.0f}}) {
        // The direction is (cos a, -sin a): 90 gives (0, -1) and 270 gives (0, 1). Setting the
        // value through SetValue is what recomputes it.
        effect.angle.SetValue(angle);
        EXPECT_NEAR(effect.direction.x, x, 1e-6f) << angle;
        EXPECT_NEAR(effect.direction.y, y, 1e-6f) << angle;
    }

    // Near 2^31 neighbouring floats lie 256 apart, so for such an angle the test asks for a vector
    // of unit length and not for a particular direction.
    effect.angle.SetValue(0x80000000u + 90);
    EXPECT_NEAR(std::hypot(effect.direction.x, effect.direction.y), 1.0f, 1e-3f) << "any stored angle";

    effect.angle.SetValue(270);
    const Directed copy = effect;
    effect.angle.SetValue(0);
    EXPECT_NEAR(copy.direction.y, 1.0f, 1e-6f) << "a copy keeps its own direction";
    Directed& changed = const_cast<Directed&>(copy);
    changed.angle.SetValue(90);
    EXPECT_NEAR(copy.direction.y, -1.0f, 1e-6f) << "and follows its own angle";
}

TEST(DirectionBased, ReadsAndWritesItsRecord)
{
    const Bytes record = Bytes().Head("LW_DirectionBased", 1).Int({40, 90}).Raw(EffectBase());
    const auto effect = Read<Directed>(record);
    EXPECT_EQ(std::tuple(effect->amount.value, effect->amount.result), std::tuple(40u, 40.0f)) << "notified";
    EXPECT_EQ(effect->angle.value, 90u);
    // The record holds 90, yet the direction is still that of angle 0. Code that needs the
    // direction after reading has to work on a copy, which computes (0, -1), or set the angle
    // again.
    EXPECT_THAT(effect->direction, IsAt(1, 0)) << "the angle is stored without notifying";
    EXPECT_NEAR(effect->Clone()->speed.result, 3.0f, 0);
    EXPECT_NEAR(static_cast<Directed&>(*effect->Clone()).direction.y, -1.0f, 1e-6f);
    EXPECT_EQ(RecordOf(*effect), record);
}

TEST(CentralBased, ReadsAndWritesItsRecord)
{
    const Bytes record = Bytes().Head("LW_CentralBased", 1).Float({12, 34, 5}).Raw(EffectBase());
    const auto effect = Read<Central>(record);
    EXPECT_EQ(effect->centre.value, D3DXVECTOR3(12, 34, 5));
    EXPECT_EQ(effect->speed.value, 3u);
    EXPECT_EQ(RecordOf(*effect), record);
}

TEST(CentralBased, CentresANewEffectOnThePicture)
{
    LW_DocResManager resources;
    resources.viewport.width = 800;
    resources.viewport.height = 600;
    TlsDocResManager.Set(&resources);

    Central stored, fresh;
    stored.centre.value = {1, 2, 3};
    // A cleared keepGuid marks the effect as new: loading then moves the centre to half the
    // viewport, 800 / 2 and 600 / 2, and sets the flag, so that a second load leaves the centre
    // alone.
    fresh.keepGuid = false;
    stored.LoadEffect({});
    fresh.LoadEffect({});
    EXPECT_EQ(stored.centre.value, D3DXVECTOR3(1, 2, 3));
    EXPECT_EQ(fresh.centre.value, D3DXVECTOR3(400, 300, 0));
    EXPECT_TRUE(fresh.keepGuid);
    EXPECT_FALSE(fresh.effect) << "nothing stored under its link";
    TlsDocResManager.Set(nullptr);
}

TEST(LineBased, ReadsItsRecordWithTheCentreInline)
{
    const Bytes record = Bytes().Head("LW_LineBased", 1).Int({90}).Float({400, 300, 0}).Raw(EffectBase());
    const auto effect = Read<Lined>(record);
    EXPECT_EQ(effect->lineDirection.value, 90u);
    EXPECT_EQ(effect->centre.value, D3DXVECTOR3(400, 300, 0));
    EXPECT_EQ(effect->speed.value, 3u);
    EXPECT_EQ(RecordOf(*effect), record);
    // At 90 degrees this direction has y = +1, while the direction-based effect has y = -1 for the
    // same angle. The two must not share a conversion.
    EXPECT_NEAR(static_cast<Lined&>(*effect->Clone()).lineDirection.direction.y, 1.0f, 1e-6f)
        << "the copy turns the direction by the angle";
}

TEST_F(LineEquations, LinesThroughTheCentreAlongAndAcrossTheDirection)
{
    Lined effect;
    effect.centre.value = {400, 300, 0};
    effect.UpdateLines();
    // Each vector holds a, b and c of a * x + b * y + c = 0, with the centre scaled to (0.5, 0.5).
    // So ln is y = 0.5, along the direction (1, 0), and lt is x = 0.5, across it.
    ExpectNear(effect.ln, {0, 1, -0.5f});
    ExpectNear(effect.lt, {1, 0, -0.5f});

    effect.UpdateLinesUnscaled();
    ExpectNear(effect.ln, {0, 1, -0.5f});
    // This is still the line x = 0.5, with its equation divided by the picture height of 600.
    ExpectNear(effect.lt, {1 / 600.0f, 0, -0.5f / 600});

    const Lined copy = effect;
    ExpectNear(copy.lt, effect.lt);
}

TEST_F(LineEquations, LinesKeepTheirEquationsWhenTheyCannotBeComputed)
{
    Lined effect;
    effect.ln = {1, 2, 3};
    effect.lt = {4, 5, 6};
    // A width of zero leaves nothing to scale the centre by, so the update must return before it
    // touches either line.
    layout.pictureSize = {0, 600};
    effect.UpdateLines();
    EXPECT_EQ(effect.ln, D3DXVECTOR3(1, 2, 3));
    EXPECT_EQ(effect.lt, D3DXVECTOR3(4, 5, 6));
}

} // namespace
