/*
 * Checks the properties shared by sprite objects and the state of the single sprites driven by
 * them. Records of versions 1 to 7 are read through TestSprites to see which fields each version
 * supplies, and damaged ones must fail as a document error. Further tests cover fading, the two
 * clocks, frame strips and previews. The SpriteEntry tests then follow one sprite from its random
 * start through its turn and its alpha swing to the tests against the edges of the area, whose
 * bounds are fractions of the view size.
 */
#include "sprites/BaseSpriteProp.h"
#include "core/scene/RuntimeObject.h"
#include "sprites/SpriteEntry.h"
#include "tests/sprites/SpriteRecords.h"
#include "tests/support/ScopedView.h"
#include "tests/support/TestSprites.h"

#include <cstring>

namespace {

TEST(BaseSpriteProp, ReadsEveryVersion)
{
    ScopedView view(800, 600);
    for (int version : {2, 3, 4, 5, 6, 7}) {
        const auto object = Loaded<TestSprites>(TestSpritesRecord(Record(version)));
        EXPECT_EQ(object->count.value, 3u);
        // Each field has the version from which it counts: speed 3, display mode 4, vertical flip
        // 5, static geometry 6 and frame speed 7. Below that a fixed default applies, such as 75
        // for the speed.
        EXPECT_EQ(object->speed.value, version < 3 ? 75u : 50u);
        EXPECT_EQ(object->size.value, 40u);
        EXPECT_EQ(object->AlphaByte(), 153);
        EXPECT_EQ(object->blendMode.value, 1);
        EXPECT_EQ(object->colour.value, 0x336699u);
        EXPECT_EQ(object->scaleMax, 2.0f);
        EXPECT_EQ(object->image.value, (FileLinkKey{L"sprite.png", 11}));
        EXPECT_EQ(object->auxFrames, 2u);
        EXPECT_EQ(object->auxRate, 1.5f);
        EXPECT_EQ(object->frames, 4u);
        EXPECT_EQ(object->fps, 2.0f);
        EXPECT_TRUE(object->animated);
        EXPECT_EQ(object->displayMode, version >= 4 ? 2 : 0);
        EXPECT_EQ(object->flipVertical.value, version >= 5 ? 1 : 0);
        EXPECT_EQ(object->staticGeometry.value, version >= 6 ? 1 : 0);
        // Stored without notifying: the clone that the runtime object runs from has the factor.
        EXPECT_FLOAT_EQ(TestSprites(*object).frameSpeed.result, version >= 7 ? 0.5f : 1.0f) << version;
    }
    // Version 7 is the one that the writer produces, so it is the one compared byte for byte.
    EXPECT_EQ(Saved(*Loaded<TestSprites>(TestSpritesRecord(Record(7)))), TestSpritesRecord(Record(7)));
}

TEST(BaseSpriteProp, AVersionOneRecordCarriesItsFramesAndEndsAfterTheirDurations)
{
    ScopedView view(800, 600);
    const uint8_t png[] = {1, 2, 3};
    const auto object =
        Loaded<TestSprites>(TestSpritesRecord(LegacyRecord(png, Bytes().FileRecord(png, "second.png"))));
    ASSERT_EQ(object->legacyFrames.size(), 3u);
    EXPECT_EQ(object->legacyFrames[2].fileName, L"c.png");
    EXPECT_EQ(object->legacySecond.fileName, L"second.png");
    // Version 1 brings a duration for each of its three frames. It has no linked image, so the
    // path stays empty and the speed takes the default 75.
    EXPECT_THAT(object->legacyDurations, testing::ElementsAre(0.1f, 0.2f, 0.1f));
    EXPECT_EQ(object->speed.value, 75u);
    EXPECT_TRUE(object->image.GetPath().empty());
}

TEST(BaseSpriteProp, ATruncatedRecordFailsTheDocument)
{
    ScopedView view(800, 600);
    const Bytes whole = TestSpritesRecord(Record(7));
    // One cut removes the last byte, the other a larger piece, so that reading fails at different
    // fields. The huge count further down must also end in a DocumentError and not in a failed
    // allocation.
    for (size_t cut : {whole.size() - 1, whole.size() - 40}) {
        const std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut));
        EXPECT_THROW(Loaded<TestSprites>(part), DocumentError) << cut;
    }
    // A frame list longer than the bytes that follow.
    EXPECT_THROW(Loaded<TestSprites>(TestSpritesRecord(Head(1).Int({0x7FFFFFF}))), DocumentError);
}

// Puts a timeline straight into its fade-in state with a chosen visible share, so that no clock
// has to run.
class Fading final : public QMI_Timing {
public:
    explicit Fading(float shown) { Enter(TimingState::FadingIn, shown); }
};

