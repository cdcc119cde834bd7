/*
 * Stores effects and images as link records in a document's resources. Compiled effects are read
 * from disk first, so an unreadable path throws before anything is added.
 */
#include "tools/support/EffectFiles.h"

#include "core/resources/ResourceLibrary.h"
#include "tools/support/Tool.h"

LW_HLSLEffectFile FileLibraryEffect(LW_DocResManager& resources, int id, const qmi_string& compiled)
{
    FileLinkData record(id, kSharedLibrary);
    // The id and library only name the record; its content must be in place before it is added.
    record.bytes = ReadInput(compiled);
    return LW_HLSLEffectFile(resources.AddLinkData(record).value);
}

LW_HLSLEffectFile FileEffect(LW_DocResManager& resources, const qmi_string& compiled)
{
    return LW_HLSLEffectFile(resources.AddLinkData(FileLinkData(compiled, ReadInput(compiled))).value);
}

LW_ImageFileLink FileLibraryImage(LW_DocResManager& resources, int id, const SharedBytes& image)
{
    FileLinkData record(id, kSharedLibrary);
    record.bytes = image;
    return resources.AddImageData(record);
}
