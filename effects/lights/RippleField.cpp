/*
 * Simulates water as a grid of points and turns it into vertices whose texture coordinates are
 * bent by refraction. The state is one array of height and velocity pairs, so a row takes twice as
 * many floats as it has columns. ResizeField has to come first, as it makes that array; drops then
 * push velocities down, relaxation passes spread them into heights, and FillVertices reads the
 * result. The strip of indices depends on the grid's size alone.
 */
#include "effects/lights/RippleField.h"

#include <xmmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr float kRefractiveIndex = 1.333f;
constexpr float kSphereRadiusSquared = 35.0f * 35.0f;
constexpr float kSphereDepth = 20.0f;
constexpr unsigned kMostSide = RippleField::kMostPoints / RippleField::kFewestSide;

/// A side from a document's scaled value: even, and within what the point cap allows.
unsigned EvenSide(float value)
{
    // The comparison is false for not-a-number too, so that and negatives give 0 and end as the
    // fewest, 4. A value of 129.7 becomes 129, then 128.
    const float bounded = value > 0 ? std::min(value, static_cast<float>(kMostSide)) : 0.0f;
    return std::max(static_cast<unsigned>(bounded) & ~1u, RippleField::kFewestSide);
}

D3DXVECTOR3 Normalized(const D3DXVECTOR3& v)
{
    return v * (1.0f / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
}

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

/// Negative or not-a-number dots would read outside the table.
unsigned TableIndex(float dot)
{
    const float scaled = dot * 255.0f;
    return scaled > 0 ? static_cast<unsigned>(RoundToInt(std::min(scaled, 255.0f))) : 0;
}

} // namespace

int RoundToInt(float value)
{
    return _mm_cvtss_si32(_mm_set_ss(value));
}

const RefractionEntry* SharedRefractionTable()
{
    static const std::array<RefractionEntry, 256> table = [] {
        std::array<RefractionEntry, 256> entries;
        for (unsigned i = 0; i < entries.size(); ++i) {
            // Divided by 256, not 255: the cosine stays below 1, so s is above zero and the
            // divisions by s and t hold.
            const float a = static_cast<float>(i) / 256.0f;
            const float s = std::sin(std::acos(a));
            const float t = s / kRefractiveIndex;
            const float w = std::cos(std::asin(t));
            const uint32_t falling = 255 - i;
            // By Snell's law, (offset * normal + toEye) * ratio is the unit ray that goes on into
            // the water; the ratio is about -0.75. The cube's upper bits become the alpha: entry 0
            // gives 253, entry 128 gives 127 cubed over 65536, which is 31, and entry 255 gives 0.
            entries[i] = {w * (s / t) - a, -(t / s), ((falling * falling * falling) & 0xFFFF0000u) << 8};
        }
        return entries;
    }();
    return table.data();
}

void RippleField::BuildRefractionTable()
{
    if (!table_)
        table_ = SharedRefractionTable();
}

void RippleField::ResizeField(float width, float height, float rowFactor, float resolution)
{
    const float columnsWanted = std::clamp(resolution * 128.0f, 0.0f, static_cast<float>(kMostSide));
    columns_ = EvenSide(columnsWanted);
    // Taken from the wanted columns before they are made even. A 40 by 30 surface at factor 1 and
    // resolution 1 gets 128 columns and 96 rows. Width and height must be above zero, as both are
    // divided by.
    rows_ = EvenSide(height / width * std::trunc(columnsWanted) * rowFactor);
    // The rows win over the columns: 256 by 512 is too many points, so the columns fall to 65536 /
    // 512 = 128. The cap also keeps the highest index, 65535, within 16 bits.
    if (columns_ * rows_ > kMostPoints)
        columns_ = (kMostPoints / rows_) & ~1u;
    pointCount_ = columns_ * rows_;
    indexCount_ = 2 * pointCount_;

    width_ = width;
    height_ = height;
    inverseWidth_ = 1.0f / width;
    inverseHeight_ = 1.0f / height;
    heights_.assign(2 * size_t{pointCount_}, 0.0f);
    mean_ = 0;
}