TEST(BaseSpriteProp, AppliesTheTimelinesVisibilityToAlpha)
{
    TestSprites object;
    EXPECT_EQ(object.ApplyAlpha(0xFF102030), 0xFF102030u);
    object.timing.SetTimeline(std::make_unique<Fading>(0.5f));
    // Only the top byte is scaled, and the fraction is dropped: 255 * 0.5 = 127.5 gives 0x7F, and
    // 0x81, which is 129, gives 64 or 0x40.
    EXPECT_EQ(object.ApplyAlpha(0xFF102030), 0x7F102030u);
    EXPECT_EQ(object.ApplyAlpha(0x81102030), 0x40102030u);
    object.timing.SetTimeline(std::make_unique<Fading>(0));
    EXPECT_EQ(object.ApplyAlpha(0xFF102030), 0x00102030u);
}

TEST(BaseSpriteProp, TheViewClockStepsForwardWhileTheFrameClockRestarts)
{
    TestSprites object;
    object.frameSpeed.SetValue(200);
    object.SpriteClock(5.5f);
    const float total = object.total;
    const float total2 = object.frameSpeed.total;
    // Time jumps back by half a second here. The view clock still reports a step of 0.2 and its
    // total grows, while the frame clock takes 5.0 as its new start, with a step of 0 and an
    // unchanged total.
    object.SpriteClock(5.0f);
    EXPECT_FLOAT_EQ(object.dt, 0.2f);
    EXPECT_FLOAT_EQ(object.total - total, 0.2f);
    EXPECT_EQ(object.frameSpeed.dt, 0.0f);
    EXPECT_EQ(object.frameSpeed.last, 5.0f);
    EXPECT_EQ(object.frameSpeed.total, total2);
    object.SpriteClock(5.1f);
    // The frame clock goes on from the restart at 5.0: 0.1 s at a frame speed of 200 percent is
    // 0.2.
    EXPECT_NEAR(object.frameSpeed.dt, 0.2f, 1e-6);
}

TEST(BaseSpriteProp, StripFramesStepAndAZeroStripIsOneFrame)
{
    TestSprites object;
    object.frames = 4;
    EXPECT_EQ(object.NextFrameIndex(3), 0u);
    EXPECT_EQ(object.NextFrameIndex(1), 2u);
    // A count of zero must not reach the step to the next frame or the preview scale as a divisor.
    // The scale is otherwise one over the frame count, 0.25 for four frames.
    object.frames = 0;
    EXPECT_EQ(object.NextFrameIndex(0), 0u);
    EXPECT_EQ(object.GetPreview(false).scale, 1.0f);
    EXPECT_EQ(object.GetPreview(false).image, &object.image);
}

TEST(BaseSpriteProp, ThePreviewAndTheImageListTellTheModeAndTheColour)
{
    ScopedView view(800, 600);
    const auto object = Loaded<TestSprites>(TestSpritesRecord(Record(7)));
    const ObjectPreview preview = object->GetPreview(false);
    // The preview points at the object's own image and copies nothing, so it is valid no longer
    // than the object.
    EXPECT_EQ(preview.image, &object->image);
    EXPECT_EQ(std::tuple(preview.detail, preview.flag, preview.scale), std::tuple(2, false, 0.25f));

    std::vector<CollectedImage> images{{LW_ImageFileLink(3, L"other.png"), 0x010203}};
    object->CollectImages(images);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].image.value, (FileLinkKey{L"other.png", 3})) << "the list is appended to";
    EXPECT_EQ(std::tuple(images[1].image.value, images[1].colour),
              std::tuple(FileLinkKey{L"sprite.png", 11}, 0x336699u));
}

TEST(SpriteEntry, ANewSpriteDrawsItsScaleThenTheSignOfItsRate)
{
    ScopedView view(800, 600);
    TestSprites object;
    object.size.value = 40;
    object.scaleMin = 1;
    object.scaleMax = 2;
    object.alphaRate = 0.5f;
    object.colour.value = 0x00336699;
    object.transparency.SetValue(40);

    // The first two draws from this seed are 41 and 18467. The first sets the scale between 1 and
    // 2, about 1.00125; the second makes the rate negative. Swapping the draws would change both.
    std::srand(1);
    SpriteEntry sprite;
    sprite.Init(object);
    sprite.InitState(object);
    EXPECT_FLOAT_EQ(sprite.scale, 41.0f / 32767 + 1);
    EXPECT_EQ(sprite.alphaRate, -0.5f);
    // Transparency 40 leaves 60 percent of 255, which is 0x99, as alpha. Red and blue change
    // places on the way from the stored colour: 336699 becomes 996633.
    EXPECT_EQ(sprite.colour, 0x99996633u);
    EXPECT_EQ(sprite.pos, D3DXVECTOR3(100, 100, 0));
    EXPECT_EQ(sprite.state, -1);
    // No image: aspect 1, a square.
    EXPECT_FLOAT_EQ(sprite.halfW, 20 * sprite.scale);
    EXPECT_FLOAT_EQ(sprite.halfH, sprite.halfW);
}

