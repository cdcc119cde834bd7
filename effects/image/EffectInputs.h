#pragma once

#include "core/params/ColorParams.h"
#include "core/resources/DocResManager.h"

// What several image effects hand their shaders.

/// The current frame of a link's image in the current resource manager; null without a manager or a frame.
inline TextureRef CurrentFrameOf(const LW_ImageFileLink& link)
{
    LW_DocResManager* resources = TlsDocResManager.Get();
    return resources ? TextureRef(resources->GetTexture(link).CurrentFrame()) : TextureRef();
}

/// The first frame of a link's image in the current resource manager; empty without a manager or a frame.
inline TextureInfo FirstFrameOf(const LW_ImageFileLink& link)
{
    LW_DocResManager* resources = TlsDocResManager.Get();
    return resources ? resources->GetTexture(link).GetFirstFrame() : TextureInfo();
}

/// A colour stored as an int32, without notification.
inline void ReadColour(IOF_Archive& archive, SmartCOLORREF& colour)
{
    int stored;
    archive->ReadInt(stored);
    colour.value = static_cast<COLORREF>(stored);
}

inline void WriteColour(IOF_Archive& archive, const SmartCOLORREF& colour)
{
    archive->WriteInt(static_cast<int>(colour.value));
}
