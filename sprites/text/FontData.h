/*
 * Describes the font of a text; two descriptions are equal when all members are.
 */
#pragma once

#include "core/params/MediaParamT.h"

struct FontData {
    int height = 32;
    int weight = 700;
    int italic = 0;
    qmi_string face = L"Arial";

    bool operator==(const FontData&) const = default;
};

class FontMediaParam : public MediaParamT<FontData> {};
