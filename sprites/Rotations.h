/*
 * Thin wrappers that build D3DX matrices and return them by value. D3DX works with row vectors, so
 * in a product A * B the turn A acts first.
 */
#pragma once

#include "core/math/Scalar.h"
#include "core/math/Transform.h"

// Rotations about the axes, in degrees.

inline D3DXMATRIX RotationX(float degrees)
{
    D3DXMATRIX rotation;
    return *D3DXMatrixRotationX(&rotation, Radians(degrees));
}

inline D3DXMATRIX RotationY(float degrees)
{
    D3DXMATRIX rotation;
    return *D3DXMatrixRotationY(&rotation, Radians(degrees));
}

inline D3DXMATRIX RotationZ(float degrees)
{
    D3DXMATRIX rotation;
    return *D3DXMatrixRotationZ(&rotation, Radians(degrees));
}

inline D3DXMATRIX UniformScaling(float factor)
{
    return Scaling(factor, factor, factor);
}

/// A direction or point turned by a matrix.
inline D3DXVECTOR3 Turned(const D3DXVECTOR3& vector, const D3DXMATRIX& rotation)
{
    // TransformCoord takes the input's w as 1, so a matrix with a translation would shift a
    // direction too.
    D3DXVECTOR3 result;
    return *D3DXVec3TransformCoord(&result, &vector, &rotation);
}
