#pragma once

#include "core/params/ScaledParam.h"
#include "sprites/objects3d/Obj3DCtrl.h"

class LW_ButterflyConstructor;

/// Flaps one wing frame: the body's animator writes its matrix.
class AC_ButterflyWing final : public LW_AnimationBase {
public:
    void Apply(LW_Frame& frame) override;

    D3DXMATRIX matrix = Identity();
    bool cullFlag = true;
};

/// The flight of one butterfly: banking turns, gliding descents and turn-backs at the rectangle's edges.
class AC_Butterfly final : public LW_AnimationBase {
public:
    /// Draws the start point and the heading.
    AC_Butterfly(LW_ButterflyConstructor& owner, AC_ButterflyWing& first, AC_ButterflyWing& second);

    void Apply(LW_Frame& frame) override;

    LW_ButterflyConstructor& ctrl;
    AC_ButterflyWing& wing1;
    AC_ButterflyWing& wing2;
    float flap = 0;
    float flapRate = 100;
    float flapMax = 55;
    float flapMin = -55;
    D3DXVECTOR3 position;
    float vSpeed = 50, vSpeedTarget = 50, vSpeedRate = 250;
    float heading, headingTarget, headingRate = 350;
    float roll = 0, rollTarget = 0, rollRate = 50;
    float hSpeed = 50, hSpeedTarget = 50, hSpeedRate = 350;
    D3DXMATRIX tilt;
    D3DXMATRIX mirror = Scaling(-1, 1, 1);
    D3DXMATRIX scale = Identity();
    enum Mode { Flying = 0, Gliding = 1 };
    int mode = Flying;
    int requestedMode = Flying;
    float lastDecision = 0;

private:
    void OnSizeChanged(unsigned size);
    /// Turns back at the rectangle's edges.
    void KeepInside();
    void ChangeMode();
    void Decide();

    ParamCallbackList<AC_Butterfly> callbacks_{this};
};

/// Butterflies: a body and two flapping wings each.
class LW_ButterflyConstructor final : public LW_3D_Obj_Ctrl {
public:
    static constexpr const wchar_t* kClassName = L"LW_ButterflyConstructor";
    static constexpr int kBodyImageId = 6;
    static constexpr int kBodyMeshId = 68;
    static constexpr int kWingMeshId = 69;

    LW_ButterflyConstructor();
    LW_ButterflyConstructor(const LW_ButterflyConstructor&) = default;

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    void LoadMeshes(std::vector<MeshElement>& elements) override;
    void AttachAnimators(const std::vector<FrameTree>& roots, std::vector<MeshElement>& elements) override;
    FrameTree BuildFrameTree() override;
    std::unique_ptr<LW_3D_Obj_Ctrl> Clone() const override;

    LW_ImageFileLink bodyImage;
    LW_MeshFile bodyMesh;
    /// Only stored and copied.
    UINTSclaleTo<float> storedParam1{50};
    UINTSclaleTo<float> storedParam2{50};
    float wingScale = 1;
};
