/*
 * Holds file contents in shared blocks and moves them between disk, library resources and records.
 * A read sizes its block through Allocate and fills it before the SharedBytes is handed out, so
 * copies share finished bytes. ReadDocumentFile puts the local-path check before the read;
 * ReadWholeFile opens whatever path it is given.
 */
#include "core/resources/FileData.h"

#include "core/resources/FileNames.h"
#include "core/resources/ResourceLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

SharedBytes::SharedBytes(ByteSpan source)
{
    std::ranges::copy(source, Allocate(source.size()).begin());
}

std::span<uint8_t> SharedBytes::Allocate(size_t count)
{
    block_ = count > 0 ? std::make_shared_for_overwrite<uint8_t[]>(count) : nullptr;
    size_ = count;
    return {block_.get(), size_};
}

std::optional<SharedBytes> ReadWholeFile(const qmi_string& path)
{
    std::ifstream file(std::filesystem::path(path), std::ios::binary | std::ios::ate);
    // Opening at the end makes the position the size; a file that failed to open gives -1 and is
    // turned away below.
    const std::streamoff size = file.tellg();
    if (size < 0 || size > INT_MAX)
        return std::nullopt;

    SharedBytes bytes;
    const std::span<uint8_t> block = bytes.Allocate(static_cast<size_t>(size));
    // An empty file passes with zero bytes to read, so it gives an empty block rather than
    // nothing.
    if (!file.seekg(0).read(reinterpret_cast<char*>(block.data()), block.size()))
        return std::nullopt;
    return bytes;
}

SharedBytes ReadDocumentFile(const qmi_string& path)
{
    return IsLocalPath(path) ? ReadWholeFile(path).value_or(SharedBytes()) : SharedBytes();
}

bool WriteWholeFile(const qmi_string& path, ByteSpan bytes)
{
    std::ofstream file(std::filesystem::path(path), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Closing flushes, so good() also reports errors that appear only then.
    file.close();
    return file.good();
}

void FileData::SetName(const qmi_string& name)
{
    if (name != fileName)
        *this = {name, {}};
}

bool FileLinkData::LoadBytes()
{
    const HMODULE module = LoadResourceLibrary(library);
    for (const wchar_t* type : {kMediaResourceType, static_cast<const wchar_t*>(RT_RCDATA)}) {
        if (const ByteSpan found = FindResourceBytes(module, type, resourceId); !found.empty()) {
            SetBytes(found);
            return true;
        }
    }
    return false;
}
