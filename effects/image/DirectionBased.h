#pragma once

#include "core/params/Callbacks.h"
#include "effects/image/ImageEffect.h"

/// An image effect that acts along a direction, given as an angle, with an amount.
class LW_DirectionBased : public LW_FX_Constructor {
public:
    static constexpr const wchar_t* kRecordName = L"LW_DirectionBased";

    LW_DirectionBased();
    /// Binds its own callback, so the copy's direction follows the copy's angle.
    LW_DirectionBased(const LW_DirectionBased& other);
    LW_DirectionBased& operator=(const LW_DirectionBased& other);

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override { WriteRecord(archive); }
    /// This class's record, then the image-effect record.
    void WriteRecord(IOF_Archive& archive) const;

    /// The unit vector of the angle, measured clockwise on the screen.
    void UpdateDirection();

    UINTSclaleTo<float> amount{0, 1.0f};
    /// Degrees.
    MediaParamT<unsigned> angle{0};
    D3DXVECTOR4 direction{1, 0, 0, 0};

private:
    void BindAngle();

    ParamCallbackList<LW_DirectionBased> callbacks_{this};
};
