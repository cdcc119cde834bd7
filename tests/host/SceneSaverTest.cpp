/*
 * Runs the saver's frames on a small real device and reads pixels back to see what was drawn. The
 * fixture saves a document to memory, starts a test window and overrides the saver's hooks, so
 * that a test chooses the time, the device status and the failures. The first frame shows the
 * splash, the second loads the document, and the scene appears from the third on, so tests that
 * need the scene render three frames first. Others run the full loop and end it by a key or a
 * destroy message.
 */
#include "tests/host/HostTest.h"
#include "tests/support/Scenes.h"
#include "tests/support/TestObject.h"
#include "tools/support/Image.h"
#include "tools/support/WritingArchive.h"

namespace {

/// Plays a wide green picture whose right half a test object covers in red, through the off-screen pass.
class Frames : public HostTest {
protected:
    // Virtual calls in this body reach the overrides below, and the members already have their
    // defaults. The document is saved here and read back when LoadDocument runs.
    Frames()
    {
        SceneDocument source = EmptyDocument();
        AddSlide(source, kGreen)
            .drawnDocs.push_back(
                std::make_unique<TestObject>(kRed, RectF{100, 0, 100, 100}, TestObject::Redraws));
        bytes = Saved(source);
        SetPicturePosition(PicturePosition::Fit);
        Start(RunMode::TestWindow);
    }

    // show points into the document that is handed to the saver, so it is valid only as long as
    // the saver keeps that document.
    SceneDocument LoadDocument() override
    {
        ++loads;
        SceneDocument document = LW_SlideShow_Light::LoadFromMemory(bytes);
        show = document.root.get();
        return document;
    }

    // Reports nextStatus once and then S_OK, so a loss or reset set by a test affects a single
    // query.
    HRESULT QueryDeviceStatus(IDirect3DDevice9&) override { return std::exchange(nextStatus, S_OK); }
    void StepFrame() override { applicationTime = time; }

    /// Other tests' windows on the display take the activation and move the pointer, either of which ends a
    /// full-screen saver: here only the test's key may.
    LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ACTIVATEAPP || message == WM_MOUSEMOVE)
            return DefWindowProcW(window, message, wParam, lParam);
        return HostTest::HandleWindowMessage(window, message, wParam, lParam);
    }

    HRESULT AttachDevice() override
    {
        if (attachThrows)
            throw std::bad_alloc();
        return HostTest::AttachDevice();
    }

    void DrawFrame() override
    {
        HostTest::DrawFrame();
        ++drawn;
        // This comes after the frame is drawn, so the reset is due at the next status query, and
        // there the new object's restore throws.
        if (drawn == resetAfter) {
            failingRestore.emplace();
            nextStatus = D3DERR_DEVICENOTRESET;
        }
        // The frame is still under way here, so the units must outlast the message.
        if (interruption) {
            HandleWindowMessage(nullptr, interruption, 0, 0);
            EXPECT_FALSE(units.empty()) << "the devices were released under the frame";
        }
    }

    void RenderFrames(int count)
    {
        while (count-- > 0)
            RenderAllUnits();
    }

    void ExpectScene()
    {
        // The points lie in the left half, in the right half and in the band above the fitted
        // picture.
        const Image frame = Image::FromTarget(*currentDevice);
        EXPECT_THAT((std::array{frame.At(30, 60), frame.At(90, 60), frame.At(60, 10)}),
                    testing::ElementsAre(IsColour(kGreen), IsColour(kRed), IsColour(kBlack)));
    }

    /// Full screen on a window of its own: the saver shows the code's error box until a key ends it.
    void ExpectErrorBoxUntilKey(HRESULT code)
    {
        mode = RunMode::FullScreen;
        Scan();
        // Scan has just rebuilt the monitors with empty rectangles, so this must follow it.
        monitors.front().rect = {0, 0, 400, 300};
        EXPECT_EQ(OpenSaverWindows(), S_OK);
        static Frames* self;
        self = this;
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) WINAPI {
            // Waiting for the box proves that it was shown, and posting sends the key through the
            // loop's own queue.
            if (self->monitors.front().errorBox.IsPlaced())
                PostMessageW(self->mainWindow, WM_KEYDOWN, 'A', 0);
        });
        EXPECT_EQ(RunSaverLoop(), S_OK);
        KillTimer(nullptr, timer);
        EXPECT_EQ(error, code);
        EXPECT_TRUE(ending);
        EXPECT_TRUE(units.empty());
    }

    /// A device object of the scene whose re-creation after a reset throws.
    struct FailingRestore final : QMI_LosableObj {
        void OnLostDevice() override {}
        void OnResetDevice() override { throw DocumentError("the restore failed"); }
    };

    std::vector<uint8_t> bytes;
    LW_SlideShow_Light* show = nullptr;
    /// After this many frames a device object that cannot be restored joins the scene, and a reset is due.
    int resetAfter = -1;
    std::optional<FailingRestore> failingRestore;
    bool attachThrows = false;
    HRESULT nextStatus = S_OK;
    UINT interruption = 0;
    float time = 0;
    int loads = 0;
    int drawn = 0;
};

