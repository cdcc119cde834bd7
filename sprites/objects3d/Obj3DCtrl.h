#pragma once

#include "core/render/Drawables.h"
#include "core/scene/RuntimeObject.h"
#include "sprites/ViewObjCtrl.h"

/// Moves a frame in place of its local matrix.
using LW_AnimationBase = FrameController;

/// One instance of a 3D object: a root frame that owns its direct children.
class FrameTree {
public:
    FrameTree() : root_(std::make_unique<LW_Frame>()) {}

    LW_Frame& Root() const { return *root_; }
    LW_Frame& AddChild();

private:
    // Declared in this order so that the children go before their root.
    std::unique_ptr<LW_Frame> root_;
    std::vector<std::unique_ptr<LW_Frame>> children_;
};

/// The texture of the image's current frame and the mesh, from the current resource manager.
void SetMeshResources(TexturedMesh& element, const LW_MeshFile& mesh, const LW_ImageFileLink& image);
/// Takes the buffers and counts of a loaded mesh, its bounding sphere into the frame part.
void AssignMeshBuffers(TexturedMesh& element, const MeshBuffers& mesh);

/// Fills the frame lists of two elements from the instance trees: every root to the first, and the children
/// of each root in front of those already in the second.
void AttachBodyAndParts(const std::vector<FrameTree>& roots, std::vector<MeshElement>& elements);

/// A document object of small textured 3D meshes inside the view rectangle, one frame tree per instance.
class LW_3D_Obj_Ctrl : public LW_ViewObjCtrl {
public:
    /// Each costs draws every frame.
    static constexpr unsigned kMostInstances = 1024;

    LW_3D_Obj_Ctrl() { speed.value = 50; }
    LW_3D_Obj_Ctrl(const LW_3D_Obj_Ctrl&) = default;

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<LW_ABObj> CreateRenderObject() const override;

    virtual void LoadMeshes(std::vector<MeshElement>& elements) = 0;
    virtual void AttachAnimators(const std::vector<FrameTree>& /*roots*/,
                                 std::vector<MeshElement>& /*elements*/)
    {
    }
    virtual FrameTree BuildFrameTree() = 0;
    virtual bool ClassFlag() const { return false; }
    virtual std::unique_ptr<LW_3D_Obj_Ctrl> Clone() const = 0;
    /// The elements that LoadMeshes was given are about to go.
    virtual void ForgetElements() {}

    MediaParamT<unsigned> count{1};
    /// Each class gives it its unit.
    MediaParamT<unsigned> size{50};
    LW_ImageFileLink image;
    LW_MeshFile mesh;
};

/// The runtime object of a 3D object: the instance trees, moved by their animators, and the meshes that
/// draw them.
class LW_3DObjArray final : public LW_ABObj {
public:
    explicit LW_3DObjArray(std::unique_ptr<LW_3D_Obj_Ctrl> clone);
    ~LW_3DObjArray() override;

    void Draw(LW_ABRender& renderer) override;
    void Update(float localTime) override;
    bool HitTest(POINT point) const override;

    /// Appends new instances or removes the oldest, then lets the object fill the element frame lists.
    void ResizeObjects(unsigned count);

    LW_3D_Obj_Ctrl& ctrl;
    // Declared in this order so that the trees go first, then the controls, then the meshes.
    std::vector<MeshElement> elements;
    ParamCallbackList<LW_3DObjArray> callbacks{this};
    std::vector<FrameTree> roots;
};
