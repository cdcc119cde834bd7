#pragma once

#include "core/document/Archive.h"

#include <vector>

/// An archive that appends to a byte vector what the player's archive would read back. Reading from it
/// throws.
IOF_Archive MakeWritingArchive(std::vector<uint8_t>& bytes);

/// What a writer, called with an archive, produces.
template <class Writer>
std::vector<uint8_t> Written(Writer write)
{
    std::vector<uint8_t> bytes;
    IOF_Archive archive = MakeWritingArchive(bytes);
    write(archive);
    return bytes;
}

template <class Item>
std::vector<uint8_t> Saved(const Item& item)
{
    return Written([&](IOF_Archive& archive) { item.Save(archive); });
}
