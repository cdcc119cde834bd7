#include "core/paths/PathWalker.h"

#include <algorithm>

namespace {

D3DXVECTOR3 Displaced(const PathSample& sample, float offset)
{
    return {sample.position.x + sample.direction.y * offset, sample.position.y - sample.direction.x * offset,
            0};
}

} // namespace

int PathWalker::CountSegmentsAhead(float step) const
{
    if (Last() < 1 || step == 0)
        return 0;

    float left = distance + step;
    int i = segment;
    for (; i < Last() && left > At(i).length; ++i)
        left -= At(i).length;
    return i - segment + 1;
}

bool PathWalker::StepSegment(float& step, D3DXVECTOR3& position, D3DXVECTOR3& direction)
{
    const float reach = distance + step;
    step = 0;
    if (Last() < 1)
        return false;
    if (segment >= Last()) {
        PlaceOnSample(Last(), position, direction);
        return false;
    }

    distance = 0;
    if (reach > At(segment).length) {
        step = reach - At(segment).length;
        PlaceOnSample(++segment, position, direction);
        return true;
    }
    PlaceOnChord(reach, position, direction);
    return false;
}

bool PathWalker::Advance(float step, D3DXVECTOR3& position, D3DXVECTOR3& direction)
{
    if (Last() < 1)
        return false;

    for (; segment < Last(); ++segment) {
        if (At(segment).length > step) {
            distance = step;
            PlaceOnChord(step, position, direction);
            return true;
        }
        step -= At(segment).length;
    }
    segment = Last();
    PlaceOnSample(segment, position, direction);
    return false;
}

bool PathWalker::AdvanceOffset(float step, float offset, D3DXVECTOR3& position, D3DXVECTOR3& direction)
{
    if (Last() < 1)
        return false;

    distance += step;
    for (; segment < Last() && !(At(segment).length >= distance); ++segment)
        distance -= At(segment).length;

    const bool onPath = segment < Last();
    if (!onPath)
        MoveToEnd();
    PlaceBeside(offset, position, direction);
    return onPath;
}

bool PathWalker::SeekOffset(float target, float offset, D3DXVECTOR3& position, D3DXVECTOR3& direction)
{
    if (Last() < 1 || target < 0)
        return false;

    const bool onPath = target <= At(Last() - 1).endDistance;
    if (onPath) {
        const auto first = samples_->begin();
        segment =
            std::ranges::lower_bound(first, first + Last() - 1, target, {}, &PathSample::endDistance) - first;
        distance = std::min(target - (segment > 0 ? At(segment - 1).endDistance : 0), At(segment).length);
    } else {
        MoveToEnd();
    }
    PlaceBeside(offset, position, direction);
    return onPath;
}

bool PathWalker::AtSampleOffset(float offset, int index, D3DXVECTOR3& position, D3DXVECTOR3& direction) const
{
    if (Last() < 1)
        return false;

    const PathSample& sample = At(std::clamp(index, 0, Last()));
    position = Displaced(sample, offset);
    direction = sample.direction;
    return true;
}

void PathWalker::PlaceOnSample(int index, D3DXVECTOR3& position, D3DXVECTOR3& direction) const
{
    position = At(index).position;
    direction = At(index).direction;
}

void PathWalker::PlaceOnChord(float along, D3DXVECTOR3& position, D3DXVECTOR3& direction) const
{
    const PathSample& from = At(segment);
    PlaceOnSample(segment, position, direction);
    if (from.length > 0) {
        direction = (At(segment + 1).position - from.position) * (1 / from.length);
        position += direction * along;
    }
}

void PathWalker::PlaceBeside(float offset, D3DXVECTOR3& position, D3DXVECTOR3& direction) const
{
    const PathSample& from = At(segment);
    position = Displaced(from, offset);
    direction = Displaced(At(segment + 1), offset) - position;
    if (from.length > 0)
        position += direction * (distance / from.length);
}

void PathWalker::MoveToEnd()
{
    segment = Last() - 1;
    distance = At(segment).length;
}
