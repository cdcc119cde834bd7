/*
 * Checks which paths may be opened, how a path is cut down to a harmless file name, and how
 * TempFolder writes and cleans up under the folder that TMP names.
 */
#include "core/resources/FileNames.h"
#include "core/resources/TempFolder.h"
#include "tests/support/Bytes.h"
#include "tests/support/Scratch.h"

namespace {

TEST(FileNames, OnlyPlainLocalPathsMayBeOpened)
{
    // Near misses that must pass: console.png only begins like a device name, and com10 has one
    // digit too many.
    for (const wchar_t* path :
         {L"C:\\Music\\a.mp3", L"quorvel.dll", L"..\\a.png", L"/tmp/a", L"C:\\console.png", L"com10"})
        EXPECT_TRUE(IsLocalPath(path)) << path;
    // Covers network paths with either slash, device and stream names, and control characters.
    // Device names count in any case, after a drive colon, and with an extension or a space behind
    // them.
    for (const wchar_t* path :
         {L"", L"\\\\host\\share\\a", L"//host/a", L"\\/host\\a", L"\\\\.\\pipe\\a", L"\\??\\UNC\\host\\a",
          L"http://host/a.mp3", L"C:\\a.txt:stream", L"C:\\NUL", L"C:com1.png", L"a\\Con .txt", L"a\nb"})
        EXPECT_FALSE(IsLocalPath(path)) << path;
}

TEST(FileNames, AreReducedToOneSafeComponent)
{
    // Only the part after the last slash survives. There colons and tabs become underscores,
    // trailing dots and spaces go, device names get a prefix, and a long stem is cut to 60
    // characters with its extension kept.
    const std::pair<qmi_string, qmi_string> cases[] = {
        {L"C:\\Music\\a b.mp3", L"a b.mp3"},
        {L"x\\../../evil.exe", L"evil.exe"},
        {L"a.mp3", L"a.mp3"},
        {L"C:\\Music\\", L"_"},
        {L"C:\\Music\\..", L"_"},
        {L"C:a:b\t.wav. ", L"C_a_b_.wav"},
        {L"dir\\LPT1.mp3", L"_LPT1.mp3"},
        {qmi_string(300, L'x') + L".mp3", qmi_string(60, L'x') + L".mp3"}};
    for (const auto& [path, name] : cases)
        EXPECT_EQ(SafeFileName(path), name);
}

TEST(TempFolder, KeepsEqualNamesApartInsideItselfAndLeavesNothing)
{
    const ScratchFolder temp;
    const ScopedVariable variable(L"TMP", temp.path);
    {
        // TMP must be set before this line. The inner scope ends the folder's life, so that its
        // removal can be checked afterwards.
        TempFolder folder;
        const std::filesystem::path first = folder.Write(L"..\\..\\a.mp3", Bytes().Hex("01"));
        const std::filesystem::path second = folder.Write(L"C:\\a.mp3", Bytes().Hex("02"));
        EXPECT_EQ(first.parent_path().parent_path(), temp.path);
        EXPECT_EQ(second.extension(), L".mp3");
        // Read after the second write: both files reduce to a.mp3, and the first must still hold
        // its own byte.
        EXPECT_EQ(Bytes().Raw(ReadDocumentFile(first)), Bytes().Hex("01"));
    }
    EXPECT_TRUE(temp.IsEmpty());

    const ScopedVariable missing(L"TMP", temp / L"missing");
    // The folder TMP names was never made; the failure shows in the returned path, not as an
    // exception.
    EXPECT_EQ(TempFolder().Write(L"a.mp3", Bytes().Hex("01")), L"");
}

} // namespace
