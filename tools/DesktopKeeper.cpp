// Wine's desktop process ends with its last client and takes seconds to come back.
// This client stays for a whole build or test run.
#include <windows.h>

#include <cstdio>

int wmain()
{
    GetDesktopWindow();
    std::puts("ready");
    std::fflush(stdout);
    Sleep(INFINITE);
    return 0;
}
