/*
 * Builds slide-show documents in memory and checks how they load, save and fail. MinimalDocument
 * spells the layout out byte by byte, while RichDocument goes through the object model and the
 * saver. The truncation test cuts both short, and the damage test overwrites the rich one.
 * TlsDocResManager is the state they share: it must point at the living document's manager and be
 * null once that document is gone or its load has failed.
 */
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/TestObject.h"

namespace {

Bytes MinimalDocument(const char* header = "LWV v 4.0.0")
{
    // The 2 is the slide count and must match the number of names in the loop below.
    Bytes bytes = Bytes().Text(header).Head("LW_SlideShow_Light", 1).Int({2});
    for (const char* name : {"one", "two"})
        bytes.Head("LW_SlideContainer", 6)
            .Int({0})
            .Float({1, 1, 10})
            .Int({0})
            .Text(name)
            .Head("LW_2D_Light", 1)
            .Int({0, 0});
    // The first 0 counts the audio files; WritesItsTopLevelAndItsMusic has a 1 here, followed by
    // one LW_AudioFile record.
    return bytes.Int({0}).Head("LW_DocResManager", 4).Int({0, 0, 0, 0, 0});
}

/// With something of every kind that the loader reads.
std::vector<uint8_t> RichDocument()
{
    SceneDocument document = EmptyDocument();
    LW_SlideContainer& slide = AddSlide(document, kRed, 2, 2);
    slide.mainLayer->camera.mode.value = LWM_Camera::Path;
    for (float x : {0.0f, 2.0f})
        slide.mainLayer->camera.path.AddPoint(DX_SmartPnt({x, 1, 0}), nullptr);
    // One drawn object per timing kind, so that loading and playing go through each of them.
    for (int kind = 0; kind < QMI_SmartTiming::KindCount; ++kind) {
        slide.drawnDocs.push_back(std::make_unique<TestObject>(kBlue, RectF{0, 0, 1, 1}));
        slide.drawnDocs.back()->timing.SetValue(kind);
    }
    AddSlide(document, kGreen, 2, 2);
    document.root->audioFiles.emplace_back(MakeSafePtr<LW_AudioFile>())->data.SetBytes(Bytes().Hex("010203"));
    return Saved(document);
}

TEST(SceneDocument, LoadsWithEveryByteConsumed)
{
    const Bytes bytes = MinimalDocument();
    // The buffer is kept apart from the document so that it can be asked afterwards what was left
    // unread.
    ResourceBuffer buffer(bytes);
    const SceneDocument document = SceneDocument::Read(buffer);
    EXPECT_EQ(buffer.Remaining(), 0u);
    ASSERT_EQ(document.root->slides.size(), 2u);
    EXPECT_EQ(document.root->slides[1]->name.value, L"two");
}

TEST(SceneDocument, TakesAnyHeaderAndTrailingBytesAndPublishesItsManagerWhileItLives)
{
    {
        const SceneDocument document =
            LW_SlideShow_Light::LoadFromMemory(MinimalDocument("other").Hex("DEAD"));
        // Checked inside the inner scope, because the document's destruction is what empties the
        // slot again.
        EXPECT_EQ(TlsDocResManager.Get(), document.resources.get());
    }
    EXPECT_EQ(TlsDocResManager.Get(), nullptr);
}

TEST(SceneDocument, WritesItsTopLevelAndItsMusic)
{
    SceneDocument document = EmptyDocument();
    LW_AudioFile& music = *document.root->audioFiles.emplace_back(MakeSafePtr<LW_AudioFile>());
    music.name = L"song";
    music.data = {L"C:\\a.mp3", SharedBytes(Bytes().Hex("0102"))};

    Bytes expected = Bytes().Text("LWV v 4.0.0").Head("LW_SlideShow_Light", 1).Int({0, 1});
    expected.Head("LW_AudioFile", 1).Text("song").Blob(Bytes().Hex("0102"), "C:\\a.mp3");
    expected.Head("LW_DocResManager", 4).Int({0, 0, 0, 0, 0});
    EXPECT_EQ(Saved(document), expected);
    EXPECT_EQ(Saved(LW_SlideShow_Light::LoadFromMemory(expected)), expected);
}

TEST(SceneDocument, CutAtAnyOffsetFailsWithoutReadingPastTheEnd)
{
    for (const std::vector<uint8_t>& whole : {std::vector<uint8_t>(MinimalDocument()), RichDocument()}) {
        // Stops one short of the full size, since the whole document loads without an error.
        for (size_t size = 0; size < whole.size(); ++size) {
            ASSERT_THROW(LW_SlideShow_Light::LoadFromMemory(GuardedBytes(ByteSpan(whole).first(size))),
                         DocumentError)
                << size;
            ASSERT_EQ(TlsDocResManager.Get(), nullptr);
        }
    }
}

TEST(SceneDocument, AProgramWithoutOneFailsWithTheMediaCode)
{
    EXPECT_THROW(LW_SlideShow_Light::LoadFromResource(), DocumentError);
    EXPECT_EQ(DocumentError::code, static_cast<HRESULT>(0x8200000B));
}

using DamagedDocument = DeviceTest;

TEST_F(DamagedDocument, FailsCleanlyOrPlays)
{
    const std::vector<uint8_t> whole = RichDocument();
    // The scene only: what the decoders make of a damaged image is theirs to answer for.
    const Bytes storeHead = Bytes().Text("LW_DocResManager");
    // The scene ends where the resource store's name first occurs.
    const size_t sceneSize = std::ranges::search(whole, storeHead).begin() - whole.begin();

    // Steps of 3 under a width of 4 leave no gap: offset 0 covers bytes 0 to 3, offset 3 covers 3
    // to 6. As 3 is odd, the fill alternates between 0x00 and 0xFF.
    for (size_t at = 0; at < sceneSize; at += 3) {
        std::vector<uint8_t> damaged = whole;
        std::fill_n(damaged.begin() + at, 4, at % 2 ? 0xFF : 0x00);
        SceneDocument document;
        try {
            document = LW_SlideShow_Light::LoadFromMemory(GuardedBytes(damaged));
        } catch (const DocumentError&) {
            // Refusing the damaged bytes is one of the two accepted outcomes; whatever does load
            // must play.
            continue;
        }

        document.root->Prepare(PicturePosition::Fill);
        for (float time : {0.0f, 0.1f, 10.5f, 12.0f}) {
            document.root->Update(time);
            // A NaN alpha fails here as well, since it compares false with both bounds.
            ASSERT_THAT(document.root->FadeAlpha(), testing::AllOf(testing::Ge(0), testing::Le(1))) << at;
        }
    }
}

} // namespace
