#pragma once

#include "core/Platform.h"

#include <optional>

/// An open registry key. One that failed to open has no values and ignores writes.
class RegistryKey {
public:
    /// For reading and writing; the key is created when it is missing.
    static RegistryKey Create(HKEY parent, const qmi_string& path);
    static RegistryKey OpenForReading(HKEY parent, const qmi_string& path);

    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    ~RegistryKey();

    RegistryKey CreateSubkey(const qmi_string& name) const { return Create(key_, name); }

    // A value of another type or size counts as missing.
    std::optional<DWORD> ReadDword(const wchar_t* name) const;
    std::optional<GUID> ReadGuid(const wchar_t* name) const;
    /// With environment variables expanded, where the type asks for that.
    std::optional<qmi_string> ReadString(const wchar_t* name) const;

    void WriteDword(const wchar_t* name, DWORD value) const { Write(name, REG_DWORD, &value, sizeof value); }
    void WriteGuid(const wchar_t* name, const GUID& value) const
    {
        Write(name, REG_BINARY, &value, sizeof value);
    }

private:
    explicit RegistryKey(HKEY key) : key_(key) {}

    template <class T>
    std::optional<T> Read(const wchar_t* name, DWORD type) const;
    void Write(const wchar_t* name, DWORD type, const void* data, DWORD size) const;

    HKEY key_;
};
