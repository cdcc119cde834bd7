#pragma once

#include "core/render/Drawables.h"
#include "core/scene/RuntimeObject.h"

class LW_3D_in_2D_array;

/// How the leaves of one object drift, sway and tumble; every leaf reads them live.
struct LeafMotionSettings {
    /// Counter-clockwise on the screen from +x.
    void SetFallAngle(unsigned degrees);

    /// Diameter in pixels.
    MediaParamT<unsigned> leafSize{0};
    unsigned fallAngle = 0;
    /// On the y-down screen.
    D3DXVECTOR4 fallDirection{1, 0, 0, 0};
    /// The drift direction turned by a quarter.
    D3DXVECTOR4 swayDirection{0, -1, 0, 0};
    MediaParamT<unsigned> fallSpeed{50};
    MediaParamT<unsigned> swayAmount{0};
    /// How often a leaf may pick a new sway; 0 never.
    MediaParamT<unsigned> swayChange{0};
    MediaParamT<unsigned> spinSpeed{100};
};

/// Falling leaves over the whole view, with their mesh and texture stored in the record.
class LW_3D_in_2D_array_Constructor final : public LW_ABObj_Constructor {
public:
    static constexpr const wchar_t* kClassName = L"LW_3D_in_2D_array_Constructor";
    /// Each costs two draws every frame.
    static constexpr unsigned kMostLeaves = 1024;

    LW_3D_in_2D_array_Constructor() { motion.SetFallAngle(0); }

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<LW_ABObj> CreateRenderObject() const override;

    /// Set in the clone that a runtime object runs from.
    LW_3D_in_2D_array* runtime = nullptr;
    FileLinkData meshData;
    FileLinkData textureData;
    MediaParamT<unsigned> count{0};
    LeafMotionSettings motion;
};

/// The drift of one leaf across the view, re-entering at the opposite edge.
class LW_SreamAnim : public FrameController {
public:
    /// Draws the start point, the sway and the speed.
    explicit LW_SreamAnim(const LeafMotionSettings& motion);

    /// Moves the position; writes no matrix.
    void Apply(LW_Frame& frame) override;

    D3DXMATRIX position;
    float swaySign;
    float lastPick = 0;
    float speedFactor;
    float lastTime = 0;
    float dt = 0;
    const LeafMotionSettings& settings;
    /// The object's local time, handed over before each update.
    float now = 0;
};

/// A leaf that drifts, tumbles about three axes and swings on a short pendulum.
class LW_LeafFallAnim final : public LW_SreamAnim {
public:
    explicit LW_LeafFallAnim(const LeafMotionSettings& motion);

    void Apply(LW_Frame& frame) override;

    float spinRate1, spinAngle1, spinRate2, spinAngle2, spinRate3, spinAngle3;
    float swingRate1, swingAngle1, swingRate2, swingAngle2;
};

class LW_3D_in_2D_array final : public LW_ABObj {
public:
    explicit LW_3D_in_2D_array(std::unique_ptr<LW_3D_in_2D_array_Constructor> copy);

    void Draw(LW_ABRender& renderer) override;
    void Update(float localTime) override;

    /// Its frame part is the parent of every leaf frame.
    TexturedMesh leafMesh;
    LW_3D_in_2D_array_Constructor& ctrl;

private:
    void LoadLeafResources(const FileLinkData& mesh, const FileLinkData& texture);
    void ResizeLeaves();

    std::vector<std::unique_ptr<LW_Frame>> leaves_;
    std::vector<LW_SreamAnim*> animators_;
};
