/*
 * Checks which Direct3D devices the saver asks for in each run mode, and the error code left when
 * one cannot be had. Start scans the fake machine, loads the stored settings and sets up the
 * units; the tests then look at the requests in fake.creations, at units and error, and at the
 * settings key. Registry values must be written before Start, which is what reads them.
 */
#include "tests/host/HostTest.h"

namespace {

using enum RunMode;

class RenderUnits : public HostTest {
protected:
    // Lets a test fail the building of device state although the device itself was created.
    HRESULT RebuildDeviceState() override { return rebuildResult; }

    static std::optional<DWORD> StoredWidth(const wchar_t* screen)
    {
        return OpenSettingsKey().CreateSubkey(screen).ReadDword(L"Width");
    }

    HRESULT rebuildResult = S_OK;
};

TEST_F(RenderUnits, FullScreenDrawsOnTheBestMonitorOnlyAndLetsGoOfDirect3DOnce)
{
    // The first adapter cannot map bumps, so the second is the best. The third could draw as well
    // but gets no device.
    fake.adapters = {{.textureOps = 0}, {}, {}};
    OpenSettingsKey().CreateSubkey(L"Screen 2").WriteDword(L"Leave Black", 1);
    Start(FullScreen);

    ASSERT_EQ(fake.creations.size(), 1u);
    const auto& [adapter, type, presentation] = fake.creations[0];
    EXPECT_EQ(adapter, 1u);
    // These are the values requested; the fake makes its real device windowed regardless.
    EXPECT_EQ(std::tuple(presentation.Windowed, presentation.BackBufferWidth, presentation.SwapEffect,
                         presentation.AutoDepthStencilFormat, presentation.PresentationInterval),
              std::tuple(FALSE, 1024u, D3DSWAPEFFECT_DISCARD, D3DFMT_D16, UINT{D3DPRESENT_INTERVAL_ONE}));
    EXPECT_TRUE(adapters[2].settings.leaveBlack);
    EXPECT_EQ(StoredWidth(L"Screen 2"), std::nullopt);

    QuitSaver();
    mode = Nothing;
    Execute();
    // A reference released twice would leave -1 here.
    EXPECT_EQ(fake.references, 0);
}

TEST_F(RenderUnits, AModeThatWorkedAfterFailuresIsRememberedForNextTime)
{
    // 1024 and 800 are refused and 640 is accepted, hence three requests. The stored width then
    // lets the next start succeed at its first.
    fake.accepts = [](const FakeDirect3D::Creation& creation) {
        return creation.presentation.BackBufferWidth <= 640;
    };
    Start(FullScreen);
    EXPECT_EQ(fake.creations.size(), 3u);
    EXPECT_EQ(StoredWidth(L"Screen 1"), 640u);

    Start(FullScreen);
    EXPECT_EQ(fake.creations.size(), 1u);
    EXPECT_FALSE(error);
}

TEST_F(RenderUnits, DisabledHardwareMeansSoftwareOrBlack)
{
    OpenSettingsKey().CreateSubkey(L"Screen 1").WriteDword(L"Disable Hardware", 1);
    Start(FullScreen);
    EXPECT_TRUE(units.empty());
    EXPECT_FALSE(error);

    fake.adapters[0].types.insert(D3DDEVTYPE_SW);
    for (RunMode runMode : {FullScreen, TestWindow}) {
        Start(runMode);
        EXPECT_EQ(fake.creations.at(0).type, D3DDEVTYPE_SW);
    }
}

TEST_F(RenderUnits, AWindowedUnitTakesItsWindowsSize)
{
    Start(Preview);
    const D3DPRESENT_PARAMETERS& presentation = fake.creations.at(0).presentation;
    // In windowed mode a width of 0 makes Direct3D use the client area of the device window.
    EXPECT_EQ(std::tuple(presentation.Windowed, presentation.BackBufferWidth, presentation.BackBufferFormat,
                         presentation.SwapEffect),
              std::tuple(TRUE, 0u, D3DFMT_X8R8G8B8, D3DSWAPEFFECT_COPY));
}

TEST_F(RenderUnits, EachFailureHasItsCode)
{
    enum Failure { NoAdapter, NoDevice, NoState };
    const struct {
        RunMode mode;
        Failure failure;
        DWORD code;
    } cases[] = {{FullScreen, NoAdapter, 0x82000003}, {Preview, NoAdapter, 0x8200000E},
                 {FullScreen, NoDevice, 0x8200000E},  {TestWindow, NoDevice, 0x8200000E},
                 {Preview, NoDevice, 0x8200000F},     {TestWindow, NoState, 0x8200000D}};
    for (const auto& c : cases) {
        // Each row sets all three switches, since the fixture keeps the previous row's values.
        fake.adapters[0].textureOps = c.failure == NoAdapter ? 0 : D3DTEXOPCAPS_BUMPENVMAP;
        fake.accepts = [&](const auto&) { return c.failure != NoDevice; };
        rebuildResult = c.failure == NoState ? E_FAIL : S_OK;
        Start(c.mode);
        EXPECT_EQ(error, static_cast<HRESULT>(c.code));
    }
}

} // namespace
