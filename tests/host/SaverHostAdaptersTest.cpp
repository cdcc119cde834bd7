/*
 * Tries the adapter scan on fake machines: which modes are kept, which depth format and vertex
 * processing are chosen, when an adapter is rejected and which one is best. Each test edits the
 * fake's adapters, calls Scan, and reads the records that the scan left. Scan starts from empty
 * lists, so one test can scan several machines in turn.
 */
#include "tests/host/HostTest.h"

namespace {

using Fake = FakeDirect3D;

class Adapters : public HostTest {
protected:
    // A refusal applies to each behaviour that shares a bit with it: refusing hardware processing
    // also refuses hardware with a pure device, but refusing the pure device leaves plain
    // hardware.
    HRESULT CheckDeviceCaps(const D3DCAPS9& caps, DWORD behaviour, D3DFORMAT format) override
    {
        return behaviour & refusedBehaviour ? E_FAIL : HostTest::CheckDeviceCaps(caps, behaviour, format);
    }

    const std::vector<ModeRecord>& Modes() const { return adapters.at(0).devices.at(0).modes; }

    DWORD refusedBehaviour = 0;
};

TEST_F(Adapters, ModesAreFilteredMergedAndSorted)
{
    // 320 is too narrow and 399 too low, while 640x400 is just large enough. The two refresh rates
    // of 1024x768 become one record.
    fake.adapters[0].modes = {Fake::Mode(1024, 768, 60), Fake::Mode(320, 480), Fake::Mode(640, 480),
                              Fake::Mode(1024, 768, 75), Fake::Mode(800, 399), Fake::Mode(640, 400)};
    ASSERT_EQ(Scan(), S_OK);
    std::vector<unsigned> heights;
    for (const ModeRecord& record : Modes())
        heights.push_back(record.display.height);
    EXPECT_THAT(heights, testing::ElementsAre(400, 480, 768));
}

TEST_F(Adapters, ListsAreClamped)
{
    fake.adapters.resize(12);
    for (UINT width = 2000; width < 2200; ++width)
        fake.adapters[0].modes.push_back(Fake::Mode(width, 1000));
    Scan();
    EXPECT_EQ(adapters.size(), 9u);
    // The fake lists 4 + 200 = 204 modes. The widest must survive the cut, so keeping the 150
    // smallest would be wrong.
    EXPECT_EQ(Modes().size(), 150u);
    EXPECT_EQ(Modes().back().display.width, 2199u);
}

TEST_F(Adapters, TheFirstDepthFormatThatIsEnoughAndSupportedIsTaken)
{
    fake.adapters[0].formats = {D3DFMT_V8U8,  D3DFMT_D15S1, D3DFMT_D32, D3DFMT_D24X4S4,
                                D3DFMT_D24S8, D3DFMT_D24X8, D3DFMT_D16};
    // Each round removes the format just chosen, which brings up the next preference. In the end
    // D15S1 is the one depth format left, and it is not enough.
    for (D3DFORMAT expected : {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D32}) {
        Scan();
        EXPECT_EQ(Modes()[0].support.depthFormat, expected);
        fake.adapters[0].formats.erase(expected);
    }
    EXPECT_EQ(Scan(), kErrNoCompatibleDevice);
}

TEST_F(Adapters, TheFastestAcceptedVertexProcessingIsTaken)
{
    constexpr DWORD kTnL = D3DDEVCAPS_HWTRANSFORMANDLIGHT, kPure = kTnL | D3DDEVCAPS_PUREDEVICE;
    constexpr DWORD kHardware = D3DCREATE_HARDWARE_VERTEXPROCESSING,
                    kMixed = D3DCREATE_MIXED_VERTEXPROCESSING;
    const struct {
        DWORD caps, refused, expected;
    } cases[] = {{kPure, 0, kHardware | D3DCREATE_PUREDEVICE},
                 {kPure, D3DCREATE_PUREDEVICE, kHardware},
                 {kTnL, 0, kHardware},
                 {kPure, kHardware, kMixed},
                 {kPure, kHardware | kMixed, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
                 {0, 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING}};
    for (const auto& c : cases) {
        fake.adapters[0].deviceCaps = c.caps;
        refusedBehaviour = c.refused;
        Scan();
        EXPECT_EQ(Modes()[0].support.behaviour, c.expected);
    }
}

TEST_F(Adapters, AnAdapterNeedsModesBumpMappingAndBumpTextures)
{
    // Each adapter has one gap: no mode of sufficient size, no bump mapping operation, or no V8U8
    // texture format.
    for (const Fake::Adapter& lacking :
         {Fake::Adapter{.modes = {Fake::Mode(320, 200)}}, Fake::Adapter{.textureOps = 0},
          Fake::Adapter{.formats = {D3DFMT_D16}}}) {
        fake.adapters = {lacking};
        EXPECT_EQ(Scan(), kErrNoCompatibleDevice);
        EXPECT_EQ(adapters[0].hardware, DeviceSupport::Incompatible);
        EXPECT_EQ(adapters[0].software, DeviceSupport::Missing);
    }
}

TEST_F(Adapters, TheBestIsTheFirstWithHardwareElseTheLastWithSoftware)
{
    const Fake::Adapter hardware, software{.types = {D3DDEVTYPE_SW}}, none{.types = {}};
    // With software at 0 and hardware at 1 and 2, the first hardware wins; with software at 0 and
    // 1 and nothing at 2, the last software wins.
    const std::pair<std::vector<Fake::Adapter>, int> cases[] = {
        {{software, hardware, hardware}, 1}, {{software, software, none}, 1}, {{none}, kNone}};
    for (const auto& [machine, best] : cases) {
        fake.adapters = machine;
        Scan();
        EXPECT_EQ(PickBestAdapter(), best);
    }
}

} // namespace
