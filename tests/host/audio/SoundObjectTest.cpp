/*
 * Converts sound records between versions and runs WAV and MP3 sounds through the states of their
 * timing. The record tests load composed bytes and compare what is saved again. The SoundObject
 * fixture gives a document a timeline whose state the test sets, creates the render object from it
 * and steps that by hand. Where a WAV is meant to be heard, DirectSound is started before the
 * object is created.
 */
#include "core/resources/DocResManager.h"
#include "core/timing/RandomTimeLine.h"
#include "host/audio/Mp3Sound.h"
#include "host/audio/WavSound.h"
#include "tests/support/Matchers.h"
#include "tests/support/Scratch.h"
#include "tests/support/Sounds.h"
#include "tools/support/Tool.h"

namespace {

using enum TimingState;

// The number of fields depends on the version: two in version 3, five in versions 1 and 2.
Bytes WavRecord(int version, std::initializer_list<int64_t> fields)
{
    return Bytes()
        .Head("LW_WAV_Constructor", 1)
        .Link("a.wav", 9)
        .Head("LW_Sound_Ctrl", version)
        .Int(fields)
        .DefaultObjectBase();
}

TEST(SoundRecord, NewestVersion)
{
    const auto wav = Loaded<LW_WAV_Constructor>(WavRecord(3, {80, 20}));
    EXPECT_EQ(std::pair(wav->volume.value, wav->balance.value), std::pair(80u, 20u));
    EXPECT_EQ(Saved(*wav->Clone()), WavRecord(3, {80, 20}));

    Bytes mp3 = Bytes().Head("LW_MP3_Constructor", 1).Blob(Bytes().Hex("0102"), "a.mp3");
    mp3.Head("LW_Sound_Ctrl", 3).Int({80, 20}).DefaultObjectBase();
    EXPECT_EQ(Saved(*Loaded<LW_MP3_Constructor>(mp3)->Clone()), mp3);
}

TEST(SoundRecord, OlderVersionsCarryATimingOfTheirOwn)
{
    // The last three fields are dropped on saving, which leaves a version 3 record.
    EXPECT_EQ(Saved(*Loaded<LW_WAV_Constructor>(WavRecord(1, {80, 20, 0, 3, 7}))), WavRecord(3, {80, 20}));

    const auto sound = Loaded<LW_WAV_Constructor>(WavRecord(2, {80, 20, 1, 3, 7}));
    EXPECT_EQ(sound->timing.value, QMI_SmartTiming::Random);
    // The stored 3 and 7 become a range of 300 to 700, a hundredfold.
    const UIntRangeParam& hidden = dynamic_cast<QMI_RandomTimeLine&>(sound->timing.Current()).hiddenRange;
    EXPECT_EQ(std::pair(hidden.minimum.value, hidden.maximum.value), std::pair(300u, 700u));
}

class SoundObject : public testing::Test {
protected:
    struct Switch : QMI_Timing {
        void Set(TimingState newState) { state = newState; }
    };

    SoundObject() { TlsDocResManager.Set(&resources); }
    ~SoundObject() override
    {
        // The object goes first, while the DirectSound device it may be using still exists.
        object.reset();
        ReleaseDirectSound();
    }

    // Returns the sound held by the render object, so the tests look at the one that is stepped.
    // The next call replaces the object and ends the life of that reference.
    template <class Sound>
    Sound& Instantiate(Sound& document)
    {
        document.timing.SetTimeline(std::make_unique<Switch>());
        object = document.CreateRenderObject();
        return static_cast<Sound&>(object->Document());
    }

    void Step(TimingState state)
    {
        // The cast holds only while the timeline set by Instantiate is the current one.
        static_cast<Switch&>(object->Timing().Current()).Set(state);
        object->StepTime(0);
    }

    ScratchRegistry registry;
    LW_DocResManager resources;
    std::unique_ptr<LW_ABObj> object;
};

TEST_F(SoundObject, AWavLoopsWhileShownAndStopsWithItsSlide)
{
    ASSERT_TRUE(StartDirectSound(GetDesktopWindow()));
    LW_WAV_Constructor document;
    // At 88,200 bytes a second, 441,000 bytes last 5 s, which is a duration of 500 and a default
    // shown time of 5.
    document.link = resources.AddLinkData(FileLinkData(L"a.wav", SharedBytes(Tone(441'000))));
    LW_WAV_Constructor& sound = Instantiate(document);
    EXPECT_EQ(sound.duration, 500u);
    EXPECT_FLOAT_EQ(sound.timing.defaultShown, 5);

    // The loop starts with Shown, not with FadingIn, and lasts through FadingOut until Hidden.
    const std::pair<TimingState, bool> steps[] = {
        {FadingIn, false}, {Shown, true}, {FadingOut, true}, {Hidden, false}, {Shown, true}};
    for (const auto& [state, loops] : steps) {
        Step(state);
        EXPECT_EQ((sound.Status() & DSBSTATUS_LOOPING) != 0, loops);
    }
    object->SetActive(false);
    Step(Shown);
    EXPECT_FALSE(sound.Status() & DSBSTATUS_PLAYING);

    object->SetActive(true);
    // Set directly, because Step still needs its own timeline in place. In this mode Hidden does
    // not cut the sound off, and it does not loop.
    sound.timing.value = QMI_SmartTiming::Manual;
    Step(Shown);
    Step(Hidden);
    EXPECT_EQ(sound.Status() & (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING), DWORD{DSBSTATUS_PLAYING})
        << "once, to its end";
}

TEST_F(SoundObject, AnMp3PlaysWhileShownAndStartsOverAtItsEnd)
{
    // The first 1.5 s of the built-in music, which has 8,000 bytes a second.
    LW_MP3_Constructor document;
    document.file.fileName = L"C:\\Gone\\a.mp3";
    document.file.SetBytes(ByteSpan(ReadInput(LW_BUILD_DIR "/res/music.mp3")).first(12'000));
    const LW_MP3_Constructor& sound = Instantiate(document);
    // 12,000 bytes at 8,000 a second are 1.5 s, which count as one whole second, or 100.
    EXPECT_EQ(sound.duration, 100u);

    const std::pair<TimingState, bool> steps[] = {
        {FadingIn, false}, {Shown, true}, {Hidden, false}, {Shown, true}};
    for (const auto& [state, plays] : steps) {
        Step(state);
        EXPECT_EQ(sound.IsPlaying(), plays);
    }
    // Steps in FadingOut do not restart a sound that has ended; the next step in Shown does.
    EXPECT_TRUE(Eventually([&] { return Step(FadingOut), !sound.IsPlaying(); }));
    Step(Shown);
    EXPECT_TRUE(sound.IsPlaying());
}

TEST_F(SoundObject, WithoutDataOrDeviceItIsSilent)
{
    LW_WAV_Constructor wav;
    EXPECT_EQ(Instantiate(wav).duration, 0u);
    Step(Shown);
    // There is data now, but this test has not started DirectSound, so the status stays 0.
    wav.link = resources.AddLinkData(FileLinkData(L"a.wav", SharedBytes(Tone(882))));
    const LW_WAV_Constructor& withoutDevice = Instantiate(wav);
    Step(Shown);
    EXPECT_EQ(withoutDevice.Status(), 0u);

    LW_MP3_Constructor mp3;
    // A path alone, without stored bytes, gives nothing to play.
    mp3.file.fileName = L"\\\\host\\share\\a.mp3";
    const LW_MP3_Constructor& withoutData = Instantiate(mp3);
    Step(Shown);
    EXPECT_FALSE(withoutData.IsPlaying());
}

} // namespace
