/*
 * Gives a test its own folder, registry root or environment variable by changing process-wide
 * state in a constructor and undoing it in the destructor.
 */
#include "tests/support/Scratch.h"

#include "core/document/Guid.h"

ScratchFolder::ScratchFolder() : path(std::filesystem::temp_directory_path() / GuidToText(NewGuid()))
{
    std::filesystem::create_directory(path);
}

ScratchFolder::~ScratchFolder()
{
    // The overload with an error code does not throw for a file that cannot be removed, which
    // would end the process from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

ScratchRegistry::ScratchRegistry() : path_(L"Software\\Scratch" + GuidToText(NewGuid()))
{
    RegCreateKeyW(HKEY_CURRENT_USER, path_.c_str(), &key_);

    // Wine finds its sound device through this key, and would invent another without it.
    constexpr const wchar_t* kDrivers = L"Software\\Wine\\Drivers";
    HKEY copy;
    RegCreateKeyW(key_, kDrivers, &copy);
    // Must come before the override, after which HKEY_CURRENT_USER would already mean the new key.
    RegCopyTreeW(HKEY_CURRENT_USER, kDrivers, copy);
    RegCloseKey(copy);

    RegOverridePredefKey(HKEY_CURRENT_USER, key_);
}

ScratchRegistry::~ScratchRegistry()
{
    // The override goes first, or the path below would be looked up inside the scratch key.
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(key_);
    RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
}

ScopedVariable::ScopedVariable(qmi_string name, const qmi_string& value) : name_(std::move(name))
{
    if (const wchar_t* before = _wgetenv(name_.c_str()))
        before_ = before;
    _wputenv((name_ + L'=' + value).c_str());
}

ScopedVariable::~ScopedVariable()
{
    // Where the variable was unset before, the empty value makes the runtime remove it again.
    _wputenv((name_ + L'=' + before_).c_str());
}
