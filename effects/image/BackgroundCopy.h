#pragma once

#include "effects/image/ImageEffect.h"

/// Draws the picture composed so far again, shifted by the rectangle's further values in pixels.
class LW_BackgroundCopy final : public LW_FX_Constructor {
public:
    static constexpr const wchar_t* kClassName = L"LW_BackgroundCopy";

    LW_BackgroundCopy();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    void Draw(LW_ABRender& renderer) override;
    std::unique_ptr<LW_FX_Constructor> Clone() const override
    {
        return std::make_unique<LW_BackgroundCopy>(*this);
    }

    MediaRectangle rectangle;
    /// Not 0: one more picture height.
    MediaParamT<int> verticalShift{0};
    /// Not 0: one more picture width.
    MediaParamT<int> horizontalShift{0};

private:
    EffectHandle offsetParam_{"offset"};
};
