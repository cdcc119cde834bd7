/*
 * Checks that an audio file plays from its own path when that file exists, and otherwise from a
 * copy of the embedded bytes, which the object gives up either way.
 */
#include "core/scene/AudioFile.h"
#include "tests/support/Bytes.h"
#include "tests/support/Scratch.h"

namespace {

TEST(AudioFile, PrefersItsOriginalFileAndElseWritesACopy)
{
    const ScratchFolder folder;
    const Bytes embedded = Bytes().Hex("010203");
    WriteWholeFile(folder / L"here.mp3", Bytes().Hex("FF"));
    const auto extract = [](const qmi_string& path, ByteSpan bytes) {
        LW_AudioFile file;
        file.data = {path, SharedBytes(bytes)};
        const bool playable = file.ExtractToTempFile();
        EXPECT_TRUE(file.data.bytes.empty());
        return playable ? file.data.fileName : qmi_string();
    };

    EXPECT_EQ(extract(folder / L"here.mp3", embedded), folder / L"here.mp3");
    EXPECT_EQ(Bytes().Raw(ReadDocumentFile(extract(folder / L"gone.mp3", embedded))), embedded);
    // A folder is no file to play, so the copy is used.
    EXPECT_EQ(Bytes().Raw(ReadDocumentFile(extract(folder.path, embedded))), embedded);
    EXPECT_EQ(extract(folder / L"gone.mp3", {}), L"");
    // The file exists, but its path in this form is not accepted.
    EXPECT_EQ(extract(L"\\\\?\\" + folder / L"here.mp3", {}), L"");
}

} // namespace
