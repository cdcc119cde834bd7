/*
 * Opens libraries as plain data and finds resources inside them without copying. Loaded modules
 * are not freed here, so the spans handed out stay valid.
 */
#include "core/resources/ResourceLibrary.h"

#include "core/resources/FileNames.h"

#include <shlwapi.h>

#include <map>

HMODULE LoadResourceLibrary(const qmi_string& path)
{
    static std::map<qmi_string, HMODULE> loaded;
    if (!IsLocalPath(path))
        return nullptr;

    // A failed load leaves a null entry, which the test below takes as not yet loaded.
    HMODULE& module = loaded[PathFindFileNameW(path.c_str())];
    if (!module)
        module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE);
    return module;
}

ByteSpan FindResourceBytes(HMODULE module, const wchar_t* type, int64_t id)
{
    // The cast wraps larger ids: 65537 finds resource 1.
    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(static_cast<uint16_t>(id)), type);
    const HGLOBAL handle = resource ? LoadResource(module, resource) : nullptr;
    const void* data = handle ? LockResource(handle) : nullptr;
    return data ? ByteSpan(static_cast<const uint8_t*>(data), SizeofResource(module, resource)) : ByteSpan();
}
