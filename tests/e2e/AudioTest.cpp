/*
 * Runs the real screensaver with sound and judges what it played from the captured output.
 * ExpectPlaying builds a scene of one slide, starts the saver in its test window, waits for a
 * condition, closes it and checks that the temporary folder is empty. Because the capture file is
 * deleted before each run, Heard counts only samples of the current one.
 */
#include "host/audio/Mp3Sound.h"
#include "host/audio/WavSound.h"
#include "tests/e2e/SaverTest.h"
#include "tests/support/Scenes.h"
#include "tests/support/Sounds.h"

namespace {

/// What the sound device was given, through the capture file of scripts/wine-run.
class Audio : public SaverTest {
protected:
    /// The number of captured samples that are not silent.
    size_t Heard() const
    {
        constexpr size_t kHeader = 44;
        // A capture file that is not there yet reads as empty and counts as nothing heard, so this
        // can be polled from the start.
        const SharedBytes file = ReadWholeFile(capture).value_or(SharedBytes());
        size_t heard = 0;
        for (size_t at = kHeader; at + 1 < file.size(); at += 2)
            heard += std::abs(static_cast<int16_t>(file.data()[at] | file.data()[at + 1] << 8)) > 100;
        return heard;
    }

    static void End(const Process& saver)
    {
        PostMessageW(saver.AwaitWindow(kSaverClass, L"Lumaweave"), WM_CLOSE, 0, 0);
        EXPECT_EQ(saver.AwaitExit(), 0u);
    }

    /// Plays a scene of one slide, to which `fill` adds sound, until the condition holds.
    template <class Fill, class Condition>
    void ExpectPlaying(Fill fill, Condition condition)
    {
        SceneDocument document = EmptyDocument();
        fill(document, AddSlide(document, kRed));
        DeleteFileW(capture.c_str());
        const Process saver(SaverWithScene(Saved(document)), L"/t");
        EXPECT_TRUE(Eventually(condition));
        End(saver);
        EXPECT_TRUE(temp.IsEmpty());
    }

    static void AddWav(SceneDocument& document, LW_SlideContainer& slide)
    {
        auto sound = std::make_unique<LW_WAV_Constructor>();
        // The sound data goes into the document's resources, and the sound object holds only a
        // link to it.
        sound->link = document.resources->AddLinkData(FileLinkData(L"a.wav", SharedBytes(Tone(8820))));
        slide.soundDocs.push_back(std::move(sound));
    }

    static void AddMp3(SceneDocument&, LW_SlideContainer& slide)
    {
        auto sound = std::make_unique<LW_MP3_Constructor>();
        sound->file = {L"..\\a.mp3", ReadInput(LW_BUILD_DIR "/res/music.mp3")};
        slide.soundDocs.push_back(std::move(sound));
    }

    static void AddTrack(SceneDocument& document, ByteSpan wave)
    {
        // Tracks belong to the show's playlist, not to a slide. The test creates no file at this
        // path, so the sound has to come from the bytes.
        document.root->audioFiles.emplace_back(MakeSafePtr<LW_AudioFile>())->data = {L"C:\\Gone\\a.wav",
                                                                                     SharedBytes(wave)};
    }

    // The variable must be set before the test starts: _wgetenv returns null otherwise, and a
    // string cannot be made from that.
    const qmi_string capture = _wgetenv(L"LW_AUDIO_CAPTURE");
};

TEST_F(Audio, TheBuiltInScenePlaysAndLeavesNoFileBehind)
{
    const Process saver(kSaver, L"/s");
    EXPECT_TRUE(Eventually([&] { return Heard() > 10'000; }));
    // This has to be checked while the saver runs, since its files are gone once it has ended.
    EXPECT_FALSE(temp.IsEmpty());
    End(saver);
    EXPECT_TRUE(temp.IsEmpty());
}

TEST_F(Audio, EachKindOfSoundObjectIsHeard)
{
    ExpectPlaying(AddWav, [&] { return Heard() > 100'000; });
    ExpectPlaying(AddMp3, [&] { return Heard() > 10'000; });
}

TEST_F(Audio, ThePlaylistMovesOnFromASilentTrack)
{
    const auto addTracks = [](SceneDocument& document, LW_SlideContainer&) {
        // All samples of this track are zero, so only the second one can make the condition true.
        AddTrack(document, Riff(FormatChunk().Ascii("data").Int({8820}).Raw(std::vector<uint8_t>(8820))));
        AddTrack(document, Tone(88'200));
    };
    ExpectPlaying(addTracks, [&] { return Heard() > 10'000; });
}

TEST_F(Audio, MuteSilencesEverything)
{
    // Written before the saver starts, so that the setting is there from its first sound.
    WriteMuteSound(true);
    const auto addAll = [](SceneDocument& document, LW_SlideContainer& slide) {
        AddWav(document, slide);
        AddMp3(document, slide);
        AddTrack(document, Tone(88'200));
    };
    ExpectPlaying(addAll,
                  [&] { return (Screenshot().At(300, 250) & kWhite) == kRed && (Sleep(2000), true); });
    // The size proves that the device was given data, so the zero below means silence and not a
    // missing capture.
    EXPECT_GT(ReadInput(capture).size(), 100'000u);
    EXPECT_EQ(Heard(), 0u);
}

} // namespace
