/*
 * Gives a new sprite its starting state: Init fixes the aspect, draws a random scale and derives
 * the half sizes, then InitState clears the counters and sets the alpha and colour.
 */
#include "sprites/SpriteEntry.h"

#include "core/math/Scalar.h"
#include "core/resources/DocResManager.h"
#include "sprites/BaseSpriteProp.h"

#include <cmath>

namespace {

float ImageAspect(const LW_BaseSpriteProp& ctrl)
{
    LW_DocResManager* resources = TlsDocResManager.Get();
    return resources ? resources->GetTexture(ctrl.image).aspect : 1.0f;
}

} // namespace

void SpriteEntry::Init(const LW_BaseSpriteProp& ctrl)
{
    dir = vel = pos = {0, 0, 0};
    vMin = vMax = uMin = uMax = 0;

    aspect = ImageAspect(ctrl);
    // A strip's frames lie side by side, so an 8-frame strip of 512 x 64 has 0.125 * 8 = 1 for one
    // frame.
    if (ctrl.animated)
        aspect *= static_cast<float>(ctrl.StripFrames());
    axisX = {1, 0, 0};
    axisY = {0, 1, 0};
    pos = {100, 100, 0};
    // Drawn before Shape, which multiplies by it.
    scale = RandomBetween(ctrl.scaleMin, ctrl.scaleMax);

    Shape(ctrl);
    vMin = 0;
    vMax = 1;
    uMin = 0;
    uMax = 1;
}

void SpriteEntry::InitState(const LW_BaseSpriteProp& ctrl)
{
    counter = 0;
    flag = false;
    value1 = value2 = 0;
    state = -1;
    timer = timer2 = 0;
    alpha = 1;
    alphaRate = std::rand() % 2 ? -ctrl.alphaRate : ctrl.alphaRate;
    Colour(ctrl);
}

void SpriteEntry::SetTurn(float angle)
{
    D3DXMATRIX turned;
    D3DXMatrixRotationZ(&turned, angle);
    turn[0] = turned._11;
    turn[1] = turned._12;
    turn[2] = turned._21;
    turn[3] = turned._22;
}

void SpriteEntry::Shape(const LW_BaseSpriteProp& ctrl)
{
    // Size 100 at scale 1 gives half sizes of 50 x 25 for an aspect of 0.5, and 25 x 50 for 2.
    const float half = static_cast<float>(ctrl.size.value) * scale * 0.5f;
    if (aspect < 1) {
        halfW = half;
        halfH = half * aspect;
    } else {
        halfH = half;
        halfW = half / aspect;
    }
}
