#pragma once

#include "core/params/ColorParams.h"
#include "core/resources/TextureGuidKey.h"
#include "core/scene/PictureLayer.h"
#include "effects/lights/LakeMesh.h"

#include <array>

/// A picture layer that turns the lower part of the picture into a lake: the band just above the horizon is
/// mirrored into it through a bump map whose matrix turns, so the reflection ripples, under a tint that
/// deepens downwards and a haze that fades upwards from the horizon.
class FakeLake2D final : public LW_2D_Light {
public:
    static constexpr const wchar_t* kClassName = L"FakeLake2D";
    /// The largest reflection copy: 128 << 5 pixels square.
    static constexpr int kLargestCopyStep = 5;

    FakeLake2D();

    void ReadRecord(IOF_Archive& archive, int version);
    /// Files the bump map in the current resource manager, so that the document stores it.
    void Save(IOF_Archive& archive) const override;

    void DrawPreparedMesh(PreparedMesh& mesh, int argument) override;
    void RebuildPicture() override;
    void PrepareDeviceStates() override;
    void DrawPicture(bool nested) override;
    void UpdateCamera(float slideTime) override;
    bool AddScreenRect(std::vector<RectF>& rects) override;
    void OnPictureChanged() override;

    MediaSpeedParam speed{50, 0.02f};
    /// The extent of the bump map's coordinates over the lake.
    UINTSclaleTo<float> waveScale{100, 0.01f};
    /// The lake's share of the picture's height; none at 0 or less.
    UINTSclaleTo<float> horizon{25, -0.005f, 0.5f};
    /// Stored for the authoring tool, which makes the bump map.
    UINTSclaleTo<float> amplitudeScale{100, 0.01f};
    /// The tint's alpha at the bottom.
    UINTSclaleTo<float> tint{31, 0.002f};
    /// The tint's alpha at the horizon is (1 - fade) x tint.
    UINTSclaleTo<float> fade{58, 0.01f};
    /// Stored for the authoring tool, which makes the bump map.
    MediaParamT<unsigned> normalMapAmplitude{7};
    /// Picture pixels.
    MediaParamT<unsigned> hazeHeight{25};
    /// The reflection is a square of 128 << copy size pixels.
    MediaParamT<int> copySize{1};
    SmartCOLORREF lakeColour{0x408000};
    TextureGuidKey textureKey;
    /// Only ever taken from the document.
    TextureRef bumpTexture;

    const LakeMesh& Mesh() const { return lakeMesh_; }
    const ColourQuad& TintQuad() const { return tintQuad_; }
    const ColourQuad& HazeQuad() const { return hazeQuad_; }
    const TextureRef& Reflection() const { return reflection_; }
    const std::array<float, 4>& BumpMatrix() const { return bumpMatrix_; }
    bool HasLake() const { return hasLake_; }

private:
    void LayoutLake();
    void PlaceColourQuads(float horizonY);
    void ApplyLakeColour();
    void ApplyBumpStages() const;
    void CopyReflection();

    ColourQuad tintQuad_;
    ColourQuad hazeQuad_;
    LakeMesh lakeMesh_;
    TextureRef reflection_;
    std::array<float, 4> bumpMatrix_{0.04f, 0, 0, 0.04f};
    bool hasLake_ = false;
};
