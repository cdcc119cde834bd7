// Wine's desktop process ends with its last client and takes seconds to come back.
// This client stays for a whole build or test run.
#include <windows.h>

#include <mmsystem.h>

#include <cstdio>

int wmain()
{
    GetDesktopWindow();
    // The first to ask gives the sound device its identity in the registry; parallel tests would race for
    // that.
    waveOutGetNumDevs();
    std::puts("ready");
    std::fflush(stdout);
    Sleep(INFINITE);
    return 0;
}
