/*
 * Shows the computer's local time as a face with two hands, each instance being a root frame with
 * two child frames. The centre kept in the rectangle's extra values and the size are the masters;
 * AC_Static derives the four edges and the root's matrix from them. The hands read the clock anew
 * whenever they are applied, so the scene's time has no part in their angle. LoadMeshes remembers
 * the element list so that a changed face image can be loaded into it later.
 */
#include "sprites/objects3d/Clock.h"

#include "core/resources/DocResManager.h"
#include "core/resources/ResourceLibrary.h"
#include "sprites/Rotations.h"

#include <ctime>

AC_Static::AC_Static(LW_ClockConstructor& owner) : ctrl(owner)
{
    callbacks_.Bind(&AC_Static::OnSizeChanged, owner.size);
    callbacks_.Bind(&AC_Static::OnRectangleChanged, owner.clockRect);
    translation = Translation(static_cast<float>(owner.CentreX()), static_cast<float>(owner.CentreY()), 0);
    scale = UniformScaling(static_cast<float>(owner.size.value));
}

// Halves as integers, so an odd size loses a pixel: centre 960 and size 401 give half 200 and the
// edges 760 and 1160.
void AC_Static::SetEdges(unsigned size)
{
    const int half = static_cast<int>(size / 2);
    ctrl.clockRect.left.SetValue(ctrl.CentreX() - half);
    ctrl.clockRect.right.SetValue(ctrl.CentreX() + half);
    ctrl.clockRect.top.SetValue(ctrl.CentreY() - half);
    ctrl.clockRect.bottom.SetValue(ctrl.CentreY() + half);
}

void AC_Static::OnSizeChanged(unsigned size)
{
    SetEdges(size);
    scale = UniformScaling(static_cast<float>(size));
}

void AC_Static::OnRectangleChanged()
{
    // The edges are recomputed from centre and size, so moving a single edge has no lasting
    // effect; the clock moves through its centre values.
    SetEdges(ctrl.size.value);
    translation = Translation(static_cast<float>(ctrl.CentreX()), static_cast<float>(ctrl.CentreY()), 0);
}

void AC_Static::Apply(LW_Frame& frame)
{
    // Matrices apply from left to right: the mesh is sized and tilted about its own origin first
    // and moved to the centre last. With size 400 and the 0.01 in the root's local matrix the mesh
    // grows by 4.
    frame.world = scale * frame.local * translation;
}

std::optional<ClockTime> AC_ClockArrow::SystemTime()
{
    const __time64_t now = _time64(nullptr);
    // The result points into a buffer of the C runtime that later calls overwrite, so the fields
    // are copied out at once.
    const tm* local = _localtime64(&now);
    if (!local)
        return std::nullopt;
    return ClockTime{local->tm_hour, local->tm_min, local->tm_sec};
}

// The hour hand at 15:30 gives (3 + 0.5) * 30 = 105 degrees, the minute hand at 30 minutes 15
// seconds (0.25 + 30) * 6 = 181.5. Seconds do not move the hour hand.
float AC_ClockArrow::Angle(const ClockTime& time) const
{
    const auto minutes = static_cast<float>(time.minutes);
    if (hour)
        return (static_cast<float>(time.hours % 12) + minutes / 60) * 30;
    return (static_cast<float>(time.seconds) / 60 + minutes) * 6;
}

void AC_ClockArrow::Apply(LW_Frame& frame)
{
    // A clock that cannot be read leaves the hand where it was.
    if (const std::optional<ClockTime> now = timeSource())
        turned_ = frame.local * RotationY(Angle(*now));
    // Until a first reading succeeds the hand stays at its local matrix, which is twelve o'clock.
    frame.world = turned_.value_or(frame.local);
}

LW_ClockConstructor::LW_ClockConstructor() : handsImage(kHandsImageId, kSharedLibrary)
{
    const ViewportInfo& view = GetViewportInfo();
    clockRect.extra[0].value = view.width / 2;
    clockRect.extra[1].value = view.height / 2;
    mesh = LW_MeshFile(kMeshId, kSharedLibrary);
    image = LW_ImageFileLink(kFaceImageId, kSharedLibrary);
    size.value = 400;
    BindFaceControl();
}

