#include "core/document/ReaderRegistry.h"
#include "tests/support/TestEffect.h"
#include "tests/support/TestObject.h"
#include "tests/support/TestParticleSystem.h"

#include <gmock/gmock.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv)
{
    testing::InitGoogleMock(&argc, argv);
    GetObjectReaderRegistry().Register<TestObject>();
    GetObjectReaderRegistry().Register<TestParticleSystem>();
    GetObjectReaderRegistry().Register<TestEffect>();
    const int result = RUN_ALL_TESTS();
    // Under load Wine kills a process whose orderly exit (every DLL detached) takes too long, and the run is
    // reported as killed after its tests passed. The results are written: end at once.
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}
