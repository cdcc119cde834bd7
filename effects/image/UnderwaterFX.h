#pragma once

#include "core/resources/ResourceLibrary.h"
#include "effects/image/ImageEffect.h"

/// The whole picture wobbling as if seen through moving water. Only the underwater layer makes one.
class LW_UnderwaterFX final : public LW_FX_Constructor {
public:
    static constexpr const wchar_t* kClassName = L"LW_UnderwaterFX";
    static constexpr int kEffectId = 88;

    LW_UnderwaterFX();
    LW_UnderwaterFX(const LW_UnderwaterFX&) = default;
    /// The image-effect fields, then the amplitude and frequency, notified.
    LW_UnderwaterFX& operator=(const LW_UnderwaterFX& other);

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override { WriteRecord(archive); }
    void WriteRecord(IOF_Archive& archive) const;

    /// Over the whole picture, whatever the visibility.
    void Draw(LW_ABRender& renderer) override;
    std::unique_ptr<LW_FX_Constructor> Clone() const override
    {
        return std::make_unique<LW_UnderwaterFX>(*this);
    }

    UINTSclaleTo<float> amplitude{50, 0.000125f};
    UINTSclaleTo<float> frequency{50, 0.002f, 0.001f};

private:
    EffectHandle frequency_{"frequency"};
    EffectHandle amplitude_{"amplitude"};
    EffectHandle time_{"time"};
};
