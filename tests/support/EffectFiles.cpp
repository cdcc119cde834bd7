/*
 * Builds the paths of compiled effects and adds effects and images to a resource manager, handing
 * back the link that a document object stores. A record carries either a path or an id under
 * kSharedLibrary.
 */
#include "tests/support/EffectFiles.h"

#include "core/resources/ResourceLibrary.h"
#include "tools/support/Tool.h"

qmi_string BuiltEffect(std::wstring_view name)
{
    // The name goes in without folder or extension: L"blur" ends the path with
    // /res/effects/blur.fxo.
    return qmi_string(LW_BUILD_DIR L"/res/effects/").append(name).append(L".fxo");
}

qmi_string FixtureEffect(std::wstring_view name)
{
    return qmi_string(LW_BUILD_DIR L"/tests/fixtures/").append(name).append(L".fxo");
}

LW_HLSLEffectFile FileLibraryEffect(LW_DocResManager& resources, int id, const qmi_string& compiled)
{
    // A record made from an id has no path to read from, so its bytes are set separately.
    FileLinkData record(id, kSharedLibrary);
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
