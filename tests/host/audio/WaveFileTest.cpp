/*
 * Parses WAV files built in memory and checks the duration, the samples and the refusal of damaged
 * input. Most damaged files are passed through GuardedBytes, and a valid file is also cut at
 * nearly every length.
 */
#include "host/audio/WaveFile.h"
#include "tests/support/Sounds.h"

namespace {

TEST(WaveFile, DurationComesFromTheHeader)
{
    // A hundredth of a second takes 882 bytes, so 442 bytes are just over half of one and count as
    // 1.
    EXPECT_EQ(ParseWave(Tone(441'000))->Duration(), 500u);
    EXPECT_EQ(ParseWave(Tone(442))->Duration(), 1u);
}

TEST(WaveFile, TakesWhatItsChunksReallyHold)
{
    // An odd chunk with its padding, a format that promises more than it has, and data that was cut short.
    Bytes chunks = Bytes().Ascii("LIST").Int({3}).Hex("010203 00");
    chunks.Ascii("fmt ").Int({18}).Int({1, 1}, 2).Int({8000, 16000}).Int({2, 16, 500}, 2);
    // The data chunk claims 0xFFFFFFFF bytes but holds four, and those four are taken. The
    // format's claim of 500 extra bytes becomes 0.
    const GuardedBytes file(Riff(chunks.Ascii("data").Int({0xFFFFFFFF}).Hex("0A0B0C0D")));

    const std::optional<WaveFile> wave = ParseWave(file);
    ASSERT_TRUE(wave);
    EXPECT_EQ(Bytes().Raw(wave->samples), Bytes().Hex("0A0B0C0D"));
    EXPECT_EQ(wave->format.Format.cbSize, 0);
    EXPECT_EQ(ParseWave(Tone(8))->format.Format.cbSize, 0) << "a format of 16 bytes has no such field";
}

TEST(WaveFile, RefusesWhatCannotBePlayed)
{
    const Bytes data = Bytes().Ascii("data").Int({4, 0});
    // The last case has a chunk size of 0xFFFFFFF8, which wraps to 0 in 32 bits once the 8 header
    // bytes are added.
    const Bytes cases[] = {Bytes().Ascii("not a wave file at all"),
                           Riff(data),
                           Riff(FormatChunk()),
                           Riff(FormatChunk().Ascii("data").Int({0})),
                           Riff(FormatChunk(0).Raw(data)),
                           Riff(Bytes().Ascii("fmt ").Int({4, 0x10001}).Raw(data)),
                           Riff(Bytes().Ascii("JUNK").Int({0xFFFFFFF8}).Raw(FormatChunk()).Raw(data))};
    for (int i = 0; const Bytes& file : cases)
        EXPECT_FALSE(ParseWave(GuardedBytes(file))) << "case " << i++;

    const Bytes whole = Tone(2);
    // Stops two bytes short of the whole, before the first byte of sound.
    for (size_t size = 0; size < whole.size() - 1; ++size)
        EXPECT_FALSE(ParseWave(GuardedBytes(ByteSpan(whole).first(size)))) << size;
}

} // namespace
