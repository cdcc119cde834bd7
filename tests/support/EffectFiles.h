#pragma once

#include "tools/support/EffectFiles.h"

#include <string_view>

/// The compiled form of res/effects/NAME.effect.
inline qmi_string BuiltEffect(std::wstring_view name)
{
    return qmi_string(LW_BUILD_DIR L"/res/effects/").append(name).append(L".fxo");
}

/// The compiled form of tests/fixtures/NAME.effect.
inline qmi_string FixtureEffect(std::wstring_view name)
{
    return qmi_string(LW_BUILD_DIR L"/tests/fixtures/").append(name).append(L".fxo");
}
