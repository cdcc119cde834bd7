/*
 * Computes a pixel projection, rotations and random directions. The rotation between two vectors
 * normalises them and hands over to the version for units, and the cone direction starts from a
 * fan direction. A fan takes one draw from the shared generator and a cone two, so each call
 * shifts the draws that follow.
 */
#include "core/math/Transform.h"

#include "core/math/Scalar.h"

#include <cmath>

D3DXMATRIX PixelProjection(float width, float height)
{
    constexpr float kDepth = 5000;
    D3DXMATRIX projection;
    return *D3DXMatrixOrthoOffCenterLH(&projection, 0, width, height, 0, -kDepth, kDepth);
}

D3DXMATRIX RotationAboutPivot(const D3DXVECTOR3& pivot, float degrees, const D3DXVECTOR3& axis)
{
    D3DXMATRIX rotation;
    D3DXMatrixRotationAxis(&rotation, &axis, Radians(degrees));
    return Translation(-pivot.x, -pivot.y, -pivot.z) * rotation * Translation(pivot.x, pivot.y, pivot.z);
}

D3DXMATRIX RotationZFromTo(const D3DXVECTOR3& from, const D3DXVECTOR3& to)
{
    D3DXVECTOR3 a, b;
    D3DXVec3Normalize(&a, &from);
    D3DXVec3Normalize(&b, &to);
    return RotationZBetweenUnits(a, b);
}

D3DXMATRIX RotationZBetweenUnits(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    D3DXVECTOR3 cross;
    D3DXVec3Cross(&cross, &a, &b);

    D3DXMATRIX rotation = Identity();
    const float length = D3DXVec3Length(&cross);
    if (length > 0) {
        // For unit vectors the cross product's length is the size of the sine, and its z gives the
        // sign. From +x to +y the sine is 1, and the row vector (0, 1) comes out as (1, 0).
        const float sine = cross.z < 0 ? -length : length;
        rotation._11 = rotation._22 = D3DXVec3Dot(&a, &b);
        rotation._12 = -sine;
        rotation._21 = sine;
    }
    return rotation;
}

D3DXVECTOR3 RandomDirectionInFan(float length, float a, float b)
{
    const float angle = Radians(RandomBetween(a, b));
    return {length * std::cos(angle), -length * std::sin(angle), 0};
}

D3DXVECTOR3 RandomDirectionInCone(float length, float a, float b)
{
    const D3DXVECTOR3 flat = RandomDirectionInFan(length, a, b);
    const float reach = (b - a) / 2;
    const float turn = Radians(RandomBetween(-reach, reach));
    // Only x is split between x and z, so the length is kept.
    return {flat.x * std::cos(turn), flat.y, -flat.x * std::sin(turn)};
}
