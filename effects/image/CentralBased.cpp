/*
 * Gives effects a centre that is stored in pixels and passed to shaders as a fraction of the
 * picture.
 */
#include "effects/image/CentralBased.h"

#include "core/resources/DocResManager.h"

void LW_CentralBased::ReadRecord(IOF_Archive& archive, int)
{
    archive.ReadVector3(centre.value);
    LW_FX_Constructor::ReadRecord(archive, archive.ReadHead());
}

void LW_CentralBased::WriteRecord(IOF_Archive& archive) const
{
    archive.WriteHead(kRecordName, 1);
    WriteCentreAndBase(archive);
}

void LW_CentralBased::WriteCentreAndBase(IOF_Archive& archive) const
{
    archive.WriteVector3(centre.value);
    LW_FX_Constructor::WriteRecord(archive);
}

void LW_CentralBased::LoadEffect(const TextureRef& mask)
{
    // Setting keepGuid makes this happen once, so a later load keeps a centre that was moved. A
    // view of 1920 x 1080 gives (960, 540, 0).
    if (!keepGuid) {
        const ViewportInfo& view = GetViewportInfo();
        centre.value = {static_cast<float>(view.width) * 0.5f, static_cast<float>(view.height) * 0.5f, 0};
        keepGuid = true;
        centre.NotifyControls(nullptr);
    }
    LW_FX_Constructor::LoadEffect(mask);
}

void LW_CentralBased::LoadCentredEffectWithGrid(const TextureRef& mask)
{
    // The qualified call matters: LW_BendFX overrides LoadEffect to call this method, so a virtual
    // call would recurse without end.
    LW_CentralBased::LoadEffect(mask);
    grid.Create(2, 2);
    BuildRegionGrid();
}

void LW_CentralBased::SetCentre(EffectHandle& parameter)
{
    const D3DXVECTOR2 middle = InPicture(centre.value);
    SetFloats(parameter, {middle.x, middle.y});
}
