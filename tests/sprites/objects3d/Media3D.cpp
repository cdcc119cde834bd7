/*
 * Supplies the 3D object tests with the images and meshes made by the build, and with the bytes of
 * the base records that end their own records. The media are read from the build's res folder, so
 * they must have been built before the tests run.
 */
#include "tests/sprites/objects3d/Media3D.h"

#include "core/resources/ResourceLibrary.h"
#include "tests/sprites/SpriteRecords.h"
#include "tools/support/Tool.h"

SharedBytes BuiltMedia(const wchar_t* name)
{
    return ReadInput(qmi_string(LW_BUILD_DIR L"/res/") + name);
}

void StoreObjectMedia(LW_DocResManager& resources)
{
    // The record is filed under the shared library and a number instead of a file name. The
    // numbers must match the default links of the objects: a fresh clock asks for mesh 70, face 71
    // and hands 72.
    const auto stored = [](int id, const wchar_t* name) {
        FileLinkData record(id, kSharedLibrary);
        record.bytes = BuiltMedia(name);
        return record;
    };
    resources.AddImageData(stored(6, L"butterfly_body.png"));
    resources.AddImageData(stored(71, L"clock_face.png"));
    resources.AddImageData(stored(72, L"clock_hands.png"));
    resources.AddLinkData(stored(68, L"mesh_body.x"));
    resources.AddLinkData(stored(69, L"mesh_wing.x"));
    resources.AddLinkData(stored(70, L"mesh_clock.x"));
}

LW_ImageFileLink StoreWingImage(LW_DocResManager& resources)
{
    return resources.AddImageData(FileLinkData(L"wing.png", BuiltMedia(L"butterfly_wing.png")));
}

// The image link comes before the mesh link, and this order has to match what the objects read.
Bytes Obj3DBase(int count, int size, std::string_view image, int64_t imageStamp, std::string_view mesh,
                int64_t meshStamp)
{
    return Bytes()
        .Head("LW_3D_Obj_Ctrl", 1)
        .Int({count, size})
        .Link(image, imageStamp)
        .Link(mesh, meshStamp)
        .Raw(ViewPart(2));
}

Bytes NamedObjectBase(std::string_view name)
{
    Bytes bytes = Bytes().Head("LW_ABObj_Constructor", 4).Text(name).Int({100});
    bytes.Head("QMI_RenderObjData", 1).Text(kNullGuidText).Head("QMI_SmartTiming", 1).Int({0, 0, 0});
    return bytes.Head("QMI_ContinuesTimeLine", 1).Head("QMI_Timing", 1);
}
