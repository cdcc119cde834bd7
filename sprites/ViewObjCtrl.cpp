/*
 * Ties an object to a rectangle of the view and gives it a clock and random points inside that
 * rectangle. SyncRectangle carries the fractions over to the pixel edges, and the edge handlers
 * carry a changed pixel edge back to its fraction. The edge getters multiply a fraction by the
 * view size, which comes from a HeldView while one lives.
 */
#include "sprites/ViewObjCtrl.h"

#include "core/math/Scalar.h"
#include "core/resources/DocResManager.h"

#include <cmath>

LW_ViewObjCtrl::LW_ViewObjCtrl()
{
    BindRectangleCallbacks();
}

// The callback list belongs to one object, so the copy binds its own. The clock and the held view
// are not copied but start from their defaults.
LW_ViewObjCtrl::LW_ViewObjCtrl(const LW_ViewObjCtrl& other)
    : LW_ABObj_Constructor(other), speed(other.speed.value), viewFlag(other.viewFlag), left(other.left),
      right(other.right), top(other.top), bottom(other.bottom)
{
    BindRectangleCallbacks();
}

float LW_ViewObjCtrl::ViewWidth()
{
    return static_cast<float>(GetViewportInfo().width);
}

float LW_ViewObjCtrl::ViewHeight()
{
    return static_cast<float>(GetViewportInfo().height);
}

// The earlier size is kept before it is replaced, so an inner holder gives the outer one's size
// back. Holders must therefore end in the reverse order of their making.
LW_ViewObjCtrl::HeldView::HeldView(LW_ViewObjCtrl& object) : object_(object), before_(object.held_)
{
    object.held_.emplace(ViewWidth(), ViewHeight());
}

void LW_ViewObjCtrl::ReadRecord(IOF_Archive& archive, int version)
{
    ReadMediaRectangle(archive, rectangle);
    // Read after the rectangle, so the stored fractions stand whatever the pixel edges led to.
    for (float* fraction : {&left, &right, &top, &bottom})
        archive->ReadFloat(*fraction);
    archive->ReadBool(viewFlag);
    // Version 1 has no speed, and the current value stays.
    if (version > 1)
        archive->ReadUInt(speed.value);
    LW_ABObj_Constructor::ReadRecord(archive, archive.ReadHead());
}

void LW_ViewObjCtrl::Save(IOF_Archive& archive) const
{
    archive.WriteHead(L"LW_ViewObjCtrl", 2);
    WriteMediaRectangle(archive, rectangle);
    for (float fraction : {left, right, top, bottom})
        archive->WriteFloat(fraction);
    archive->WriteBool(viewFlag);
    archive->WriteUInt(speed.value);
    LW_ABObj_Constructor::Save(archive);
}

void LW_ViewObjCtrl::Reset()
{
    // With `last` at 0 the next step measures from 0, so at a late time it takes the longest step.
    dt = last = total = 0;
}

QuadGeometry RectangleQuad(float left, float top, float right, float bottom)
{
    QuadGeometry quad;
    // The corners run bottom left, top left, bottom right, top right, as a triangle strip takes
    // them.
    const float xs[] = {left, left, right, right};
    const float ys[] = {bottom, top, bottom, top};
    for (size_t i = 0; i < quad.corners.size(); ++i) {
        quad.corners[i].x = xs[i];
        quad.corners[i].y = ys[i];
    }
    return quad;
}

void LW_ViewObjCtrl::GetPlacementQuad(QuadGeometry& quad) const
{
    quad = RectangleQuad(LeftEdge(), TopEdge(), RightEdge(), BottomEdge());
}

void LW_ViewObjCtrl::SyncRectangle()
{
    // All positions are worked out before an edge is set, since a handler may rewrite a fraction
    // from the truncated pixel: 0.3337 of 1000 becomes 333, then 0.333.
    const std::pair<MediaParamT<int>*, float> edges[] = {{&rectangle.left, LeftEdge()},
                                                         {&rectangle.right, RightEdge()},
                                                         {&rectangle.top, TopEdge()},
                                                         {&rectangle.bottom, BottomEdge()}};
    for (const auto& [edge, position] : edges)
        edge->SetValue(Truncate(position));
}

D3DXVECTOR3 LW_ViewObjCtrl::RandomPointInRect() const
{
    return RandomPointInRectInset(0, 0);
}

D3DXVECTOR3 LW_ViewObjCtrl::RandomPointInRectInset(float halfWidth, float halfHeight) const
{
    // Edges at 0 and 800 with a half width of 50 give centres from 50 to 750.
    const float x = RandomBetween(LeftEdge() + halfWidth, RightEdge() - halfWidth);
    const float y = RandomBetween(TopEdge() + halfHeight, BottomEdge() - halfHeight);
    return {x, y, 0};
}

void LW_ViewObjCtrl::StepViewClock(float now)
{
    // The cap keeps objects from leaping after a pause: at speed 100 a gap of 0.5 counts as 0.2
    // and gives a dt of 0.4.
    const float step = std::min(std::fabs(now - last), kLongestStep);
    last = now;
    dt = step * static_cast<float>(speed.value) * 0.02f;
    total += dt;
}

void LW_ViewObjCtrl::BindRectangleCallbacks()
{
    // The fractions are the source here, so the pixels are filled from them before the handlers
    // are bound.
    SyncRectangle();
    rectCallbacks_.Bind(&LW_ViewObjCtrl::OnLeftEdge, rectangle.left);
    rectCallbacks_.Bind(&LW_ViewObjCtrl::OnRightEdge, rectangle.right);
    rectCallbacks_.Bind(&LW_ViewObjCtrl::OnTopEdge, rectangle.top);
    rectCallbacks_.Bind(&LW_ViewObjCtrl::OnBottomEdge, rectangle.bottom);
}

// Without a view (a tool building a document) the fractions stay as they are.

void LW_ViewObjCtrl::OnLeftEdge(int value)
{
    // Divides by the current view, not a held one: pixel 480 of 1920 gives 0.25.
    if (const float width = ViewWidth())
        left = static_cast<float>(value) / width;
}

void LW_ViewObjCtrl::OnRightEdge(int value)
{
    if (const float width = ViewWidth())
        right = static_cast<float>(value) / width;
}

void LW_ViewObjCtrl::OnTopEdge(int value)
{
    if (const float height = ViewHeight())
        top = static_cast<float>(value) / height;
}

void LW_ViewObjCtrl::OnBottomEdge(int value)
{
    if (const float height = ViewHeight())
        bottom = static_cast<float>(value) / height;
}
