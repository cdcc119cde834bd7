#include "core/scene/DocumentObject.h"

#include "core/document/ReaderRegistry.h"
#include "core/render/PictureLayout.h"
#include "core/scene/PictureLayer.h"
#include "core/scene/RuntimeObject.h"
#include "core/timing/TimeLineControl.h"

void QMI_RenderObjData::ReadRecord(IOF_Archive& archive, int)
{
    archive.ReadGuid(guid);
    timing.ReadRecord(archive, archive.ReadHead());
}

void QMI_RenderObjData::Save(IOF_Archive& archive) const
{
    archive.WriteHead(L"QMI_RenderObjData", 1);
    archive.WriteGuid(guid);
    timing.Save(archive);
}

std::unique_ptr<LW_ABObj> QMI_RenderObjData::MakeRenderObject() const
{
    return nullptr;
}

void LW_ABObj_Constructor::ReadRecord(IOF_Archive& archive, int version)
{
    archive->ReadString(name);
    if (version >= 3)
        archive->ReadUInt(percent.value);

    if (version >= 4) {
        QMI_RenderObjData::ReadRecord(archive, archive.ReadHead());
    } else if (version >= 2) {
        LW_TimeLineControl legacy;
        legacy.ReadRecord(archive, archive.ReadHead());
        legacy.ConvertTo(timing);
    } else {
        timing.SetValue(QMI_SmartTiming::Continuous);
    }
}

void LW_ABObj_Constructor::Save(IOF_Archive& archive) const
{
    archive.WriteHead(L"LW_ABObj_Constructor", 4);
    archive->WriteString(name);
    archive->WriteUInt(percent.value);
    QMI_RenderObjData::Save(archive);
}

void LW_ABObj_Constructor::CollectScreenRects(std::vector<RectF>& rects) const
{
    AddWholePictureRect(rects);
}

void IOF_Archive::ReadObjectList(DocumentObjectList& objects)
{
    for (size_t left = ReadElementCount(); left > 0; --left)
        objects.push_back(ReadObjectByClassName(*this));
}

void IOF_Archive::WriteObjectList(const DocumentObjectList& objects)
{
    WriteElementCount(objects.size());
    for (const auto& object : objects)
        object->Save(*this);
}

void IOF_Archive::WriteObjectList(const RuntimeObjectList& objects)
{
    WriteElementCount(objects.size());
    for (const auto& object : objects)
        object->Document().Save(*this);
}