// Only four numbers of the turn are kept: the matrix made from them is the one D3DX makes, bit for bit.
TEST(SpriteEntry, AKeptTurnGivesBackTheWholeMatrixOfItsAngle)
{
    for (const float angle :
         {0.0f, 0.004f, -0.004f, 0.0013f, -0.0037f, 1.5707964f, 3.1415927f, -2.5f, 40.0f}) {
        SpriteEntry sprite;
        sprite.SetTurn(angle);
        D3DXMATRIX made;
        D3DXMatrixRotationZ(&made, angle);
        const D3DXMATRIX kept = sprite.Turn();
        // Comparing bytes also tells 0 from -0, which a comparison of floats would treat as equal.
        EXPECT_EQ(std::memcmp(&kept, &made, sizeof made), 0) << angle;
    }
}

TEST(SpriteEntry, PingPongTurnsAtTheBoundsAndMayRespawn)
{
    class Counting final : public LW_ParticleSystemCtrl {
    public:
        std::unique_ptr<LW_ABObj> CreateRenderObject() const override { return nullptr; }
        std::unique_ptr<LW_ParticleSystemCtrl> Clone() const override { return nullptr; }
        // Counts the respawns and sets a rate that no other step here would produce, so its trace
        // can be recognised below.
        void InitSprite(SpriteEntry& sprite) override
        {
            ++placed;
            sprite.alphaRate = 3;
        }
        int placed = 0;
    } object;
    object.alphaMin = 0.2f;
    object.alphaMax = 0.8f;
    object.dt = 0.5f;

    SpriteEntry sprite;
    sprite.alphaRate = 1;
    sprite.alpha = 0.5f;
    // 0.5 + 1 * 0.5 passes the upper bound, so alpha is held at 0.8 and the rate changes sign. No
    // respawn happens at this end.
    sprite.PingPongAlpha(object, true);
    EXPECT_EQ(sprite.alpha, 0.8f);
    EXPECT_EQ(sprite.alphaRate, -1.0f);
    sprite.PingPongAlpha(object, true);
    // The step before went from 0.8 to 0.3, inside the bounds. This one would reach -0.2, so alpha
    // is held at 0.2 and the sprite is respawned. The sign changes after InitSprite, which is why
    // its rate 3 ends up as -3.
    sprite.PingPongAlpha(object, true);
    EXPECT_EQ(sprite.alpha, 0.2f);
    EXPECT_EQ(sprite.alphaRate, -3.0f);
    EXPECT_EQ(object.placed, 1);
}

TEST(SpriteEntry, EdgeTestsUseAbsoluteSizesOnlyWhenOutside)
{
    ScopedView view(800, 600);
    TestSprites object;
    object.left = 0.25f; // 200
    object.top = 0.5f;   // 300
    SpriteEntry sprite;
    sprite.halfW = -10;
    sprite.halfH = 10;

    struct Case {
        float x, y;
        bool outLeft, crossLeft, outTop, crossTop;
    };
    // With a negative half width the sprite reaches left of its centre by nothing.
    const Case cases[] = {{189, 289, true, true, true, true},
                          {191, 291, false, false, false, true},
                          {205, 305, false, false, false, true},
                          {211, 311, false, false, false, false}};
    // Outside is judged with the absolute half size: 189 + 10 is still left of 200, 191 + 10 is
    // not. Crossing uses the signed one, so for the half width -10 the limit is again 190, while
    // for the half height 10 the sprite crosses the top until 310.
    for (const Case& c : cases) {
        sprite.pos = {c.x, c.y, 0};
        EXPECT_EQ(sprite.OutLeft(object), c.outLeft) << c.x;
        EXPECT_EQ(sprite.CrossLeft(object), c.crossLeft) << c.x;
        EXPECT_EQ(sprite.OutTop(object), c.outTop) << c.y;
        EXPECT_EQ(sprite.CrossTop(object), c.crossTop) << c.y;
    }
    sprite.pos = {805, 605, 0};
    // The right and bottom bounds are at 800 and 600. The signed half width moves the tested edge
    // to 795, so nothing crosses on the right, while 605 + 10 does cross the bottom.
    EXPECT_TRUE(sprite.CrossRight(object) == false && sprite.OutRight(object) == false);
    EXPECT_TRUE(sprite.CrossBottom(object) && !sprite.OutBottom(object));
    sprite.pos = {811, 611, 0};
    EXPECT_TRUE(sprite.OutRight(object) && sprite.OutBottom(object));
}

} // namespace
