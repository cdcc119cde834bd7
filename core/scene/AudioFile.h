#pragma once

#include "core/document/Archive.h"
#include "core/document/Item.h"

/// One file of the music playlist.
class LW_AudioFile final : public LW_IOF_Item {
public:
    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    /// Makes `data.fileName` name a local file with the music and frees the bytes: the original file where it
    /// exists, else a temporary copy. False when there is nothing to play.
    bool ExtractToTempFile();

    qmi_string name;
    /// The file name is the path that the music had when it was embedded.
    FileData data;
};
