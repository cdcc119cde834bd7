#pragma once

#include "core/Platform.h"

#include <stdexcept>

/// A scene document that is missing, truncated or malformed.
class DocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    static constexpr HRESULT code = static_cast<HRESULT>(0x8200000B);
};
