#pragma once

#include "effects/image/ImageEffect.h"

/// An image effect about a centre in picture pixels.
class LW_CentralBased : public LW_FX_Constructor {
public:
    static constexpr const wchar_t* kRecordName = L"LW_CentralBased";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override { WriteRecord(archive); }
    void WriteRecord(IOF_Archive& archive) const;

    /// A new object, one that does not keep its GUID, is first centred on the picture.
    void LoadEffect(const TextureRef& mask) override;

    /// This class's LoadEffect with a 2 x 2 grid over the region.
    void LoadCentredEffectWithGrid(const TextureRef& mask);

    MediaParamT<D3DXVECTOR3> centre;

protected:
    LW_CentralBased() = default;
    LW_CentralBased(const LW_CentralBased&) = default;
    LW_CentralBased& operator=(const LW_CentralBased&) = default;

    /// The centre as a fraction of the picture.
    void SetCentre(EffectHandle& parameter);
    /// The record without its head, as the line record holds it.
    void WriteCentreAndBase(IOF_Archive& archive) const;
};
