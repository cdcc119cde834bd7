#pragma once

#include "core/scene/PictureLayer.h"
#include "effects/image/FireFX.h"
#include "effects/lights/HeatHazeQuad.h"

/// A picture layer with a band of fire across the lower part of the picture and, with its heat haze on, the
/// whole finished frame shimmering through a bump map.
class LW_FlameLight : public LW_2D_Light {
public:
    static constexpr const wchar_t* kClassName = L"LW_FlameLight";
    static constexpr int kPatternId = 7;
    static constexpr int kNoiseId = 8;

    LW_FlameLight();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    void RebuildPicture() override;
    void PrepareDeviceStates() override;
    void FinishFrame(bool nested) override;
    void DrawPicture(bool nested) override;
    void UpdateCamera(float slideTime) override;
    bool AddScreenRect(std::vector<RectF>& rects) override;
    bool NeedsOffscreen() const override { return heatHaze.value == 1; }
    void OnPictureChanged() override;

    MediaParamT<int> fireShown{1};
    /// 1: on; anything else: off.
    MediaParamT<int> heatHaze{1};
    /// Moves the band down by half a percent of the picture's height for each unit.
    MediaParamT<unsigned> fireOffset{0};
    LW_FireFX fire;
    HeatHazeQuad haze;
    /// The band that the fire is drawn on.
    TexturedQuad fireQuad;
};
