/*
 * Feeds hand-built archive bytes and small generated images to LW_DocResManager and checks what it
 * serves, refuses and saves again. Parts builds the archive and Read hands it over under a chosen
 * version; the tests then ask for frame sets, mask targets, animated images, effects and meshes by
 * link or guid. In the tests that read Parts, red is 100 by 50 and blue 20 by 10, so a colour or
 * width tells which record answered. Several tests depend on the order of their calls, since they
 * check whether an earlier answer is kept.
 */
#include "core/resources/TextureLoader.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/Scenes.h"
#include "tests/support/Scratch.h"

namespace {

using testing::ElementsAre;

// The text form of IID_IUnknown, which is why records written with this string are found under
// that guid in the tests.
constexpr const char* kMaskGuid = "{00000000-0000-0000-C000-000000000046}";

class DocResManager : public DeviceTest {
protected:
    /// The first parts of a record that has something in each; the newest version has five.
    static Bytes Parts(int count)
    {
        // The sizes differ on purpose: neither is a power of two, so texture size and image size
        // can be told apart, and the widths identify the image.
        const SharedBytes red = SolidPng(100, 50, kRed), blue = SolidPng(20, 10, kBlue);
        Bytes bytes;
        bytes.Int({2}).Link("film.gif", 1).Int({2}).FileRecord(red, "0.png").FileRecord(blue, "1.png");
        bytes.Link("still.png", 2).Int({1}).FileRecord(red, "still.png");
        // The second part repeats the links of the first with one duration per frame. The
        // single-frame still.png gets one too, 9, which must not show up in its frame set.
        bytes.Int({2})
            .Link("film.gif", 1)
            .Int({2})
            .Float({0.5f, 0.25f})
            .Link("still.png", 2)
            .Int({1})
            .Float({9});
        if (count >= 3) {
            bytes.Int({2}).Link("sound.wav", 3).Int({1}).FileRecord(Bytes().Hex("0102"), "sound.wav");
            // Uses the same link as the still.png image above, so that a lookup has two candidates
            // and must prefer the image's record.
            bytes.Link("still.png", 2).Int({1}).FileRecord(Bytes().Hex("03"), "shadowed");
        }
        // Both records share one guid and differ in name, flag and picture. Their order matters:
        // the mask test expects the red one, because it comes first.
        if (count >= 4)
            bytes.Int({2})
                .Text(kMaskGuid)
                .Text("a")
                .Hex("01")
                .Blob(red, "")
                .Text(kMaskGuid)
                .Text("b")
                .Hex("00")
                .Blob(blue, "");
        // The third number is the byte count of the frame that follows, so it has to match what
        // Raw appends.
        if (count >= 5)
            bytes.Int({1}).Link("frames.png", 4).Int({1, 1, std::ssize(red)}).Raw(red).Float({0.75f});
        return bytes;
    }

