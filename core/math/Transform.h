#pragma once

#include "core/Platform.h"

// Matrices act on row vectors: A then B is A * B.

inline D3DXMATRIX Translation(float x, float y, float z = 0)
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

inline D3DXMATRIX Scaling(float x, float y, float z = 1)
{
    return {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1};
}

inline D3DXMATRIX Identity()
{
    return Scaling(1, 1);
}

/// Maps pixels, origin top-left and y down, onto a target of the given size.
D3DXMATRIX PixelProjection(float width, float height);

D3DXMATRIX RotationAboutPivot(const D3DXVECTOR3& pivot, float degrees, const D3DXVECTOR3& axis);

/// The rotation about z by the angle between two directions; the identity for parallel or zero vectors.
/// Applied to row vectors it carries `to` onto `from`, and its callers pass their arguments accordingly.
D3DXMATRIX RotationZFromTo(const D3DXVECTOR3& from, const D3DXVECTOR3& to);
/// The same for directions already normalised as D3DXVec3Normalize does it.
D3DXMATRIX RotationZBetweenUnits(const D3DXVECTOR3& a, const D3DXVECTOR3& b);

/// A vector at a random angle between a and b degrees, counter-clockwise from +x on a y-down screen.
D3DXVECTOR3 RandomDirectionInFan(float length, float a, float b);

/// A direction in the fan, turned about y by up to half the fan's width either way.
D3DXVECTOR3 RandomDirectionInCone(float length, float a, float b);
