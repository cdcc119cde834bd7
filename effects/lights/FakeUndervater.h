#pragma once

#include "core/scene/PictureLayer.h"
#include "effects/image/UnderwaterFX.h"

/// A picture layer that composes the slide off-screen, objects included, and shows it through an underwater
/// wobble.
class FakeUndervater final : public LW_2D_Light {
public:
    static constexpr const wchar_t* kClassName = L"FakeUndervater";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    void RebuildPicture() override;
    void UpdateCamera(float slideTime) override;
    /// Without its effect the composite is drawn plainly.
    void FinishFrame(bool nested) override;
    bool AddScreenRect(std::vector<RectF>& rects) override;
    bool NeedsOffscreen() const override { return true; }

    LW_UnderwaterFX effect;
};
