// The stand-in for the shared library lies beside this executable.
#include "core/resources/ResourceLibrary.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/Scratch.h"

namespace {

constexpr const wchar_t* kLibraryPath = LW_BUILD_DIR "/tests/library/quorvel.dll";

TEST(ResourceLibrary, IsFoundByNameFromAnyFolderAndNeverLoadedAsCode)
{
    const HMODULE module = LoadResourceLibrary(kSharedLibrary);
    ASSERT_NE(module, nullptr);
    // Another folder in the path makes no difference: the same name gives the same module.
    EXPECT_EQ(LoadResourceLibrary(L"D:\\Elsewhere\\quorvel.dll"), module);

    EXPECT_FALSE(FileLinkData(999, kSharedLibrary).LoadBytes());
    // GetModuleHandleW does not find a library that was loaded as a data file, so null shows that
    // it was not loaded as code.
    EXPECT_EQ(GetModuleHandleW(kSharedLibrary), nullptr);
}

TEST(ResourceLibrary, IsTriedAgainAfterAFailureButNeverThroughADevicePath)
{
    const ScratchFolder folder;
    const qmi_string path = folder / L"late.dll";
    // This failure must not be remembered, since the same path has to load once the file has been
    // copied there.
    EXPECT_EQ(LoadResourceLibrary(path), nullptr);
    ASSERT_TRUE(CopyFileW(kLibraryPath, path.c_str(), TRUE));
    // Refused although the file now exists; the plain path on the next line loads it.
    EXPECT_EQ(LoadResourceLibrary(L"\\\\?\\" + path), nullptr);
    EXPECT_NE(LoadResourceLibrary(path), nullptr);
}

using LibraryLinks = DeviceTest;

TEST_F(LibraryLinks, TheLibraryWinsOverStoredBytes)
{
    FileLinkData image(62, kSharedLibrary), effect(63, kSharedLibrary), missing(999, kSharedLibrary);
    // The stored picture is 8 px wide and the library's 64, so the width tells which was used.
    // Identifier 999 is not in the library and falls back to the stored bytes.
    image.bytes = missing.bytes = SolidPng(8, 8, kRed);
    effect.bytes = ReadInput(kBlurEffect);

    EXPECT_EQ(resources.GetTexture(resources.AddImageData(image)).width, 64u);
    EXPECT_EQ(resources.GetTexture(resources.AddImageData(missing)).width, 8u);

    const LW_HLSLEffectFile link(resources.AddLinkData(effect).value);
    const ComRef<ID3DXEffect> loaded = resources.GetEffect(link);
    ASSERT_TRUE(loaded);
    // The stored bytes are the blur effect; this technique shows that the library's effect was
    // loaded instead.
    EXPECT_NE(loaded->GetTechniqueByName("Scalars"), nullptr);
    // A second request must return the same effect object, not another copy.
    EXPECT_EQ(resources.GetEffect(link).Get(), loaded.Get());
}

TEST_F(LibraryLinks, ServeFrameListsFramesMeshesAndRawBytes)
{
    const TextureFrameSet& list = resources.GetResourceFrameSet({70, kSharedLibrary});
    EXPECT_EQ(list.frames.size(), 2u);
    EXPECT_EQ(list.width, 64u);
    EXPECT_THAT(list.durations, testing::ElementsAre(0.5f, 0.25f));

    // This is 62 with a bit set above the low 16, and the picture must still be 64 px wide, as for
    // 62 alone.
    EXPECT_EQ(resources.GetAnimatedImage({0x10000 + 62, kSharedLibrary}, D3DX_DEFAULT).imageWidth, 64u);
    EXPECT_EQ(resources.GetMesh({80, kSharedLibrary}, 32).vertexCount, 3u);
    EXPECT_EQ(resources.textureMaker.MakeMesh({80, kSharedLibrary}, 32).vertexCount, 3u);
    // Entry 63 comes back with the size of the probe effect's file, that is, as unprocessed bytes.
    EXPECT_EQ(resources.GetLinkData({63, kSharedLibrary})->bytes.size(), ReadInput(kProbeEffect).size());
}

} // namespace
