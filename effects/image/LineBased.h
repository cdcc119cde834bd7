#pragma once

#include "core/params/DirectionParams.h"
#include "effects/image/CentralBased.h"

/// An image effect along a line through its centre. The line equations A x + B y + C = 0 are in coordinates
/// of the picture scaled to 1 x 1.
class LW_LineBased : public LW_CentralBased {
public:
    static constexpr const wchar_t* kRecordName = L"LW_LineBased";

    /// The record holds the centre itself, without the central record's head.
    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override { WriteRecord(archive); }
    void WriteRecord(IOF_Archive& archive) const;

    /// Centres a new object, then computes the line equations.
    void LoadEffect(const TextureRef& mask) override;

    /// Ln along the line and Lt along its normal, both of unit normal. A picture without size or a line of
    /// no length keeps the equations as they were.
    void UpdateLines();
    /// As UpdateLines, but Lt keeps the length of the normal in scaled coordinates.
    void UpdateLinesUnscaled();
    /// SetCommonParams, "Center", "Ln", "Lt", "t" and "n".
    void SetLineParams(LW_ABRender& renderer);

    MediaDirection lineDirection;
    D3DXVECTOR3 ln{0, 0, 0};
    D3DXVECTOR3 lt{0, 0, 0};

protected:
    LW_LineBased() = default;
    LW_LineBased(const LW_LineBased&) = default;
    LW_LineBased& operator=(const LW_LineBased&) = default;

private:
    void ComputeLines(bool scaleNormal);

    EffectHandle centreParam_{"Center"};
    EffectHandle lnParam_{"Ln"};
    EffectHandle ltParam_{"Lt"};
    EffectHandle tParam_{"t"};
    EffectHandle nParam_{"n"};
};
