/*
 * Implements the fixture's helpers for making a saver with another scene and for getting images of
 * what a saver shows. Screenshot and AwaitScene both read the screen through Grab, so a window
 * must be visible and uncovered to be recognised. AwaitDump instead reads a PNG from the work
 * folder, which the fixture names in LW_DUMP_FOLDER.
 */
#include "tests/e2e/SaverTest.h"

#include "tools/support/Png.h"

namespace {

Image Grab(const RECT& area)
{
    const LONG width = area.right - area.left, height = area.bottom - area.top;
    BITMAPINFO format{};
    // The negative height puts the top row first. At 32 bits a pixel the rows have no padding, so
    // the whole image can be copied in one piece.
    format.bmiHeader = {sizeof format.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};

    const HDC screen = GetDC(nullptr), memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(memory, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);

    const auto* pixels = static_cast<const D3DCOLOR*>(bits);
    // Copies the pixels, because their memory belongs to the bitmap and goes with it.
    Image image{
        static_cast<unsigned>(width), static_cast<unsigned>(height), {pixels, pixels + width * height}};
    // The bitmap is still selected into this context and cannot be deleted before the context is.
    DeleteDC(memory);
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
    return image;
}

} // namespace

qmi_string SaverTest::SaverWithScene(ByteSpan document) const
{
    const qmi_string path = work / L"other.scr";
    const HANDLE update =
        CopyFileW(kSaver, path.c_str(), FALSE) ? BeginUpdateResourceW(path.c_str(), FALSE) : nullptr;
    const bool replaced =
        update &&
        UpdateResourceW(update, L"LWD", MAKEINTRESOURCEW(107), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                        const_cast<uint8_t*>(document.data()), document.size()) &&
        EndUpdateResourceW(update, FALSE);
    Check(replaced ? S_OK : E_FAIL, "replacing the scene");
    return path;
}

Image SaverTest::Screenshot()
{
    return Grab({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}

HWND SaverTest::AwaitScene(const Process& saver)
{
    const HWND window = saver.AwaitWindow(kSaverClass, L"Lumaweave");
    RECT area;
    // "dunes" is the scene's first picture, so this waits until the splash is over.
    const bool shown =
        GetWindowRect(window, &area) && Eventually([&] { return PictureIn(Grab(area)) == "dunes"; });
    Check(shown ? S_OK : E_FAIL, "waiting for the scene");
    return window;
}

Image SaverTest::AwaitDump(int frame) const
{
    const qmi_string path = work / std::to_wstring(frame) + L".png";
    Eventually([&] { return std::filesystem::exists(path); });
    return DecodePng(ReadInput(path));
}
