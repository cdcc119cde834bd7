#pragma once

#include "core/Platform.h"

#include <filesystem>

/// A new, empty folder that goes with everything in it.
class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    qmi_string operator/(const qmi_string& name) const { return path + L'\\' + name; }
    bool IsEmpty() const { return std::filesystem::is_empty(path); }

    const qmi_string path;
};

/// While it lives this process has an empty HKEY_CURRENT_USER of its own, so tests can run side by side.
class ScratchRegistry {
public:
    ScratchRegistry();
    ScratchRegistry(const ScratchRegistry&) = delete;
    ScratchRegistry& operator=(const ScratchRegistry&) = delete;
    ~ScratchRegistry();

private:
    qmi_string path_;
    HKEY key_ = nullptr;
};

/// Sets an environment variable, which child processes inherit, while it lives.
class ScopedVariable {
public:
    ScopedVariable(qmi_string name, const qmi_string& value);
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable();

private:
    qmi_string name_;
    qmi_string before_;
};
