#pragma once

#include "core/Platform.h"

#include <cmath>

/// The vector over its length; zero where the length is not above 0, which a NaN, a zero vector or one so
/// short that its squares vanish give.
inline D3DXVECTOR3 Normalised(const D3DXVECTOR3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0 ? D3DXVECTOR3(v.x / length, v.y / length, v.z / length) : D3DXVECTOR3(0, 0, 0);
}
