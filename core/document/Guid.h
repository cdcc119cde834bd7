#pragma once

#include "core/Platform.h"

#include <cstring>
#include <optional>
#include <string_view>

struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof a) < 0; }
};

GUID NewGuid();

/// The 38-character registry form: braces and upper-case digits.
qmi_string GuidToText(const GUID& guid);

/// Accepts the registry form with digits of either case, and nothing else.
std::optional<GUID> GuidFromText(std::wstring_view text);
