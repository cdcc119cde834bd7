#include "core/document/ReaderRegistry.h"
#include "tests/support/TestEffect.h"
#include "tests/support/TestObject.h"
#include "tests/support/TestParticleSystem.h"

#include <gmock/gmock.h>

int wmain(int argc, wchar_t** argv)
{
    testing::InitGoogleMock(&argc, argv);
    GetObjectReaderRegistry().Register<TestObject>();
    GetObjectReaderRegistry().Register<TestParticleSystem>();
    GetObjectReaderRegistry().Register<TestEffect>();
    return RUN_ALL_TESTS();
}
