#pragma once

#include "core/document/Archive.h"
#include "core/params/Callbacks.h"
#include "core/params/MediaParamT.h"

/// An angle in degrees with the x and y axes turned by it.
class MediaDirection : public MediaParamT<unsigned> {
public:
    explicit MediaDirection(unsigned degrees = 0) : MediaParamT(degrees) { UpdateVectors(); }
    MediaDirection(const MediaDirection& other) : MediaDirection(other.value) {}

    void UpdateVectors();

    D3DXVECTOR4 direction;
    D3DXVECTOR4 normal;

private:
    SmartCalbackCtrl<MediaDirection> onAngle_{&MediaDirection::UpdateVectors, this, *this};
};

/// An emission fan around a direction.
class MediaSector : public MediaDirection {
public:
    explicit MediaSector(unsigned degrees = 0, unsigned halfWidth = 0)
        : MediaDirection(degrees), spread(halfWidth)
    {
    }

    /// A unit vector in the fan. Its angle runs the opposite way to that of `direction`; callers rely on it.
    D3DXVECTOR3 RandomDirection() const;

    void Read(IOF_Archive& archive);
    void Write(IOF_Archive& archive) const;

    /// Degrees to either side.
    MediaParamT<unsigned> spread;
};
