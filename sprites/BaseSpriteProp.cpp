/*
 * Loads and saves the settings common to sprite systems and turns some of them into drawing
 * values. ReadRecord accepts older layouts by version, while Save writes only layout 7. Images of
 * a version 1 record wait in the legacy members until UpgradeLegacyImages files them with the
 * document's resources, which has to happen before cloning.
 */
#include "sprites/BaseSpriteProp.h"

#include "core/resources/DocResManager.h"

#include <cmath>

void LW_BaseSpriteProp::ReadRecord(IOF_Archive& archive, int version)
{
    LW_ViewObjCtrl::ReadRecord(archive, archive.ReadHead());
    archive->ReadUInt(count.value);
    // Records before version 3 hold a speed between count and size. It must be read here to keep
    // the later fields aligned, and Save no longer writes it.
    if (version < 3)
        archive->ReadUInt(speed.value);
    archive->ReadUInt(size.value);
    transparency.Read(archive);
    archive->ReadInt(blendMode.value);
    int rgb;
    archive->ReadInt(rgb);
    colour.value = static_cast<unsigned>(rgb);
    for (float* value : {&alphaRate, &alphaMin, &alphaMax, &scaleMin, &scaleMax})
        archive->ReadFloat(*value);

    if (version == 1) {
        archive.ReadFileLinkList(legacyFrames);
        archive->ReadLinkData(legacySecond);
    } else {
        ReadImageFileLink(archive, image);
        ReadImageFileLink(archive, secondImage);
    }

    archive->ReadUInt(auxFrames);
    archive->ReadFloat(auxRate);
    archive->ReadUInt(frames);
    archive->ReadFloat(fps);
    archive->ReadBool(animated);
    // A version 1 record ends with its frame durations, so the fields below keep the values they
    // had.
    if (version == 1) {
        archive.ReadFloatVector(legacyDurations);
        return;
    }

    // The steps add up: a version 5 record supplies the display mode and both flips, but leaves
    // staticGeometry and frameSpeed untouched.
    if (version >= 4)
        archive->ReadInt(displayMode);
    if (version >= 5) {
        archive->ReadInt(flipVertical.value);
        archive->ReadInt(flipHorizontal.value);
    }
    if (version >= 6)
        archive->ReadInt(staticGeometry.value);
    if (version >= 7)
        archive->ReadUInt(frameSpeed.value);
}

void LW_BaseSpriteProp::Save(IOF_Archive& archive) const
{
    archive.WriteHead(L"LW_BaseSpriteProp", 7);
    LW_ViewObjCtrl::Save(archive);
    archive->WriteUInt(count.value);
    archive->WriteUInt(size.value);
    transparency.Write(archive);
    archive->WriteInt(blendMode.value);
    archive->WriteInt(static_cast<int>(colour.value));
    for (float value : {alphaRate, alphaMin, alphaMax, scaleMin, scaleMax})
        archive->WriteFloat(value);
    WriteImageFileLink(archive, image);
    WriteImageFileLink(archive, secondImage);
    archive->WriteUInt(auxFrames);
    archive->WriteFloat(auxRate);
    archive->WriteUInt(frames);
    archive->WriteFloat(fps);
    archive->WriteBool(animated);
    archive->WriteInt(displayMode);
    archive->WriteInt(flipVertical.value);
    archive->WriteInt(flipHorizontal.value);
    archive->WriteInt(staticGeometry.value);
    archive->WriteUInt(frameSpeed.value);
}

ObjectPreview LW_BaseSpriteProp::GetPreview(bool)
{
    // A strip of 4 frames gives a scale of 0.25. StripFrames is at least 1, so the division holds
    // for an empty strip.
    return {.image = &image, .detail = displayMode, .scale = 1.0f / static_cast<float>(StripFrames())};
}

void LW_BaseSpriteProp::CollectImages(std::vector<CollectedImage>& images) const
{
    images.push_back({image, colour.value});
}

D3DCOLOR LW_BaseSpriteProp::ApplyAlpha(D3DCOLOR colour) const
{
    const float visibility = timing.Current().Visibility();
    // Only the top byte changes: alpha 200 at visibility 0.5 becomes 100, and the colour bytes
    // pass through.
    const auto alpha = static_cast<D3DCOLOR>(Truncate(visibility * static_cast<float>(colour >> 24))) & 0xFF;
    return alpha << 24 | (colour & 0x00FFFFFF);
}

void LW_BaseSpriteProp::SpriteClock(float now)
{
    StepViewClock(now);
    frameSpeed.Step(now);
}

void LW_BaseSpriteProp::UpgradeLegacyImages()
{
    LW_DocResManager* resources = TlsDocResManager.Get();
    // An image with a path is kept. Without a resource manager on this thread the legacy data
    // stays in place, so a later call can still file it.
    if (!image.GetPath().empty() || !resources)
        return;
    image = resources->AddAnimatedImageData(legacyFrames, legacyDurations);
    if (legacySecond.resourceId != 0)
        secondImage = resources->AddImageData(legacySecond);
    // Emptied once filed, so that clones do not carry the old lists.
    legacyFrames.clear();
    legacyDurations.clear();
}
