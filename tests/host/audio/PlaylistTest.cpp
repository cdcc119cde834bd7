/*
 * Checks the order in which music is played, the conversion of volume and balance to audio levels,
 * and playback of real files. The Music fixture is itself the output that a Playlist drives: it
 * logs paths and rewinds in one string while completions are fed in by hand. The graph test polls
 * for real completion events instead.
 */
#include "host/audio/Levels.h"
#include "host/audio/MusicGraph.h"
#include "tests/support/Matchers.h"
#include "tests/support/Scratch.h"
#include "tests/support/Sounds.h"

#include <evcode.h>

namespace {

class Music : public testing::Test, public MusicOutput {
protected:
    void PlayMusicFile(const qmi_string& path, const SoundSettings& sound) override
    {
        played += path;
        lastVolume = sound.volume;
    }
    void RewindMusic() override { played += L'<'; }

    // Makes a one-letter path of each character, so the result spells the order of play, with '<'
    // for a rewind.
    qmi_string Play(const qmi_string& files, int completions)
    {
        played.clear();
        Playlist playlist(*this);
        for (wchar_t file : files)
            playlist.Add({file});
        playlist.Start();
        // Stored after the first file has started, so only later plays can report 30.
        WriteSoundVolume(30);
        while (completions-- > 0) {
            // An abort must not move the list on: four rounds over "123" add four plays, giving
            // 12312.
            playlist.OnMusicEvent(EC_ERRORABORT);
            playlist.OnMusicEvent(EC_COMPLETE);
        }
        return played;
    }

    ScratchRegistry registry;
    qmi_string played;
    unsigned lastVolume = 0;
};

TEST_F(Music, GoesRoundOrRewindsAndPicksUpANewVolume)
{
    EXPECT_EQ(Play(L"123", 4), L"12312");
    EXPECT_EQ(lastVolume, 30u);
    EXPECT_EQ(Play(L"1", 2), L"1<<");
    EXPECT_EQ(Play(qmi_string(), 2), L"");
}

TEST(Levels, AreSignedAndClamped)
{
    // At 50 the graph volume is (50 - 100) x 40 = -2000; at 100 the graph pan is (100 - 50) x 80 =
    // 4000. UINT_MAX counts as 100.
    const struct {
        unsigned setting;
        long graphVolume, graphPan, bufferVolume, bufferPan;
    } cases[] = {{100, 0, 4000, 0, 5000},
                 {50, -2000, 0, -2500, 0},
                 {0, -4000, -4000, -5000, -5000},
                 {UINT_MAX, 0, 4000, 0, 5000}};
    for (const auto& c : cases) {
        EXPECT_EQ(std::pair(Attenuation(c.setting, kGraphLevelStep), Pan(c.setting, kGraphLevelStep)),
                  std::pair(c.graphVolume, c.graphPan));
        EXPECT_EQ(std::pair(Attenuation(c.setting, kBufferLevelStep), Pan(c.setting, kBufferLevelStep)),
                  std::pair(c.bufferVolume, c.bufferPan));
    }
}

bool IsInUse(const qmi_string& path)
{
    // Share mode 0 makes the open fail while another handle to the file is open.
    const HANDLE alone = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    return alone == INVALID_HANDLE_VALUE || !CloseHandle(alone);
}

TEST(MusicGraph, ReportsEachCompletionAndLetsGoOfTheFileBefore)
{
    const ScratchFolder folder;
    WriteWholeFile(folder / L"a.wav", Tone(17'640));
    WriteWholeFile(folder / L"b.wav", Tone(17'640));
    WriteWholeFile(folder / L"bad.mp3", Bytes().Ascii("no music"));
    MusicGraph graph;
    graph.PlayMusicFile(folder / L"a.wav", {});
    ASSERT_TRUE(graph.OpenMusicGraph(nullptr));
    const auto completes = [&] { return Eventually([&] { return graph.FetchMusicEvent() == EC_COMPLETE; }); };

    // A file that cannot be played must not keep the next one from completing.
    graph.PlayMusicFile(folder / L"bad.mp3", {});
    graph.PlayMusicFile(folder / L"a.wav", {});
    EXPECT_TRUE(completes());
    graph.RewindMusic();
    EXPECT_TRUE(completes());
    // Completion alone does not release the file; playing the next one does.
    EXPECT_TRUE(IsInUse(folder / L"a.wav"));

    graph.PlayMusicFile(folder / L"b.wav", {});
    EXPECT_TRUE(completes());
    EXPECT_FALSE(IsInUse(folder / L"a.wav"));
}

} // namespace
