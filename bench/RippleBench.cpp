// What a step of the water-ring layer's ripples costs on its default grid, with and without the device's
// vertex buffer, and what it allocates.
#include "bench/Allocations.h"
#include "bench/Stopwatch.h"
#include "effects/lights/RippleGrid.h"
#include "tools/support/HiddenScreen.h"

#include <cstdio>

namespace {

// Both measurements run kWarmUp steps before reading the clock or the allocation count, so
// first-step costs stay out of the kSteps that are reported.
constexpr int kWarmUp = 100, kSteps = 2000;
const D3DXVECTOR3 kEye{0, 120, 0};

template <class Grid>
void Prepare(Grid& grid)
{
    grid.BuildRefractionTable();
    grid.Resize(53.333332f, 30, 1, 1);
    // Reseeding right before the drop starts both grids from the same std::rand sequence, which
    // keeps their figures comparable.
    std::srand(1);
    grid.AddRandomDrop();
}

// Gives ResizeField the name and signature that Prepare calls, so the bare field can be measured
// without a screen.
struct FieldOnly : RippleField {
    void Resize(float width, float height, float rowFactor, float resolution)
    {
        ResizeField(width, height, rowFactor, resolution);
    }
};

void MeasureCore()
{
    FieldOnly field;
    Prepare(field);
    // Sized once, before the count starts, so that the steps reuse it.
    std::vector<RippleVertex> vertices(field.PointCount());
    for (int step = 0; step < kWarmUp; ++step) {
        field.Relax();
        field.FillVertices(vertices, kEye);
    }

    double relax = 0, fill = 0;
    const size_t before = allocations;
    for (int step = 0; step < kSteps; ++step) {
        relax += Time([&] { field.Relax(); });
        fill += Time([&] { field.FillVertices(vertices, kEye); });
    }
    // Turns summed seconds into nanoseconds per point per step: with 1,000 points it is 1e9 / 2000
    // / 1000 = 500, so 0.01 s in all prints as 5.0 ns.
    const double perCell = 1e9 / kSteps / field.PointCount();
    std::printf("ripple step %u x %u: relaxation %5.1f ns, vertices %5.1f ns, all %5.1f ns per cell "
                "(%.3f ms a step); %zu allocations in %d steps\n",
                field.Columns(), field.Rows(), relax * perCell, fill * perCell, (relax + fill) * perCell,
                (relax + fill) / kSteps * 1e3, allocations - before, kSteps);
}

void MeasureDevice()
{
    // Declared before the grid so that it is destroyed after it.
    const HiddenScreen screen(800, 600);
    RippleGrid grid;
    Prepare(grid);
    for (int step = 0; step < kWarmUp; ++step)
        grid.Step(kEye);

    HRESULT result = S_OK;
    const size_t before = allocations;
    // One clock reading spans the whole loop, loop overhead included. The first failed step ends
    // it, and the averages divide by kSteps, so they hold only when the line reports that every
    // lock succeeded.
    const double total = Time([&] {
        for (int step = 0; step < kSteps && SUCCEEDED(result); ++step)
            result = grid.Step(kEye);
    });
    std::printf("ripple step with the buffer lock: %5.1f ns per cell (%.3f ms a step); %zu allocations; %s\n",
                total * 1e9 / kSteps / grid.PointCount(), total / kSteps * 1e3, allocations - before,
                SUCCEEDED(result) ? "every lock succeeded" : "a lock failed");
}

} // namespace

int wmain()
{
    MeasureCore();
    MeasureDevice();
    return 0;
}
