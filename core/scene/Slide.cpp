/*
 * Loads, saves and runs one slide. Document objects are read first, and CreateRenderObjects turns
 * them into runtime objects once. From then on Update steps the camera, the drawn objects and the
 * sounds by the slide's own time, and Draw counts how often the background is needed before the
 * main layer draws.
 */
#include "core/scene/Slide.h"

#include "core/document/ReaderRegistry.h"

namespace {

void Instantiate(const DocumentObjectList& documents, RuntimeObjectList& objects)
{
    for (const auto& document : documents) {
        if (auto object = document->CreateRenderObject())
            objects.push_back(std::move(object));
    }
}

// Once CreateRenderObjects has emptied the document list, the runtime objects are what is saved.
void WriteObjects(IOF_Archive& archive, const DocumentObjectList& documents, const RuntimeObjectList& objects)
{
    if (documents.empty())
        archive.WriteObjectList(objects);
    else
        archive.WriteObjectList(documents);
}

} // namespace

void LW_SlideContainer::ReadRecord(IOF_Archive& archive, int version)
{
    if (version >= 5)
        archive->ReadInt(mode.value);
    for (MediaParamT<float>* time : {&fadeInTime, &fadeOutTime, &displayTime}) {
        if (version >= 5) {
            archive->ReadFloat(time->value);
        } else {
            unsigned wholeSeconds;
            archive->ReadUInt(wholeSeconds);
            time->Assign(static_cast<float>(wholeSeconds));
        }
    }
    archive->ReadInt(extra.value);
    archive->ReadString(name.value);

    // Before version 6 the manual timelines of a slide shared one period, in seconds in version 3.
    unsigned period = 1000;
    if (version >= 3 && version <= 5)
        archive->ReadUInt(period);
    // A stored 10 in version 3 becomes 1000, which is also what versions 1 and 2 get, as they
    // store no period.
    if (version == 3)
        period *= 100;

    mainLayer = ReadLightByClassName(archive);
    archive.ReadObjectList(drawnDocs);
    if (version <= 5) {
        for (const auto& document : drawnDocs)
            document->timing.Current().SetPeriod(period);
    }
    if (version >= 2)
        archive.ReadObjectList(soundDocs);
}

void LW_SlideContainer::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 6);
    archive->WriteInt(mode.value);
    for (float time : {fadeInTime.value, fadeOutTime.value, displayTime.value})
        archive->WriteFloat(time);
    archive->WriteInt(extra.value);
    archive->WriteString(name.value);
    mainLayer->Save(archive);
    WriteObjects(archive, drawnDocs, drawn);
    WriteObjects(archive, soundDocs, sounds);
}

void LW_SlideContainer::CreateRenderObjects()
{
    mainLayer->RebuildPicture();
    // A view of 1 by 1 serves until Activate passes in the back buffer's size.
    mainLayer->SetViewQuad(QuadGeometry(SizeF{1, 1}));

    Instantiate(drawnDocs, drawn);
    // Links wait until all drawn objects exist, since one may refer to an object later in the
    // list.
    for (const auto& object : drawn)
        object->ResolveLinks();
    Instantiate(soundDocs, sounds);

    drawnDocs.clear();
    soundDocs.clear();
}

void LW_SlideContainer::Update(float slideTime)
{
    mainLayer->UpdateCamera(slideTime);
    for (const auto& object : drawn)
        object->StepTime(slideTime);
    for (const auto& object : sounds)
        object->StepTime(slideTime);
}

void LW_SlideContainer::Draw(bool nested)
{
    DrawContent(nested);
    mainLayer->FinishFrame(nested);
}

void LW_SlideContainer::DrawContent(bool nested)
{
    // Two active objects that take the background once each give 2. Inactive ones add 0 because
    // DrawObjects skips them; counting them would keep the pass open after the last taker.
    int waiting = mainLayer->NeedsOffscreen() ? 1 : 0;
    for (const auto& object : drawn)
        waiting += object->IsActive() ? object->BackgroundCount() : 0;

    // Must come before DrawPicture, or the picture itself would be missing from the composite.
    if (waiting > 0)
        mainLayer->BeginOffscreen();
    mainLayer->DrawPicture(nested);
    mainLayer->DrawObjects(drawn, waiting);
}

void LW_SlideContainer::ResetObjects()
{
    for (const auto& object : drawn)
        object->Reset();
    mainLayer->PrepareDeviceStates();
}

void LW_SlideContainer::SetSoundsActive(bool active)
{
    for (const auto& object : sounds)
        object->SetActive(active);
}
