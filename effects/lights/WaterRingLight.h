#pragma once

#include "core/params/ScaledParam.h"
#include "core/scene/PictureLayer.h"
#include "effects/lights/RippleGrid.h"

/// A picture layer that shows the slide through water on which drops fall and spread into rings. In mode 1
/// the water covers the composite of the picture and every object; otherwise it replaces the picture and
/// the objects are drawn over it.
class LW_WaterRingLight final : public LW_2D_Light {
public:
    static constexpr const wchar_t* kClassName = L"LW_WaterRingLight";
    static constexpr int kOverComposite = 1;
    /// Beyond these the field grows without bound.
    static constexpr unsigned kHighestWave = 450;
    static constexpr unsigned kMostDamping = 100;

    LW_WaterRingLight();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    void DrawQuadRange(const QuadBatchMesh& batch, ID3DXEffect* effect, unsigned first,
                       unsigned count) override;
    void DrawMeshFrames(const MeshElement& element) override;
    void DrawSpriteArray(const SpriteArrayView& sprites) override;
    void DrawMeshFramesTwoSided(const TexturedMesh& mesh) override;
    void RebuildPicture() override;
    void PrepareDeviceStates() override;
    void ReleaseDeviceObjects() override;
    void FinishFrame(bool nested) override;
    void DrawPicture(bool nested) override;
    void UpdateCamera(float slideTime) override;
    void SetViewQuad(const QuadGeometry& quad) override;
    void SetPicturePosition(PicturePosition position) override;
    void DrawColorQuad(const ScreenQuad* quad) override;
    void DrawScreenImage(const TexturedScreenQuad& quad) override;
    bool AddScreenRect(std::vector<RectF>& rects) override;
    void BeginOffscreen() override;
    const TextureRef& EndOffscreen(bool clear) override;
    bool NeedsOffscreen() const override { return mode.value == kOverComposite; }

    /// Fits the grid to the picture's aspect; the water calms and one drop falls.
    void ResizeGrid();
    void DrawWater(const TextureRef& texture);

    MediaParamT<int> mode;
    MediaParamT<unsigned> waveHeight;
    MediaParamT<unsigned> rowFactor;
    MediaParamT<unsigned> resolution;
    MediaParamT<unsigned> dropStrength{50};
    MediaParamT<unsigned> damping{50};
    MediaParamT<unsigned> refractionDepth{20};
    /// Per second.
    UINTSclaleTo<float> dropRate{30, 1.0f / 60};
    UINTSclaleTo<float> specularLevel{90, 0.01f};
    UINTSclaleTo<float> specularPower{50, 0.79999995f};

    RippleGrid grid;
    D3DXVECTOR3 lightDirection{0.5f, 1.0f, -1.0f};
    D3DXCOLOR lightDiffuse{1, 1, 1, 1};
    D3DXMATRIX waterWorld = Identity();
    D3DXMATRIX view = Identity();
    /// Its translation row is where the eye stands.
    D3DXMATRIX eye = Identity();
    D3DXMATRIX projection = Identity();
    float lastDropTime = 0;

private:
    void SetMaterial() const;
    /// Makes the mode the picture's position and recomputes the view for it.
    void RecomputeView(PicturePosition position);
    template <class Draw>
    void Unlit(Draw draw);
};
