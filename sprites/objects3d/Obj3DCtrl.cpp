/*
 * Runs a 3D object as a set of frame trees, one per instance, drawn through a few shared mesh
 * elements. The runtime object takes a clone of the document object, lets it load the meshes, and
 * asks it for a tree whenever the count grows. After each resize the class hands its frames to the
 * elements, so Update moves the trees and Draw walks the elements.
 */
#include "sprites/objects3d/Obj3DCtrl.h"

#include "core/render/Renderer.h"
#include "core/resources/DocResManager.h"

LW_Frame& FrameTree::AddChild()
{
    // The frame lives on the heap, so the root's pointer and the returned reference hold when the
    // list grows.
    LW_Frame& child = *children_.emplace_back(std::make_unique<LW_Frame>());
    root_->AddChild(&child);
    return child;
}

// Without a resource manager the element keeps what it had. The texture is the frame current at
// this call; later frames are not followed.
void SetMeshResources(TexturedMesh& element, const LW_MeshFile& mesh, const LW_ImageFileLink& image)
{
    LW_DocResManager* resources = TlsDocResManager.Get();
    if (!resources)
        return;
    element.texture = TextureRef(resources->GetTexture(image).CurrentFrame());
    AssignMeshBuffers(element, resources->GetMesh(mesh, sizeof(DX_V::PNT)));
}

void AssignMeshBuffers(TexturedMesh& element, const MeshBuffers& mesh)
{
    element.vertices.buffer = mesh.vertexBuffer;
    element.vertices.count = mesh.vertexCount;
    element.indices.buffer = mesh.indexBuffer;
    element.indices.triangleCount = mesh.faceCount;
    element.primitiveType = D3DPT_TRIANGLELIST;
    element.primitiveCount = mesh.faceCount;
    element.bounds = mesh.bounds;
}

// Needs at least two elements, as at() throws otherwise. The lists are emptied first so that no
// pointer to a removed tree remains.
void AttachBodyAndParts(const std::vector<FrameTree>& roots, std::vector<MeshElement>& elements)
{
    auto& bodies = elements.at(0).instances;
    auto& parts = elements.at(1).instances;
    bodies.clear();
    parts.clear();
    for (const FrameTree& tree : roots) {
        const auto& children = tree.Root().children;
        // Inserting in front reverses the trees but not the children: trees A and B give B1, B2,
        // A1, A2, while the bodies stay A, B.
        parts.insert(parts.begin(), children.begin(), children.end());
        bodies.push_back(&tree.Root());
    }
}

void LW_3D_Obj_Ctrl::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadUInt(count.value);
    archive->ReadUInt(size.value);
    ReadImageFileLink(archive, image);
    ReadFileLink(archive, mesh);
    LW_ViewObjCtrl::ReadRecord(archive, archive.ReadHead());
}

void LW_3D_Obj_Ctrl::Save(IOF_Archive& archive) const
{
    archive.WriteHead(L"LW_3D_Obj_Ctrl", 1);
    archive->WriteUInt(count.value);
    archive->WriteUInt(size.value);
    WriteImageFileLink(archive, image);
    WriteFileLink(archive, mesh);
    LW_ViewObjCtrl::Save(archive);
}

std::unique_ptr<LW_ABObj> LW_3D_Obj_Ctrl::CreateRenderObject() const
{
    return std::make_unique<LW_3DObjArray>(Clone());
}

LW_3DObjArray::LW_3DObjArray(std::unique_ptr<LW_3D_Obj_Ctrl> clone)
    : LW_ABObj(std::move(clone)), ctrl(static_cast<LW_3D_Obj_Ctrl&>(Document()))
{
    // Comes before the binding because a resize fills the frame lists of the elements that this
    // call creates.
    ctrl.LoadMeshes(elements);
    callbacks.Bind(&LW_3DObjArray::ResizeObjects, ctrl.count);
}

LW_3DObjArray::~LW_3DObjArray()
{
    // The elements still exist here, as members are destroyed after this body.
    ctrl.ForgetElements();
}

void LW_3DObjArray::ResizeObjects(unsigned count)
{
    const size_t wanted = std::min(count, LW_3D_Obj_Ctrl::kMostInstances);
    while (roots.size() < wanted)
        roots.push_back(ctrl.BuildFrameTree());
    // The oldest go first: shrinking from 5 to 3 removes the first two.
    if (roots.size() > wanted)
        roots.erase(roots.begin(), roots.begin() + static_cast<ptrdiff_t>(roots.size() - wanted));
    // Needed after every change, since the elements hold plain pointers to frames that may just
    // have been erased.
    ctrl.AttachAnimators(roots, elements);
}

void LW_3DObjArray::Update(float localTime)
{
    ctrl.StepViewClock(localTime);
    for (const FrameTree& tree : roots)
        tree.Root().UpdateWorld();
}

void LW_3DObjArray::Draw(LW_ABRender& renderer)
{
    for (const MeshElement& element : elements)
        renderer.DrawMeshFrames(element);
}

bool LW_3DObjArray::HitTest(POINT point) const
{
    return ctrl.HitTest(static_cast<float>(point.x), static_cast<float>(point.y));
}
