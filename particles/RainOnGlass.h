#pragma once

#include "particles/Emitters.h"
#include "particles/ParticleSystemCtrl.h"

#include <array>
#include <cstdint>

/// Raindrops that land on a pane inside a rectangle, merge where they overlap and run down once they are big
/// enough. The texture is a 2 x 2 atlas of drop pictures.
class LW_RainOnGlass : public QMI_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"LW_RainOnGlass";

    LW_RainOnGlass();
    /// Shares the edge routine.
    LW_RainOnGlass(const LW_RainOnGlass&) = default;

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    void Attach(QMI_ParticleSystemMech& runtime) override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<LW_RainOnGlass>(*this);
    }
    /// Steps the drops once more, merges the overlapping ones and lands the new ones. Returns none.
    ParticleList Emit(float dt) override;
    float GetPrewarmTime() const override { return 15.0f; }

    /// Angle 0 is +x and angle 270 points down the screen.
    D3DXVECTOR3 FallVector() const;
    /// Counts the drops due in dt, sets them up and puts them at the back; returns how many landed.
    size_t Land(float dt);
    /// Kind, place in the atlas, size, turn and routines of a new drop.
    void SetUpDrop(ParticleBody& drop);

    QMI_RectImitter rectEmitter;
    QMI_EvenImitter rateCounter;
    UINTSclaleTo<float> runAcceleration{0, 1.0f};
    MediaDirection fallDirection;
    /// One instance for all drops; made by Attach.
    RoutineRef edgeRoutine;

private:
    /// The turn of a drop by whole degrees, as D3DXMatrixRotationZ makes it: a spread gives few angles, so
    /// each is asked of the DLL once rather than for every drop.
    const D3DXMATRIX& TurnBy(int64_t degrees);

    // It holds no state, so the drops share it.
    RoutineRef kinematic_;
    struct Turn {
        int64_t degrees = 0;
        bool made = false;
        D3DXMATRIX matrix;
    };
    std::array<Turn, 64> turns_{};
};