// Nothing of this class is copied unless it is named here, so a new member needs its own line. The
// callback list starts empty and is bound to this object, not to the source.
LW_ClockConstructor::LW_ClockConstructor(const LW_ClockConstructor& other)
    : LW_3D_Obj_Ctrl(other), handsImage(other.handsImage)
{
    clockRect.left.value = other.clockRect.left.value;
    clockRect.right.value = other.clockRect.right.value;
    clockRect.top.value = other.clockRect.top.value;
    clockRect.bottom.value = other.clockRect.bottom.value;
    clockRect.extra[0].value = other.clockRect.extra[0].value;
    clockRect.extra[1].value = other.clockRect.extra[1].value;
    BindFaceControl();
}

void LW_ClockConstructor::BindFaceControl()
{
    callbacks_.Bind(&LW_ClockConstructor::ReloadFace, image);
}

// Reads in the order Save writes. The caller has already taken this class's head; the base record
// has one of its own, read just before it.
void LW_ClockConstructor::ReadRecord(IOF_Archive& archive, int)
{
    ReadMediaRectangle(archive, clockRect);
    ReadImageFileLink(archive, handsImage);
    LW_3D_Obj_Ctrl::ReadRecord(archive, archive.ReadHead());
}

void LW_ClockConstructor::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    WriteMediaRectangle(archive, clockRect);
    WriteImageFileLink(archive, handsImage);
    LW_3D_Obj_Ctrl::Save(archive);
}

void LW_ClockConstructor::GetPlacementQuad(QuadGeometry& quad) const
{
    quad =
        RectangleQuad(static_cast<float>(clockRect.left.value), static_cast<float>(clockRect.top.value),
                      static_cast<float>(clockRect.right.value), static_cast<float>(clockRect.bottom.value));
}

// The order matters: AttachBodyAndParts gives the roots to element 0 and the hands to element 1.
// Both share one mesh and differ in their image.
void LW_ClockConstructor::LoadMeshes(std::vector<MeshElement>& elements)
{
    elements.resize(2);
    SetMeshResources(elements[0], mesh, image);
    SetMeshResources(elements[1], mesh, handsImage);
    elements[0].transparent = elements[1].transparent = true;
    elementsRef = &elements;
}

void LW_ClockConstructor::AttachAnimators(const std::vector<FrameTree>& roots,
                                          std::vector<MeshElement>& elements)
{
    AttachBodyAndParts(roots, elements);
}

FrameTree LW_ClockConstructor::BuildFrameTree()
{
    FrameTree tree;
    tree.Root().controller = std::make_unique<AC_Static>(*this);
    tree.Root().local = UniformScaling(0.01f) * RotationX(90);
    LW_Frame& hourHand = tree.AddChild();
    // The shared mesh is squeezed into a narrow strip and pushed off the origin along z, so the
    // later turn about y swings it round the centre.
    hourHand.local = Scaling(0.01f, 1, 0.3f) * Translation(0, 0, 10);
    hourHand.controller = std::make_unique<AC_ClockArrow>(true);
    LW_Frame& minuteHand = tree.AddChild();
    minuteHand.local = Scaling(0.01f, 1, 0.38f) * Translation(0, 0, 13);
    minuteHand.controller = std::make_unique<AC_ClockArrow>(false);
    return tree;
}

std::unique_ptr<LW_3D_Obj_Ctrl> LW_ClockConstructor::Clone() const
{
    return std::make_unique<LW_ClockConstructor>(*this);
}

// Does nothing before LoadMeshes or after ForgetElements, when there is no list to write to.
void LW_ClockConstructor::ReloadFace()
{
    if (elementsRef && !elementsRef->empty())
        SetMeshResources(elementsRef->front(), mesh, image);
}
