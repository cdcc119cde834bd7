#pragma once

#include "core/Platform.h"

#include <optional>
#include <span>
#include <string_view>

struct NamedValue {
    std::string_view name;
    DWORD value;
};

/// A state that an effect can set.
struct StateInfo {
    /// Case does not count.
    std::optional<DWORD> FindValue(std::string_view word) const;
    /// Whether a sampler can hold it, and not only a pass.
    bool BelongsToSampler() const;

    std::string_view name;
    /// Its number in the effect format, which is not the device's.
    DWORD operation;
    std::span<const NamedValue> values = {};
    D3DXPARAMETER_TYPE type = D3DXPT_INT;
};

/// Case does not count; null for an unknown name.
const StateInfo* FindState(std::string_view name);
