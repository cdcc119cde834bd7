#include "core/render/Frame.h"

void LW_Frame::UpdateWorld(const D3DXMATRIX* parent)
{
    if (controller)
        controller->Apply(*this);
    else
        world = local;

    if (parent)
        world *= *parent;
    for (LW_Frame* child : children)
        child->UpdateWorld(&world);
}
