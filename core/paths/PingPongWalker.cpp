#include "core/paths/PingPongWalker.h"

#include <cmath>

D3DXVECTOR3 PingPongWalker::Next(std::span<const D3DXVECTOR3> polyline)
{
    const int last = static_cast<int>(polyline.size()) - 1;
    if (segment > last || last < 1)
        *this = {};
    if (last < 1)
        return polyline.empty() ? D3DXVECTOR3(0, 0, 0) : polyline[0];

    // After one round trip its length is known and whole trips are dropped, so two always suffice.
    const int stepsPerTrip = 2 * last;
    float tripLength = 0;
    for (int step = 1; step <= 2 * stepsPerTrip; ++step) {
        if (segment == 0 || segment == last)
            forward = segment == 0;
        const int next = forward ? segment + 1 : segment - 1;
        const D3DXVECTOR3 chord = polyline[next] - polyline[segment];
        const float length = D3DXVec3Length(&chord);
        if (length > distance && length > 0) {
            direction = chord * (1 / length);
            return polyline[segment] + direction * distance;
        }

        segment = next;
        distance -= length;
        tripLength += length;
        if (step == stepsPerTrip && tripLength > 0)
            distance = std::fmod(distance, tripLength);
    }

    distance = 0;
    return polyline[segment];
}
