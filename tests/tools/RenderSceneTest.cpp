/*
 * Starts the built render_scene program as a separate process and judges it by its exit code, its
 * log and the PNG files it leaves in a scratch folder. Both tests go through the fixture's Run,
 * which replaces the captured output, so a check of the text must follow the run it belongs to.
 */
#include "tests/support/BuiltInScene.h"
#include "tests/support/Process.h"
#include "tests/support/Scratch.h"
#include "tools/support/Png.h"
#include "tools/support/Tool.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

class RenderScene : public testing::Test {
protected:
    std::optional<DWORD> Run(const qmi_string& options, const qmi_string& document, const qmi_string& times)
    {
        const qmi_string arguments =
            options + L" --out \"" + folder.path + L"\" \"" + document + L"\" " + times;
        const auto code =
            Process(LW_BUILD_DIR "/tools/render_scene.exe", arguments, folder / L"log").AwaitExit(240'000);
        const SharedBytes log = ReadInput(folder / L"log");
        output.assign(log.data(), log.data() + log.size());
        return code;
    }

    ScratchFolder folder;
    std::string output;
};

TEST_F(RenderScene, ShowsTheBuiltInScenesFirstPicturesAndItsGraph)
{
    // The times are out of order on purpose to the tool's eyes: it sorts them and plays forward
    // through 3, 12 and 28.
    ASSERT_EQ(Run(L"--size 320x240 --position fit", kBuiltInScene, L"28 3 12"), 0u) << output;
    for (const auto& [time, picture] : {std::pair{L"3", "dunes"}, {L"12", "forest"}, {L"28", "night"}}) {
        const Image frame = DecodePng(ReadInput(folder / L"frame-" + time + L".png"));
        EXPECT_EQ(PictureIn(frame), picture);
        EXPECT_EQ(frame.width, 320u);
        // A 1280 x 800 picture fitted into 320 x 240 covers 320 x 200, so row 10 lies in the black
        // bar above it.
        EXPECT_EQ(frame.Rgb(160, 10), 0u);
    }
    EXPECT_THAT(output, testing::AllOf(HasSubstr("slide 4 \"Night\""), HasSubstr("\"Lumaweave\""),
                                       HasSubstr("layer LW_2D_Light"), HasSubstr("sound LW_WAV_Constructor"),
                                       HasSubstr("music \"music.mp3\"")));
}

TEST_F(RenderScene, SaysWhatIsWrong)
{
    // A file of 100 bytes can still be opened, so the failure has to come from reading the
    // document.
    WriteOutput(folder / L"cut.lwd", ByteSpan(ReadInput(kBuiltInScene)).first(100));
    EXPECT_EQ(Run(L"", folder / L"cut.lwd", L"1"), 1u);
    EXPECT_THAT(output, HasSubstr("the document ends"));
    EXPECT_EQ(Run(L"", kBuiltInScene, L"soon"), 1u);
    EXPECT_THAT(output, HasSubstr("usage"));
}

} // namespace
