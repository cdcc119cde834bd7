#include "core/paths/SplinePath.h"

namespace {

constexpr int kRebuildSteps = 20;
constexpr float kHandleShare = 0.33f;

void SampleBezierSegment(const D3DXVECTOR3& b0, const D3DXVECTOR3& b1, const D3DXVECTOR3& b2,
                         const D3DXVECTOR3& b3, int steps, std::vector<PathSample>& samples)
{
    const bool sharesJoint = !samples.empty() && samples.back().position == b0;
    for (int i = sharesJoint ? 1 : 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) * (1.0f / static_cast<float>(steps));
        const float u = 1 - t;
        const D3DXVECTOR3 tangent = 3 * u * u * (b1 - b0) + 6 * u * t * (b2 - b1) + 3 * t * t * (b3 - b2);

        PathSample& sample = samples.emplace_back();
        sample.position = u * u * u * b0 + 3 * t * u * u * b1 + 3 * t * t * u * b2 + t * t * t * b3;
        D3DXVec3Normalize(&sample.direction, &tangent);
    }
}

} // namespace

DX_BSplinePnt* SplinePath::AddPoint(const DX_SmartPnt& position, MediaControl* sender)
{
    const auto point = MakeSafePtr<DX_BSplinePnt>(position);
    if (!points.empty()) {
        DX_BSplinePnt& previous = *points.back();
        point->inHandle.Assign((point->value - previous.value) * -kHandleShare);
        previous.outHandle.SetValue(-previous.inHandle.value);
        if (previous.outHandle.value == D3DXVECTOR3(0, 0, 0))
            previous.outHandle.SetValue(-point->inHandle.value);
    }
    return Append(point, sender);
}

void SplinePath::Rebuild()
{
    samples = Tessellate(kRebuildSteps, false);
}

void SplinePath::ForEachSegment(const SegmentCallback& callback) const
{
    for (size_t i = 1; i < samples.size(); ++i)
        callback(samples[i - 1].position, samples[i].position);
}

std::vector<PathSample> SplinePath::Tessellate(int steps, bool backwards)
{
    std::vector<PathSample> result;
    const int last = Count() - 1;
    for (int i = 0; i < last; ++i) {
        const DX_BSplinePnt& from = *points[backwards ? last - i : i];
        const DX_BSplinePnt& to = *points[backwards ? last - i - 1 : i + 1];
        const D3DXVECTOR3& leaving = (backwards ? from.inHandle : from.outHandle).value;
        const D3DXVECTOR3& arriving = (backwards ? to.outHandle : to.inHandle).value;
        SampleBezierSegment(from.value, from.value + leaving, to.value + arriving, to.value,
                            std::max(steps, 1), result);
    }

    totalLength = 0;
    for (size_t i = 1; i < result.size(); ++i) {
        PathSample& sample = result[i - 1];
        const D3DXVECTOR3 chord = result[i].position - sample.position;
        sample.length = D3DXVec3Length(&chord);
        sample.endDistance = totalLength += sample.length;
    }
    return result;
}

LW_SafePtr<PathWalker> MakePathWalker(const SplinePath& path)
{
    return MakeSafePtr<PathWalker>(path.samples);
}
