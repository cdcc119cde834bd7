/*
 * Sends the ripples' size, spacing, centre and time to the effect and draws over the whole
 * picture. Draw recomputes all of them from the parameters and the phase, so the class needs no
 * clock step of its own.
 */
#include "effects/image/RadialWaveFX.h"

#include "core/render/Renderer.h"
#include "core/resources/DocResManager.h"
#include "core/resources/ResourceLibrary.h"

LW_RadialWaveFX::LW_RadialWaveFX()
{
    effectLink = LW_HLSLEffectFile(103, kSharedLibrary);
    speed.SetValue(50);
    timing.flags |= 1;
    classTag = 1;
}

void LW_RadialWaveFX::ReadRecord(IOF_Archive& archive, int version)
{
    // A version 1 record holds only the base's part, so the wave fields keep the values they had.
    if (version >= 2) {
        amplitude.Read(archive);
        wavelength.Read(archive);
        backgroundScale.Read(archive);
        int stored;
        archive->ReadInt(stored);
        direction.SetValue(stored);
    }
    LW_CentralBased::ReadRecord(archive, archive.ReadHead());
}

void LW_RadialWaveFX::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 3);
    amplitude.Write(archive);
    wavelength.Write(archive);
    backgroundScale.Write(archive);
    archive->WriteInt(direction.value);
    LW_CentralBased::WriteRecord(archive);
}

void LW_RadialWaveFX::Draw(LW_ABRender& renderer)
{
    // Unlike the other effects it sets no common parameters before the full-screen draw.
    const float width = static_cast<float>(renderer.GetWidth()),
                height = static_cast<float>(renderer.GetHeight());
    // A background scale of 75 on an 800 x 600 renderer gives 0.75, the height over the width.
    SetFloats(scaleParam_, {1.0f, width > 0 ? 75 / backgroundScale.result * height / width : 0});

    const ViewportInfo& view = GetViewportInfo();
    const D3DXVECTOR3& c = centre.value;
    SetFloats(centreParam_, {view.width > 0 ? c.x / static_cast<float>(view.width) : 0,
                             view.height > 0 ? c.y / static_cast<float>(view.height) : 0});
    SetFloats(frequencyParam_, {1 / wavelength.result});
    SetFloats(amplitudeParam_, {amplitude.result * Visibility()});
    // The sign decides whether time runs forwards or backwards: phase 50 gives 4, or -4 for
    // direction 0.
    SetFloats(timeParam_, {Phase() * (direction.value ? 0.08f : -0.08f)});
    DrawFullScreen(renderer);
}
