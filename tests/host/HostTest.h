#pragma once

#include "host/SceneSaver.h"
#include "tests/host/FakeDirect3D.h"
#include "tests/support/Matchers.h"
#include "tests/support/Scratch.h"

/// What must outlive the saver of a test.
struct FakeMachine {
    ScratchRegistry registry;
    FakeDirect3D fake;
};

/// The saver on a fake machine, without windows. The tests are the application and may call its hooks.
class HostTest : public testing::Test, protected FakeMachine, public CSceneSaver {
protected:
    /// Start-up with a monitor for each of the fake's adapters.
    HRESULT Scan()
    {
        ReleaseRenderUnits();
        error.reset();
        adapters.clear();
        monitors.assign(std::min(fake.adapters.size(), kMostMonitors), {});
        for (UINT i = 0; i < monitors.size(); ++i)
            monitors[i].monitor = FakeDirect3D::MonitorOf(i);

        direct3D = &fake;
        const HRESULT result = StartDirect3D();
        LoadUserSettings();
        return result;
    }

    void Start(RunMode runMode)
    {
        mode = runMode;
        fake.creations.clear();
        Scan();
        SetUpRenderUnits();
    }
};