void RippleField::AddRandomDrop()
{
    if (heights_.empty())
        return;
    // From 1 to columns - 2, so the three by three patch below stays inside the grid. The fewest
    // side, 4, keeps the divisor above zero.
    const unsigned x = static_cast<unsigned>(std::rand()) % (columns_ - 2) + 1;
    const unsigned y = static_cast<unsigned>(std::rand()) % (rows_ - 2) + 1;
    for (unsigned row = y - 1; row <= y + 1; ++row) {
        for (unsigned column = x - 1; column <= x + 1; ++column) {
            // The centre weighs 0.25, its four edge neighbours 0.125 and the corners 0.0625, which
            // adds up to 1: a drop takes dropStrength in all from the velocities.
            const unsigned away = (row != y) + (column != x);
            heights_[2 * (size_t{row} * columns_ + column) + 1] -=
                dropStrength * (0.25f / static_cast<float>(1u << away));
        }
    }
}

void RippleField::Relax()
{
    for (int pass = 0; pass < 4; ++pass)
        RelaxPass();
}

void RippleField::RelaxPass()
{
    if (heights_.empty())
        return;
    // Visited in place, row by row: the borders before a point are already zero, those after it still hold
    // what the last pass left them.
    const size_t stride = 2 * size_t{columns_};
    float* const field = heights_.data();
    std::fill_n(field, stride, 0.0f);
    float sum = 0;
    for (unsigned row = 1; row + 1 < rows_; ++row) {
        float* const line = field + row * stride;
        const float* const above = line - stride;
        const float* const below = line + stride;
        line[0] = line[1] = 0;
        for (size_t i = 2; i + 2 < stride; i += 2) {
            const float diagonal = above[i - 2] + above[i + 2] + below[i - 2] + below[i + 2];
            const float edge = above[i] + below[i] + line[i - 2] + line[i + 2];
            // The weights are 4/12 and 4/6 and sum to 1, so a level patch averages to its own
            // height and gains no velocity.
            const float average = diagonal * 0.083333336f + edge * 0.16666667f;
            const float height = line[i];
            const float velocity = (average - height) * 0.25f + damping * line[i + 1];
            // Only the velocity changes in this loop. The heights wait for the last loop, so that
            // each point sees its neighbours as they were before the pass.
            line[i + 1] = velocity;
            sum += height + velocity;
        }
        line[stride - 2] = line[stride - 1] = 0;
    }
    std::fill_n(field + (rows_ - 1) * stride, stride, 0.0f);

    // Taking the mean away stops the water level from drifting; at a heightFactor of 1 the new
    // heights average zero. The border points are shifted as well, and the next pass sets them
    // back to zero.
    mean_ = sum / static_cast<float>(pointCount_);
    const float factor = heightFactor;
    const float mean = mean_;
    for (size_t i = 0; i < heights_.size(); i += 2)
        field[i] = field[i] + field[i + 1] * factor - mean;
}

