/*
 * Starts GDI+ before the saver runs and returns the saver's result as the exit code.
 */
#include "host/SceneSaver.h"

#include <objidl.h>

#include <gdiplus.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    const Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);

    CSceneSaver saver;
    saver.Startup(instance);
    return saver.Execute();
}
