#pragma once

#include "core/params/Callbacks.h"
#include "core/params/ShapeParams.h"
#include "core/scene/DocumentObject.h"

#include <optional>
#include <utility>

/// The quad of a rectangle, its texture coordinates the defaults.
QuadGeometry RectangleQuad(float left, float top, float right, float bottom);

/// A document object that lives inside a rectangle of the view.
///
/// The rectangle is kept twice: as fractions of the view size, which the behaviour uses, and as whole view
/// pixels, which is what an editor changes. Controls on the pixel edges keep the fractions in step.
class LW_ViewObjCtrl : public LW_ABObj_Constructor {
public:
    static constexpr float kLongestStep = 0.2f;

    LW_ViewObjCtrl();
    /// The copy's edges are whole pixels of the view current at copy time, and its fractions follow them.
    LW_ViewObjCtrl(const LW_ViewObjCtrl& other);
    LW_ViewObjCtrl& operator=(const LW_ViewObjCtrl&) = delete;

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    void Reset() override;

    virtual void GetPlacementQuad(QuadGeometry& quad) const;
    virtual bool HitTest(float /*x*/, float /*y*/) const { return false; }

    /// Sets each pixel edge from its fraction, notifying only the edges that change.
    void SyncRectangle();
    D3DXVECTOR3 RandomPointInRect() const;
    /// Keeps a quad of these half sizes inside the rectangle.
    D3DXVECTOR3 RandomPointInRectInset(float halfWidth, float halfHeight) const;
    /// Time running backwards advances the clock too.
    void StepViewClock(float now);

    float LeftEdge() const { return HeldWidth() * left; }
    float RightEdge() const { return HeldWidth() * right; }
    float TopEdge() const { return HeldHeight() * top; }
    float BottomEdge() const { return HeldHeight() * bottom; }

    static float ViewWidth();
    static float ViewHeight();

    /// While it lives, the edges take the view's size as it was when it was made. The view stays as it is
    /// while the sprites of a frame move, and each edge would otherwise look up the thread's resource
    /// manager.
    class HeldView {
    public:
        explicit HeldView(LW_ViewObjCtrl& object);
        HeldView(const HeldView&) = delete;
        HeldView& operator=(const HeldView&) = delete;
        ~HeldView() { object_.held_ = before_; }

    private:
        LW_ViewObjCtrl& object_;
        const std::optional<std::pair<float, float>> before_;
    };

    MediaRectangle rectangle;
    /// 50 runs the view clock at real time.
    MediaParamT<unsigned> speed{50};
    /// Only stored and copied.
    bool viewFlag = false;
    float left = 0;
    float right = 1;
    float top = 0;
    float bottom = 1;
    float dt = 0;
    float total = 0;
    float last = 0;

private:
    float HeldWidth() const { return held_ ? held_->first : ViewWidth(); }
    float HeldHeight() const { return held_ ? held_->second : ViewHeight(); }

    void BindRectangleCallbacks();
    void OnLeftEdge(int value);
    void OnRightEdge(int value);
    void OnTopEdge(int value);
    void OnBottomEdge(int value);

    ParamCallbackList<LW_ViewObjCtrl> rectCallbacks_{this};
    /// Width and height, while a HeldView lives.
    std::optional<std::pair<float, float>> held_;
};