    // The version alone decides how many parts are read, so callers must pair them: version 4 goes
    // with Parts(5).
    static void Read(LW_DocResManager& manager, int version, const Bytes& parts)
    {
        ReadAll(parts, [&](IOF_Archive& archive) { manager.Read(archive, version); });
    }
};

TEST_F(DocResManager, EachVersionReadsItsParts)
{
    // Pairs a version with its number of parts. Version 1 already has two, each version up to 4
    // adds one, and the higher number 9 is read like 4.
    for (const auto& [version, parts] : {std::pair{1, 2}, {2, 3}, {3, 4}, {4, 5}, {9, 5}}) {
        SCOPED_TRACE(version);
        LW_DocResManager manager;
        Read(manager, version, Parts(parts));
        EXPECT_EQ(manager.GetTexture({2, L"still.png"}).frames.size(), 1u);
        EXPECT_EQ(manager.GetLinkData({3, L"sound.wav"}) != nullptr, parts >= 3);
        EXPECT_EQ(static_cast<bool>(manager.GetGuidTexture({IID_IUnknown, L""})), parts >= 4);
        EXPECT_EQ(manager.GetAnimatedImage({4, L"frames.png"}, D3DX_DEFAULT).CurrentFrame() != nullptr,
                  parts >= 5);
    }
}

TEST_F(DocResManager, StoredImagesBecomeFrameSets)
{
    Read(resources, 4, Parts(5));
    // Asks in another order than the archive's, so the sets must follow the request and not the
    // storage.
    const std::vector<TextureFrameSet> sets =
        resources.GetTextures({{2, L"still.png"}, {1, L"film.gif"}, {7, L"still.png"}});

    // The aspect is height over width: 50 / 100 = 0.5.
    EXPECT_EQ(std::tuple(sets[0].width, sets[0].height, sets[0].aspect), std::tuple(100u, 50u, 0.5f));
    // The last texel of a 128 by 64 texture, the next powers of two above 100 by 50. Red there
    // means the image was stretched over the whole texture.
    EXPECT_THAT(Pixels(sets[0].frames[0]).At(127, 63), IsColour(kRed));
    EXPECT_TRUE(sets[0].durations.empty());
    // The frames are 100 and 20 wide, so the set takes its size from the last one.
    EXPECT_EQ(sets[1].width, 20u);
    EXPECT_THAT(sets[1].durations, ElementsAre(0.5f, 0.25f));
    // The path is stored, but with stamp 2 and not 7. Both must match, and a miss still takes its
    // place in the result as a set without frames.
    EXPECT_TRUE(sets[2].frames.empty());
    EXPECT_EQ(resources.GetLinkData({2, L"still.png"})->fileName, L"still.png") << "an image's records win";
}

TEST_F(DocResManager, OneGuidHasOneMaskPairThatStartsAsItsFirstImage)
{
    Read(resources, 4, Parts(5));
    // No record has this name; the guid alone finds the pair.
    RenderTargetPair& pair = resources.GetMaskTarget({IID_IUnknown, L"one name"});
    EXPECT_EQ(&resources.GetMaskTarget({IID_IUnknown, L"another", false}), &pair);
    // A reset loses what was drawn into render targets, so the pair has to be filled again from
    // the first record. Blue here would mean the second was used.
    resources.OnLostDevice();
    resources.OnResetDevice();
    EXPECT_THAT(Pixels(pair.Current()).At(500, 500), IsColour(kRed));
}

TEST_F(DocResManager, AnimatedImagesFillTheirTextureOrItsCorner)
{
    Read(resources, 4, Parts(5));
    // Without a filter the image keeps its size and fills only a corner, and the scales say how
    // much of the texture it covers: 100 / 128 = 0.78125 and 50 / 64 = 0.78125.
    const FrameAnimation& stored = resources.GetAnimatedImage({4, L"frames.png"}, D3DX_FILTER_NONE);
    EXPECT_EQ(std::tuple(stored.textureWidth, stored.uScale, stored.vScale),
              std::tuple(128u, 0.78125f, 0.78125f));
    EXPECT_THAT(stored.durations, ElementsAre(0.75f));

    const ScratchFolder folder;
    // Both files hold the same PNG bytes, so only the extension can make their results differ.
    for (const wchar_t* name : {L"a.png", L"a.gif"})
        WriteWholeFile(folder / name, SolidPng(100, 50, kRed));
    // The default filter stretches the image over the texture, hence a scale of 1, while
    // imageWidth still reports the 100 pixels of the source.
    const FrameAnimation& fromDisk = resources.GetAnimatedImage({0, folder / L"a.png"}, D3DX_DEFAULT);
    EXPECT_EQ(std::tuple(fromDisk.imageWidth, fromDisk.uScale), std::tuple(100u, 1.0f));
    EXPECT_FALSE(resources.GetAnimatedImage({0, folder / L"a.gif"}, D3DX_DEFAULT).CurrentFrame());
    // The file exists and has just been loaded by its plain path; the prefix alone makes this
    // fail.
    EXPECT_FALSE(
        resources.GetAnimatedImage({0, L"\\\\?\\" + folder / L"a.png"}, D3DX_DEFAULT).CurrentFrame());
}

TEST_F(DocResManager, PlainStoredImagesPlayAsAnimatedImages)
{
    // Stored as a plain image, not as an animated one, so GetAnimatedImage must also look among
    // those records.
    const LW_ImageFileLink still =
        resources.AddImageData(FileLinkData(L"still.png", SolidPng(100, 50, kRed)));
    const FrameAnimation& played = resources.GetAnimatedImage(still, D3DX_FILTER_NONE);
    ASSERT_TRUE(played.CurrentFrame());
    EXPECT_EQ(std::tuple(played.imageWidth, played.uScale, played.vScale),
              std::tuple(100u, 0.78125f, 0.78125f));
}

TEST_F(DocResManager, WithoutTheLibraryLinksFallBack)
{
    const TextureFrameSet& placeholder = resources.GetTexture({62, kSharedLibrary});
    EXPECT_EQ(std::tuple(placeholder.frames.size(), placeholder.width, placeholder.height),
              std::tuple(1u, 800u, 600u));
    // The placeholder counts one frame, but that frame is null: callers must test the pointer and
    // not the count.
    EXPECT_EQ(placeholder.CurrentFrame(), nullptr);

    FileLinkData stored(63, kSharedLibrary);
    stored.bytes = SolidPng(8, 4, kRed);
    // Bytes stored in the document win over the library the link names, so this works although the
    // library is absent.
    EXPECT_EQ(resources.GetTexture(resources.AddImageData(stored)).width, 8u);

    // The rest finds this program's own images.
    EXPECT_EQ(resources.GetTexture({kSplashImageId, L""}).width, 512u);
    // The same link gives bytes here but no frames from GetResourceFrameSet in the next check: the
    // fallback to the program's own images does not reach every lookup.
    EXPECT_FALSE(resources.GetLinkData({kSplashImageId, kSharedLibrary})->bytes.empty());
    EXPECT_TRUE(resources.GetResourceFrameSet({kSplashImageId, kSharedLibrary}).frames.empty());
    EXPECT_GT(resources.textureMaker.GetDefaultTexture()->GetLevelCount(), 1u);
    EXPECT_FALSE(resources.GetEffect({63, kSharedLibrary}));
}

TEST_F(DocResManager, AnEffectThatFailsItsCheckIsNotMade)
{
    const SharedBytes intact = ReadInput(kProbeEffect);
    std::vector<uint8_t> damaged(intact.data(), intact.data() + intact.size());
    // The first parameter's type, far past the end: D3DX would read there.
    uint32_t structure;
    // The word at byte 4 is the structure's offset, counted from byte 8. Four words, 16 bytes,
    // precede the first parameter, whose first word is the type offset overwritten below.
    std::memcpy(&structure, damaged.data() + 4, sizeof structure);
    const uint32_t farAway = 0x7FFFFFFF;
    std::memcpy(damaged.data() + 8 + structure + 16, &farAway, sizeof farAway);

    const LW_HLSLEffectFile link(
        resources.AddLinkData(FileLinkData(L"damaged.fxo", SharedBytes(damaged))).value);
    EXPECT_FALSE(resources.GetEffect(link));
    // A second request must not hand out something left behind by the failed first one.
    EXPECT_FALSE(resources.GetEffect(link)) << "asked again";
    // The undamaged bytes take the same route, which shows that the damage caused the refusals
    // above.
    EXPECT_TRUE(resources.GetEffect(
        LW_HLSLEffectFile(resources.AddLinkData(FileLinkData(L"probe.fxo", intact)).value)));
}

TEST_F(DocResManager, AFileIsReadOnlyForARecordWithoutBytesAndOnlyOnce)
{
    const ScratchFolder folder;
    const qmi_string path = folder / L"a.png";
    TextureMaker& maker = resources.textureMaker;
    // No file exists yet, and an aspect of 1 stands in. This miss must not be remembered, or the
    // load after the file is written would fail.
    EXPECT_EQ(maker.MakeTexture(FileLinkData(path)).aspect, 1);

    WriteWholeFile(path, SolidPng(8, 8, kRed));
    // The record brings its own 2-pixel image, so the 8-pixel file of the same path is ignored.
    EXPECT_EQ(maker.MakeTexture(FileLinkData(path, SolidPng(2, 2, kRed))).width, 2u);
    EXPECT_FALSE(maker.MakeTexture(FileLinkData(L"\\\\?\\" + path)).texture);
    EXPECT_EQ(maker.MakeTexture(FileLinkData(path)).width, 8u);
    DeleteFileW(path.c_str());
    // The file is gone, so this width can only come from the texture kept by the call before the
    // deletion.
    EXPECT_EQ(maker.MakeTexture(FileLinkData(path)).width, 8u);
}

TEST_F(DocResManager, MeshesLoadOrStayEmpty)
{
    const auto add = [&](ByteSpan bytes) {
        return LW_MeshFile(resources.AddLinkData(FileLinkData(L"mesh.x", SharedBytes(bytes))).value);
    };
    const LW_MeshFile triangle = add(ReadInput(kTriangleMesh));
    // Asked before the valid stride on purpose: the empty result for 64 must not be served when
    // the same link is asked for with 32.
    EXPECT_EQ(resources.GetMesh(triangle, 64).vertexCount, 0u) << "a stride beyond the vertices";

    const MeshBuffers& mesh = resources.GetMesh(triangle, 32);
    ASSERT_EQ(std::pair(mesh.vertexCount, mesh.faceCount), std::pair(3u, 1u));
    EXPECT_THAT(mesh.bounds.centre, IsAt(2, 1));
    // The lock views the buffer as PNT vertices, so the stride requested above has to be the size
    // of that type, or vertices[1] would be misread.
    const BufferLock<IDirect3DVertexBuffer9, DX_V::PNT> vertices(mesh.vertexBuffer.Get(), 3);
    EXPECT_FLOAT_EQ(vertices[1].nz, 1);

    // An image instead of a mesh, no bytes at all, and a resource that is not a mesh: each gives
    // an empty result and no exception.
    for (const LW_MeshFile& bad :
         {add(SolidPng(1, 1, 0)), add({}), LW_MeshFile(kSplashImageId, kSharedLibrary)})
        EXPECT_FALSE(resources.GetMesh(bad, 32).vertexBuffer);
    EXPECT_EQ(resources.textureMaker.MakeMesh(FileLinkData(kTriangleMesh), 32).faceCount, 1u);
}

TEST_F(DocResManager, SavesWhatTheWritersOfLinksCollect)
{
    const SharedBytes png = SolidPng(1, 1, kRed);
    FileLinkData frame(1, L"lib.dll"), sound(2, L"lib.dll");
    frame.bytes = sound.bytes = png;
    const LW_ImageFileLink film = resources.AddAnimatedImageData({frame, frame}, {0.5f, 0.25f});
    const LW_FileLink3 soundLink = resources.AddLinkData(sound);
    resources.AddImageData(FileLinkData(L"unused.png", png));
    // Writing a link marks its data for saving, so this must run before Saved. The image never
    // written here, unused.png, is missing from the expected bytes, and the empty link adds no
    // record.
    Written([&](IOF_Archive& archive) {
        WriteImageFileLink(archive, film);
        WriteFileLink(archive, soundLink);
        WriteFileLink(archive, {});
    });

    const auto record = [&](int id) { return Bytes(Bytes().Int({id}).Text("lib.dll").Blob(png, "")); };
    Bytes expected = Bytes().Head("LW_DocResManager", 4);
    // The film is stored once under the link of its first frame, with both frames as records even
    // though they are equal.
    expected.Int({1}).Link("lib.dll", 1).Int({2}).Raw(record(1)).Raw(record(1));
    expected.Int({1}).Link("lib.dll", 1).Int({2}).Float({0.5f, 0.25f});
    expected.Int({1}).Link("lib.dll", 2).Int({1}).Raw(record(2));
    // The two zeros are the empty fourth and fifth parts.
    EXPECT_EQ(Saved(resources), expected.Int({0, 0}));
}

TEST_F(DocResManager, AFiledGuidTextureIsServedAndSavedAsPng)
{
    const TextureGuidKey key{IID_IUnknown, L"mask", true};
    resources.AddGuidTexture(key, SolidTexture(kRed));
    EXPECT_THAT(Pixels(resources.GetGuidTexture(key)).At(1, 1), IsColour(kRed));

    const std::vector<uint8_t> saved = Saved(resources);
    const Bytes head =
        Bytes().Head("LW_DocResManager", 4).Int({0, 0, 0, 1}).Text(kMaskGuid).Text("mask").Hex("01");
    // Guards the iterators below, which reach 8 bytes past the head.
    ASSERT_GT(saved.size(), head.size() + 8);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), saved.begin()));
    // Skips the four bytes between the head and the image data, then compares the start of the PNG
    // signature.
    EXPECT_EQ(std::vector(saved.begin() + head.size() + 4, saved.begin() + head.size() + 8),
              Bytes().Hex("89504E47"))
        << "PNG bytes";

    LW_DocResManager loaded;
    // ReadHead has to come first: it consumes the head and returns the version that Read needs.
    ReadAll(saved, [&](IOF_Archive& archive) { loaded.Read(archive, archive.ReadHead()); });
    EXPECT_THAT(Pixels(loaded.GetGuidTexture(key)).At(2, 2), IsColour(kRed));

    // Filing an empty texture removes the entry, so all five counts are saved as zero.
    resources.AddGuidTexture(key, {});
    EXPECT_FALSE(resources.GetGuidTexture(key));
    EXPECT_EQ(Saved(resources), Bytes().Head("LW_DocResManager", 4).Int({0, 0, 0, 0, 0}));
}

