/*
 * Wraps a registry handle so that callers need not check for failure. A key that did not open is
 * held as null; queries on it then fail and come back as an empty optional, the same answer as for
 * a missing value.
 */
#include "host/RegistryKey.h"

RegistryKey RegistryKey::Create(HKEY parent, const qmi_string& path)
{
    HKEY key = nullptr;
    const LSTATUS status = RegCreateKeyExW(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return RegistryKey(status == ERROR_SUCCESS ? key : nullptr);
}

RegistryKey RegistryKey::OpenForReading(HKEY parent, const qmi_string& path)
{
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &key);
    return RegistryKey(status == ERROR_SUCCESS ? key : nullptr);
}

RegistryKey::~RegistryKey()
{
    if (key_)
        RegCloseKey(key_);
}

template <class T>
std::optional<T> RegistryKey::Read(const wchar_t* name, DWORD type) const
{
    T value;
    DWORD storedType;
    // Goes in as the room available and comes back as the stored size, which must match exactly: a
    // binary value of 8 bytes is no GUID, which takes 16.
    DWORD size = sizeof value;
    if (RegQueryValueExW(key_, name, nullptr, &storedType, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        storedType != type || size != sizeof value)
        return std::nullopt;
    return value;
}

std::optional<DWORD> RegistryKey::ReadDword(const wchar_t* name) const
{
    return Read<DWORD>(name, REG_DWORD);
}

std::optional<GUID> RegistryKey::ReadGuid(const wchar_t* name) const
{
    return Read<GUID>(name, REG_BINARY);
}

std::optional<qmi_string> RegistryKey::ReadString(const wchar_t* name) const
{
    // As long as a command line can be; a longer value fails rather than being cut.
    qmi_string text(32768, L'\0');
    // Counted in bytes, not characters: 32768 characters make 65536.
    DWORD size = text.size() * sizeof(wchar_t);
    // This type flag also lets expandable strings through, because the call expands them itself
    // unless told not to.
    if (RegGetValueW(key_, nullptr, name, RRF_RT_REG_SZ, nullptr, text.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // Copies up to the first null, which drops the unused rest of the buffer.
    return qmi_string(text.c_str());
}

void RegistryKey::Write(const wchar_t* name, DWORD type, const void* data, DWORD size) const
{
    RegSetValueExW(key_, name, 0, type, static_cast<const BYTE*>(data), size);
}
