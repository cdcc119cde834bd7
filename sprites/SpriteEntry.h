#pragma once

#include "core/math/Scalar.h"
#include "sprites/BaseSpriteProp.h"

#include <cmath>

/// The state of one sprite. The sprite systems give most of its fields their meaning.
struct alignas(64) SpriteEntry {
    /// The common set-up of a new sprite: size from the image's aspect, one scale draw.
    void Init(const LW_BaseSpriteProp& ctrl);
    /// Run right after Init: one draw for the sign of the alpha rate.
    void InitState(const LW_BaseSpriteProp& ctrl);
    void ResetTimers() { timer = timer2 = value1 = value2 = 0; }
    /// Keeps the turn by this angle as D3DX makes it.
    void SetTurn(float angle);
    /// The turn's whole matrix.
    D3DXMATRIX Turn() const
    {
        return {turn[0], turn[1], 0, 0, turn[2], turn[3], 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    }
    /// Half sizes from the system's size, this sprite's scale and the image's aspect: the longer side is
    /// size x scale.
    void Shape(const LW_BaseSpriteProp& ctrl);
    /// The system's colour at the system's alpha times this sprite's.
    void Colour(const LW_BaseSpriteProp& ctrl)
    {
        colour =
            ctrl.VertexColour(static_cast<uint8_t>(Truncate(static_cast<float>(ctrl.AlphaByte()) * alpha)));
    }
    /// Pulses the alpha factor between the system's bounds; with `respawn` a sprite that fades out is placed
    /// anew first.
    void PingPongAlpha(LW_BaseSpriteProp& ctrl, bool respawn)
    {
        alpha += ctrl.dt * alphaRate;
        if (alpha < ctrl.alphaMin) {
            if (respawn)
                ctrl.InitSprite(*this);
            alpha = ctrl.alphaMin;
            alphaRate = -alphaRate;
        } else if (alpha > ctrl.alphaMax) {
            alpha = ctrl.alphaMax;
            alphaRate = -alphaRate;
        }
    }

    // Whether the quad lies wholly outside an edge of the system's rectangle. Inline: a system asks a sprite
    // several of them a frame.
    bool OutLeft(const LW_BaseSpriteProp& ctrl) const { return ctrl.LeftEdge() > pos.x + std::fabs(halfW); }
    bool OutRight(const LW_BaseSpriteProp& ctrl) const { return pos.x - std::fabs(halfW) > ctrl.RightEdge(); }
    bool OutTop(const LW_BaseSpriteProp& ctrl) const { return ctrl.TopEdge() > pos.y + std::fabs(halfH); }
    bool OutBottom(const LW_BaseSpriteProp& ctrl) const
    {
        return pos.y - std::fabs(halfH) > ctrl.BottomEdge();
    }
    // Whether it reaches past it; a negative half size counts as it stands.
    bool CrossLeft(const LW_BaseSpriteProp& ctrl) const { return ctrl.LeftEdge() > pos.x - halfW; }
    bool CrossRight(const LW_BaseSpriteProp& ctrl) const { return pos.x + halfW > ctrl.RightEdge(); }
    bool CrossTop(const LW_BaseSpriteProp& ctrl) const { return ctrl.TopEdge() > pos.y - halfH; }
    bool CrossBottom(const LW_BaseSpriteProp& ctrl) const { return pos.y + halfH > ctrl.BottomEdge(); }

    // The fields lie in the order of their use: first the 64 bytes that the quad writer reads, then what
    // the motion of most systems reads and writes besides, then the rest. A frame's two walks through the
    // array then stream one and two cache lines of each sprite.

    /// The quad's centre in view pixels.
    D3DXVECTOR3 pos{0, 0, 0};
    float halfW = 0;
    float halfH = 0;
    D3DXVECTOR3 axisX{1, 0, 0};
    D3DXVECTOR3 axisY{0, 1, 0};
    float uMin = 0;
    float uMax = 1;
    float vMin = 0;
    float vMax = 1;
    /// Before the timeline's fade.
    D3DCOLOR colour = 0;

    D3DXVECTOR3 vel{0, 0, 0};
    D3DXVECTOR3 dir{0, 0, 0};
    float alpha = 1;
    float alphaRate = 0;
    float timer = 0;
    float timer2 = 0;
    float value1 = 0;
    float value2 = 0;
    int state = -1;
    int counter = 0;
    float scale = 1;
    bool flag = false;

    /// Height over width of one frame of the image.
    float aspect = 1;
    /// A turn about z, the upper left of its matrix (_11, _12, _21, _22), the rest of which is the
    /// identity's: the whole matrix would take a cache line of its own.
    float turn[4]{1, 0, 0, 1};
};