TEST_F(DocResManager, GuidImageBytesAreSavedAsTheyAreAndDrawn)
{
    const TextureGuidKey key{IID_IUnknown, L"text", false};
    const SharedBytes png = SolidPng(4, 4, kRed);
    // Unlike AddGuidTexture this takes encoded bytes. Drawing them must not replace them, since
    // the save below expects the identical PNG.
    resources.AddGuidImage(key, png);
    EXPECT_THAT(Pixels(resources.GetGuidTexture(key)).At(1, 1), IsColour(kRed));

    const std::vector<uint8_t> saved = Saved(resources);
    const Bytes record = Bytes()
                             .Head("LW_DocResManager", 4)
                             .Int({0, 0, 0, 1})
                             .Text(kMaskGuid)
                             .Text("text")
                             .Hex("00")
                             .Blob(png, "text")
                             .Int({0});
    EXPECT_EQ(saved, record);
}

TEST(DocResRecord, WritesGuidImagesAndFramesAsItReadsThem)
{
    Bytes bytes = Bytes().Int({0, 0, 0});
    // These two bytes are no image: the record passes them through without decoding, so no device
    // is needed.
    bytes.Int({1}).Text(kMaskGuid).Text("mask").Hex("01").Blob(Bytes().Hex("0A0B"), "m.png");
    bytes.Int({1}).Link("a.gif", 4).Int({1, 1, 3}).Hex("010203").Float({0.75f});
    DocResRecord record;
    ReadAll(bytes, [&](IOF_Archive& archive) { record.Read(archive, 4); });
    EXPECT_EQ(Written([&](IOF_Archive& archive) { record.Write(archive); }), bytes);
    // The frame claims 0x7FFFFFFF bytes with only one number behind it. The size must be checked
    // against what is left and end in a DocumentError.
    EXPECT_THROW(ReadAll(Bytes().Int({0, 0, 0, 0, 1}).Link("", 0).Int({1, 1, 0x7FFFFFFF, 0}),
                         [](IOF_Archive& archive) { DocResRecord().Read(archive, 4); }),
                 DocumentError);
}

} // namespace
