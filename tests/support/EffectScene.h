#pragma once

#include "effects/image/BrushObj.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"

/// A document of one slide whose picture covers the 800 x 600 screen pixel for pixel, played as the player
/// would play it, for drawing image effects over it.
class EffectSceneTest : public DeviceTest {
protected:
    /// Adds a document object on top of those added before.
    template <class T>
    T& Add(std::unique_ptr<T> object)
    {
        T& added = *object;
        slide.drawnDocs.insert(slide.drawnDocs.begin(), std::move(object));
        return added;
    }

    /// The picture of the slide; it should be 800 x 600.
    void SetPicture(const Image& picture);
    /// Saves and loads the document, and draws it at an application time.
    Image Play(float time = 0.5f);
    Image FrameAt(float time) { return DeviceTest::FrameAt(document, time); }

    /// The runtime object of the document object added first.
    LW_BrushObj& Brush(size_t fromBottom = 0) const;
    /// As the effect holds it now.
    std::vector<float> Parameter(const char* name, unsigned count, size_t fromBottom = 0) const;

    SceneDocument source = EmptyDocument();
    LW_SlideContainer& slide = AddSlide(source, kWhite, 800, 600);
    SceneDocument document;
};

/// A timeline that shows its object at one visibility, for effects that fade with it. It has no record.
class FixedVisibility final : public QMI_Timing {
public:
    explicit FixedVisibility(float value) { Enter(TimingState::Shown, value); }
};

inline void SetVisibility(QMI_RenderObjData& object, float visibility)
{
    object.timing.SetTimeline(LW_SafePtr<QMI_Timing>(std::make_unique<FixedVisibility>(visibility)));
}

/// The region in the strip order of its corners: top-left, bottom-left, top-right, bottom-right.
void SetRegion(LW_FX_Constructor& effect, const RectF& rect);

/// Two colours split where x reaches `edge`.
Image SplitPicture(D3DCOLOR left, D3DCOLOR right, unsigned edge, unsigned width = 800, unsigned height = 600);
