#pragma once

#include "core/render/DeviceUtil.h"
#include "core/scene/PictureLayer.h"

/// What a slide does when it becomes current, for a layer on the 800 x 600 test screen.
inline void Activate(LW_2D_Light& layer)
{
    layer.RebuildPicture();
    layer.SetViewQuad(QuadGeometry(SizeF{800, 600}));
    layer.SetCameraRunning(true);
    layer.PrepareDeviceStates();
}

/// A slide's draw without objects, over a target cleared to yellow (which a nested draw does not clear).
inline void DrawSlideFrame(LW_2D_Light& layer, bool nested)
{
    ClearTarget(0xFFFFFF00);
    const int waiting = layer.NeedsOffscreen() ? 1 : 0;
    if (waiting)
        layer.BeginOffscreen();
    layer.DrawPicture(nested);
    layer.DrawObjects({}, waiting);
    layer.FinishFrame(nested);
}
