#pragma once

#include "sprites/objects3d/Obj3DCtrl.h"

#include <optional>

class LW_ClockConstructor;

/// Places the clock: its size and the centre of its square.
class AC_Static final : public LW_AnimationBase {
public:
    explicit AC_Static(LW_ClockConstructor& owner);

    void Apply(LW_Frame& frame) override;

    LW_ClockConstructor& ctrl;
    D3DXMATRIX scale;
    D3DXMATRIX translation;

private:
    void OnSizeChanged(unsigned size);
    void OnRectangleChanged();
    void SetEdges(unsigned size);

    ParamCallbackList<AC_Static> callbacks_{this};
};

/// A wall-clock time of day.
struct ClockTime {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

/// Turns a hand to the computer's local time, whatever the scene's time.
class AC_ClockArrow final : public LW_AnimationBase {
public:
    using TimeSource = std::optional<ClockTime> (*)();

    explicit AC_ClockArrow(bool hourHand) : hour(hourHand) {}

    void Apply(LW_Frame& frame) override;
    /// In degrees from twelve o'clock.
    float Angle(const ClockTime& time) const;

    /// The local time now; nothing when it cannot be had.
    static std::optional<ClockTime> SystemTime();
    /// Tests put their own clock here.
    static inline TimeSource timeSource = SystemTime;

    bool hour;

private:
    /// What the last reading gave, kept for an update that cannot read the clock.
    std::optional<D3DXMATRIX> turned_;
};

/// An analogue clock showing the local time, in a square of its own.
class LW_ClockConstructor final : public LW_3D_Obj_Ctrl {
public:
    static constexpr const wchar_t* kClassName = L"LW_ClockConstructor";
    static constexpr int kMeshId = 70;
    static constexpr int kFaceImageId = 71;
    static constexpr int kHandsImageId = 72;

    LW_ClockConstructor();
    /// With a face control of its own and no elements yet.
    LW_ClockConstructor(const LW_ClockConstructor& other);

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    void GetPlacementQuad(QuadGeometry& quad) const override;
    bool HitTest(float x, float y) const override { return clockRect.HitTest(x, y); }
    void LoadMeshes(std::vector<MeshElement>& elements) override;
    void AttachAnimators(const std::vector<FrameTree>& roots, std::vector<MeshElement>& elements) override;
    FrameTree BuildFrameTree() override;
    bool ClassFlag() const override { return true; }
    std::unique_ptr<LW_3D_Obj_Ctrl> Clone() const override;
    void ForgetElements() override { elementsRef = nullptr; }

    /// The face image has changed.
    void ReloadFace();

    int CentreX() const { return clockRect.extra[0].value; }
    int CentreY() const { return clockRect.extra[1].value; }

    /// Its two further values are the centre.
    MediaRectangle clockRect;
    LW_ImageFileLink handsImage;
    std::vector<MeshElement>* elementsRef = nullptr;

private:
    void BindFaceControl();

    ParamCallbackList<LW_ClockConstructor> callbacks_{this};
};
