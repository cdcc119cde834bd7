#pragma once

#include "core/document/Archive.h"
#include "core/params/MediaParamT.h"

struct UIntRangeParam {
    explicit UIntRangeParam(unsigned low = 0, unsigned high = 0) : minimum(low), maximum(high) {}

    /// A random value of the range times 0.01. An empty range gives the minimum and draws no number.
    float RandomScaled() const;

    void Read(IOF_Archive& archive);
    void Write(IOF_Archive& archive) const;

    MediaParamT<unsigned> minimum;
    MediaParamT<unsigned> maximum;
};
