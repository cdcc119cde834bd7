#pragma once

#include "host/Settings.h"
#include "tests/support/BuiltInScene.h"
#include "tests/support/Matchers.h"
#include "tests/support/Process.h"
#include "tests/support/Scratch.h"
#include "tools/support/Tool.h"

constexpr const wchar_t* kSaver = LW_BUILD_DIR "/lumaweave.scr";
constexpr const wchar_t* kObservedSaver = LW_BUILD_DIR "/tests/observed_saver.exe";
constexpr const wchar_t* kSaverClass = L"SaverHostWndClass";
constexpr const wchar_t* kDialogClass = L"#32770";

/// Runs the built screensaver as a user's first time: no settings, and a temporary folder of its own.
class SaverTest : public testing::Test {
protected:
    SaverTest() { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quillmere"); }
    ~SaverTest() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quillmere"); }

    /// A copy of the screensaver with another scene, put in as the authoring tool does it.
    qmi_string SaverWithScene(ByteSpan document) const;

    static Image Screenshot();
    /// Waits for a saver window and for the built-in scene in it.
    static HWND AwaitScene(const Process& saver);
    /// The back buffer of the observed saver's first or third frame.
    Image AwaitDump(int frame) const;

    ScratchFolder work;
    ScratchFolder temp;

private:
    ScopedVariable tempVariable_{L"TMP", temp.path};
    ScopedVariable dumpVariable_{L"LW_DUMP_FOLDER", work.path};
};
