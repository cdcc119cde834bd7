#pragma once

#include "core/params/ScaledParam.h"

/// 0x00BBGGRR.
class SmartCOLORREF : public MediaParamT<unsigned long> {
public:
    explicit SmartCOLORREF(COLORREF color = 0) : MediaParamT(color) {}
};

/// Red, green and blue of a COLORREF (0x00BBGGRR), from 0 to 1.
inline D3DXVECTOR3 ColourOf(COLORREF colour)
{
    return {static_cast<float>(colour & 0xFF) / 255, static_cast<float>(colour >> 8 & 0xFF) / 255,
            static_cast<float>(colour >> 16 & 0xFF) / 255};
}

struct TransparentColor {
    uint8_t Alpha() const { return transparency.result; }

    void Read(IOF_Archive& archive);
    void Write(IOF_Archive& archive) const;

    SmartCOLORREF color{0xFFFFFF};
    /// In percent.
    UINTSclaleTo<unsigned char> transparency{0, -2.55f, 255.0f};
};

/// Keeps an RGB colour in step with its hue (degrees), saturation and brightness (percent).
class SmartColorHSB final : public MediaControl {
public:
    SmartColorHSB();
    SmartColorHSB(const SmartColorHSB& other);

    void OnChange(MediaControl* sender) override;

    /// The record holds the RGB colour too, so reading recomputes nothing.
    void Read(IOF_Archive& archive);
    void Write(IOF_Archive& archive) const;

    MediaParamT<unsigned> hue;
    MediaParamT<unsigned> saturation;
    MediaParamT<unsigned> brightness;
    float red = 0;
    float green = 0;
    float blue = 0;
    /// Set to 1 by every recomputation.
    float changed = 0;
};