TEST_F(Frames, SplashThenLoadThenTheSceneAtTheApplicationTime)
{
    RenderFrames(1);
    const Image splash = Image::FromTarget(*currentDevice);
    EXPECT_NE(splash.Rgb(60, 60), kBlack);
    EXPECT_EQ(loads, 0);

    RenderFrames(1);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Image::FromTarget(*currentDevice).pixels, splash.pixels);

    time = 7;
    RenderFrames(2);
    ExpectScene();
    EXPECT_EQ(show->SlideStart(), 6);
    EXPECT_EQ(loads, 1);
}

TEST_F(Frames, ALostDeviceSkipsFramesAndAResetRestoresTheScene)
{
    RenderFrames(3);
    nextStatus = D3DERR_DEVICELOST;
    RenderFrames(1);
    EXPECT_EQ(drawn, 3);

    nextStatus = D3DERR_DEVICENOTRESET;
    // One pass resets the device and draws again, without another load of the document.
    RenderFrames(1);
    EXPECT_FALSE(error);
    EXPECT_EQ(loads, 1);
    ExpectScene();
}

TEST_F(Frames, AFailedResetEntersTheErrorState)
{
    RenderFrames(3);
    // A render target texture that is still held makes a Direct3D 9 reset fail.
    TextureRef obstacle;
    CreateRenderTexture(obstacle, 8, 8);
    nextStatus = D3DERR_DEVICENOTRESET;
    RenderFrames(1);
    EXPECT_TRUE(error);
    EXPECT_EQ(drawn, 3);
}

TEST_F(Frames, ABrokenDocumentEntersTheErrorStateWhichReleasesTheDevices)
{
    // Without its last byte the document no longer loads, which shows in the second frame.
    bytes.pop_back();
    RenderFrames(2);
    EXPECT_EQ(error, kErrMediaNotFound);
    AnimateErrorBox();
    EXPECT_TRUE(units.empty());
    EXPECT_EQ(CurrentDevice(), nullptr);
}

TEST_F(Frames, AnExceptionInTheRestoreAfterAResetShowsTheErrorBoxAndAKeyEndsTheSaver)
{
    // The third frame is the first with the scene; the next pass fails in the reset before it
    // draws, so the count stays at 3.
    resetAfter = 3;
    ExpectErrorBoxUntilKey(kErrMediaNotFound);
    EXPECT_EQ(drawn, 3);
}

TEST_F(Frames, AnExceptionInTheAttachShowsTheErrorBoxAndAKeyEndsTheSaver)
{
    attachThrows = true;
    ExpectErrorBoxUntilKey(E_OUTOFMEMORY);
    EXPECT_EQ(drawn, 0);
}

TEST_F(Frames, AnEndThatArrivesInsideAFrameWaitsForTheFrame)
{
    mainWindow = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // Releases the units that the constructor made, so that the loop has to set up its own.
    Scan();
    interruption = WM_DESTROY;
    EXPECT_EQ(RunSaverLoop(), S_OK);
    EXPECT_EQ(drawn, 1);
    EXPECT_TRUE(units.empty());
}

TEST_F(Frames, ARefusedPasswordBringsTheSceneBackOnANewDevice)
{
    static BOOL accepted;
    verifyPassword = [](HWND) WINAPI { return accepted; };
    Start(RunMode::FullScreen);
    RenderFrames(3);

    accepted = FALSE;
    HandleWindowMessage(nullptr, WM_KEYDOWN, 'A', 0);
    HandleWindowMessage(nullptr, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    ASSERT_FALSE(ending);
    // One creation comes from Start, and the two refused messages together add just one more.
    EXPECT_EQ(fake.creations.size(), 2u);
    // The full-screen swap effect discards what it presents, so this frame is not presented.
    RenderFrames(2);
    DrawFrame();
    ExpectScene();

    accepted = TRUE;
    HandleWindowMessage(nullptr, WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(ending);
}

} // namespace