void RippleField::FillVertices(std::span<RippleVertex> out, const D3DXVECTOR3& eye) const
{
    if (out.size() < pointCount_ || heights_.empty())
        return;
    const RefractionEntry* const table = table_ ? table_ : SharedRefractionTable();
    const float* const field = heights_.data();
    const size_t stride = 2 * size_t{columns_};
    // One step fewer than there are points, so the outer points lie exactly on the surface's
    // edges.
    const float stepX = width_ / static_cast<float>(columns_ - 1);
    const float stepY = height_ / static_cast<float>(rows_ - 1);
    const float shrink = 1.0f - refractionDepth * 0.05f;
    const float depth = refractionDepth * 0.5f;

    RippleVertex* vertex = out.data();
    for (unsigned row = 0; row < rows_; ++row) {
        const float* const line = field + row * stride;
        // The neighbours wrap round at the borders, so every point has eight of them without
        // reading outside the array.
        const float* const above = field + (row == 0 ? rows_ - 1 : row - 1) * stride;
        const float* const below = field + (row + 1 == rows_ ? 0 : row + 1) * stride;
        const float y = static_cast<float>(row) * stepY - height_ * 0.5f;
        for (unsigned column = 0; column < columns_; ++column, ++vertex) {
            const size_t i = 2 * size_t{column};
            const size_t left = column == 0 ? stride - 2 : i - 2;
            const size_t right = column + 1 == columns_ ? 0 : i + 2;
            const float x = static_cast<float>(column) * stepX - width_ * 0.5f;
            const float h = line[i];

            // Left minus right, so the normal leans towards the lower side. Its height part of 1
            // keeps the length above zero.
            const float slopeX =
                above[left] + line[left] + below[left] - (above[right] + line[right] + below[right]);
            const float slopeZ =
                above[left] + above[i] + above[right] - (below[left] + below[i] + below[right]);
            const D3DXVECTOR3 normal = Normalized({slopeX, 1.0f, slopeZ});
            const D3DXVECTOR3 position{x, h, y};
            const D3DXVECTOR3 toEye = Normalized(eye - position);
            const RefractionEntry& entry = table[TableIndex(Dot(normal, toEye))];

            const D3DXVECTOR3 ray = (entry.offset * normal + toEye) * entry.ratio;
            const D3DXVECTOR3 start{x, h - kSphereDepth, y};
            const float b = 2.0f * Dot(start, ray);
            // Meets the ray with a sphere centred 20 above the still water. This c already holds
            // the factor 4 of the quadratic formula, and depth holds its half times
            // refractionDepth. Under the centre of still water, with a ray straight down, b is 40
            // and c is -3300, the root is 70, and at a refractionDepth of 0.2 t is 30 * 0.1 = 3.
            const float c = 4.0f * (Dot(start, start) - kSphereRadiusSquared);
            // A ray that misses the sphere meets it where it comes nearest.
            const float discriminant = b * b - c;
            const float t = (std::sqrt(discriminant > 0 ? discriminant : 0.0f) - b) * depth;

            vertex->position = position;
            vertex->normal = normal;
            vertex->colour = entry.shade;
            // Shrinking towards the middle leaves room for the bend: at a refractionDepth of 0.2
            // an unbent left edge reads 0.005, not 0.
            vertex->u = shrink * ((ray.x * t + x) * inverseWidth_) + 0.5f;
            vertex->v = shrink * ((ray.z * t + y) * inverseHeight_) + 0.5f;
        }
    }
}

void RippleField::FillSpiral(std::span<uint16_t> out) const
{
    const int stride = static_cast<int>(columns_);
    const size_t total = std::min<size_t>(out.size(), indexCount_);
    size_t emitted = 0;
    const auto emit = [&](int a, int b) {
        for (int index : {a, b}) {
            // Never writes past the buffer, and an index outside the grid becomes 0.
            if (emitted < total)
                out[emitted++] = index >= 0 && index < static_cast<int>(pointCount_) ? uint16_t(index) : 0;
        }
    };

    int w = stride, h = static_cast<int>(rows_), k = h - 2, d = 0, f = 0;
    while (emitted < total && w > 0 && h > 0) {
        // Each turn of the loop covers one ring: along the top, down the right, back along the
        // bottom and up the left, pairing a ring's points with those one step further in. On a 4
        // by 4 grid it starts 0, 4, 1, 5 and emits 24 indices, then 8 for the inner ring: 32,
        // twice the points.
        int g = f + 1;
        for (int i = 0; i < w; ++i, ++d)
            emit(f * stride + d, g * stride + d);
        if (h > 1) {
            for (int i = 0; i <= k; ++i, ++g)
                emit(g * stride + d - 1, g * stride + d - 2);
        }
        d -= 2;
        // g has run one past the bottom row, so g - 1 is that row and g - 2 the one inside it.
        f = g - 2;
        if (w > 1) {
            for (int i = 0; i < w - 1; ++i, --d)
                emit(d + (g - 1) * stride, d + f * stride);
        }
        if (h > 2) {
            for (int i = 0; i < k; ++i, --f)
                emit(f * stride + d + 1, f * stride + d + 2);
        }
        // Even sides shrink by 2 to exactly 0, so no ring is ever a single point wide.
        w -= 2;
        h -= 2;
        k -= 2;
        d += 2;
        f += 1;
    }
    std::fill(out.begin() + static_cast<ptrdiff_t>(emitted), out.begin() + static_cast<ptrdiff_t>(total), 0);
}
