#pragma once

#include "core/Platform.h"

#include <vector>

struct PathSample {
    D3DXVECTOR3 position{0, 0, 0};
    /// The unit tangent; zero where the curve has none.
    D3DXVECTOR3 direction{0, 0, 0};
    /// To the next sample; 0 for the last.
    float length = 0;
    /// From the start of the path to the next sample; 0 for the last.
    float endDistance = 0;
};

/// A cursor on samples that it does not own and that may be rebuilt under it.
///
/// The moves return false at the end of the path. With fewer than two samples they return false and leave
/// position and direction alone. An offset displaces sideways, towards (direction.y, -direction.x).
class PathWalker {
public:
    explicit PathWalker(const std::vector<PathSample>& samples) : samples_(&samples) {}

    /// How many segments a move would touch, the current one included; 0 for no move.
    int CountSegmentsAhead(float step) const;
    /// Moves to the next sample if the step reaches it, leaving the rest in `step`; false when it does not.
    bool StepSegment(float& step, D3DXVECTOR3& position, D3DXVECTOR3& direction);
    /// The step counts from the start of the current segment.
    bool Advance(float step, D3DXVECTOR3& position, D3DXVECTOR3& direction);
    /// The step counts from the walker's place. The direction is the displaced chord, not normalised.
    bool AdvanceOffset(float step, float offset, D3DXVECTOR3& position, D3DXVECTOR3& direction);
    /// Goes to a distance from the start of the path.
    bool SeekOffset(float target, float offset, D3DXVECTOR3& position, D3DXVECTOR3& direction);
    /// The index is clamped to the samples. Does not move the walker.
    bool AtSampleOffset(float offset, int index, D3DXVECTOR3& position, D3DXVECTOR3& direction) const;

    int segment = 0;
    /// Travelled into the segment.
    float distance = 0;

private:
    int Last() const { return static_cast<int>(samples_->size()) - 1; }
    const PathSample& At(int index) const { return (*samples_)[index]; }

    void PlaceOnSample(int index, D3DXVECTOR3& position, D3DXVECTOR3& direction) const;
    void PlaceOnChord(float along, D3DXVECTOR3& position, D3DXVECTOR3& direction) const;
    void PlaceBeside(float offset, D3DXVECTOR3& position, D3DXVECTOR3& direction) const;
    void MoveToEnd();

    const std::vector<PathSample>* samples_;
};
