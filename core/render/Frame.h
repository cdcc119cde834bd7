#pragma once

#include "core/math/Transform.h"

#include <memory>
#include <vector>

class LW_Frame;

/// Animates a frame in place of its local matrix.
class FrameController {
public:
    virtual ~FrameController() = default;
    /// Writes the frame's world matrix.
    virtual void Apply(LW_Frame& frame) = 0;
};

struct QMI_Frame {
    D3DXMATRIX world = Identity();
    D3DXMATRIX local = Identity();
};

struct BoundingSphere {
    float radius = 0;
    D3DXVECTOR3 centre{0, 0, 0};
};

/// The transform node under every piece of geometry.
class LW_Frame : public QMI_Frame {
public:
    LW_Frame() = default;
    /// The controller stays with the original.
    LW_Frame(const LW_Frame& other)
        : QMI_Frame(other), bounds(other.bounds), frontFace(other.frontFace), children(other.children)
    {
    }
    LW_Frame& operator=(const LW_Frame&) = delete;

    /// Brings this frame's world matrix up to date, then those of its children.
    void UpdateWorld(const D3DXMATRIX* parent = nullptr);
    void AddChild(LW_Frame* child) { children.push_back(child); }

    BoundingSphere bounds;
    std::unique_ptr<FrameController> controller;
    /// False for a mirrored instance, whose triangles wind the other way.
    bool frontFace = true;
    /// Not owned.
    std::vector<LW_Frame*> children;
};
