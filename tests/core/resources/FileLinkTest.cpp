/*
 * Checks how file links are ordered, split, stamped, copied and saved, and when FileData gives up
 * its bytes. A link's value is a path with a signed 64-bit stamp, and the stamp's source depends
 * on how the link was made. The copy tests change or destroy one object and then look at the
 * other.
 */
#include "core/resources/FileLink.h"
#include "tests/support/Bytes.h"
#include "tests/support/Recorder.h"
#include "tests/support/Scratch.h"

#include <ctime>

namespace {

TEST(FileLink, OrdersByPathThenBySignedStamp)
{
    const FileLinkKey ascending[] = {{L"B", 9}, {L"ab", -1}, {L"ab", 5}, {L"abc", 0}, {L"\u8000", 0}};
    // With greater_equal even equal neighbours count as a fault, so the order must be strict.
    EXPECT_EQ(std::ranges::adjacent_find(ascending, std::greater_equal()), std::end(ascending));
}

TEST(FileLink, SplitsItsPath)
{
    const struct {
        // The extension is lower-cased and starts at the last dot, even one in a folder name. The
        // name keeps its case and needs a backslash before it.
        const wchar_t *path, *extension, *name;
    } cases[] = {{L"C:\\Pics\\Sky.GIF", L".gif", L"Sky.GIF"},
                 {L"quorvel.dll", L".dll", L""},
                 {L"C:\\My.Folder\\picture", L".folder\\picture", L"picture"},
                 {L"plain", L"", L""}};
    for (const auto& c : cases) {
        const LW_FileLink3 link(0, c.path);
        EXPECT_EQ(link.GetExtension(), c.extension);
        EXPECT_EQ(link.GetFileName(), c.name);
    }
}

TEST(FileLink, StampsComeFromTheIdASerialOrTheFile)
{
    EXPECT_EQ(LW_FileLink3(-1, L"a.dll").value.stamp, -1);
    // Through FileLinkData the id is widened as unsigned, so -1 becomes 4294967295; the direct
    // constructor above keeps -1.
    EXPECT_EQ(LW_FileLink3(FileLinkData(-1, L"a.dll")).value, (FileLinkKey{L"a.dll", 0xFFFFFFFF}));
    const int64_t serial = LW_FileLink3(FileLinkData(L"a.png")).value.stamp;
    // Without an id each link takes the next serial, so equal paths still give different links.
    EXPECT_EQ(LW_FileLink3(FileLinkData(L"a.png")).value, (FileLinkKey{L"a.png", serial + 1}));

    const ScratchFolder folder;
    EXPECT_EQ(LW_FileLink3(folder / L"file").value.stamp, 0);
    WriteWholeFile(folder / L"file", {});
    EXPECT_NEAR(LW_FileLink3(folder / L"file").value.stamp, _time64(nullptr), 60);
}

TEST(FileLink, ImageListRecordAndCopies)
{
    const Bytes bytes = Bytes().Int({2}).Link("a.png", -2).Link("quorvel.dll", 62);
    auto read = std::make_unique<std::vector<LW_ImageFileLink>>();
    ReadAll(bytes, [&](IOF_Archive& archive) { archive.ReadImageLinkVector(*read); });
    std::vector<LW_ImageFileLink> links = *read;
    // Destroys the source before its copies are used, so they must not refer back to it.
    read.reset();
    EXPECT_EQ(Written([&](IOF_Archive& archive) { archive.WriteImageLinkVector(links); }), bytes);

    links[1].undo.PushHistory();
    links[1].SetValue({L"b.png", 1});
    links[1].undo.Undo();
    EXPECT_TRUE(links[1] == LW_ImageFileLink(L"quorvel.dll"));

    LW_NamedFileLink named;
    const Recorder control(named);
    named.SetValue({L"another name", {}, 5});
    named.SetValue({L"", links, 0});
    // Two sets, one call: the first changes only the name and the number, the second brings in
    // links.
    EXPECT_EQ(control.calls, 1);
}

TEST(FileData, AnotherNameDropsTheBytesOfThatCopyOnly)
{
    const FileData original{L"a.mp3", SharedBytes(Bytes().Hex("01"))};
    FileData copy = original;
    copy.SetName(L"a.mp3");
    EXPECT_EQ(copy.bytes.size(), 1u);
    // A change of case alone counts as another name and drops the bytes.
    copy.SetName(L"A.mp3");
    EXPECT_TRUE(copy.bytes.empty());
    EXPECT_EQ(original.bytes.size(), 1u);
}

} // namespace
