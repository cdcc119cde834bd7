#include "particles/ParticleBody.h"

#include "core/math/Transform.h"
#include "particles/BlockStep.h"
#include "particles/ParticleRoutines.h"

#include <algorithm>
#include <cmath>

namespace {

/// Dead particles kept for reuse: a steady emission then allocates nothing, up to a system at its cap.
constexpr size_t kMostSpareBodies = kMostParticlesOfASystem;

std::vector<ParticleRef>& SpareBodies()
{
    // Never destroyed, so that particles dropped during shutdown still find it.
    static auto* spare = new std::vector<ParticleRef>();
    return *spare;
}

/// Storage of ended lists. Emitted lists live for a frame, so a few suffice; one may hold a whole system's.
constexpr size_t kMostSpareLists = 8, kLargestSpareList = kMostParticlesOfASystem;

std::vector<ParticleList::Items>& SpareLists()
{
    // Never destroyed, so that lists ending during shutdown still find it.
    static auto* spare = new std::vector<ParticleList::Items>();
    return *spare;
}

} // namespace

ParticleBody::ParticleBody(const D3DXVECTOR3& at)
{
    Reset(at);
}

ParticleBody::~ParticleBody()
{
    routines.clear();
    lifeRoutine.Reset();
}

void ParticleBody::Reset(const D3DXVECTOR3& at)
{
    orientation = Identity();
    position = at;
    velocity = acceleration = force = direction = normal = {0, 0, 0};
    age = 0;
    sizeSeed = 1;
    alphaSeed = 1;
    spin = 0;
    std::fill(std::begin(attributes), std::end(attributes), 1.0f);
    pathIndex = 0;
    uvScale = {1, 1};
    uvOffset = {0, 0};
    particleFlags = 0;
}

void ParticleBody::AddRoutine(LW_SafePtr<InnerParticleRoutine> routine)
{
    routines.push_back(std::move(routine));
}

void ParticleBody::SetLifeRoutine(const LW_SafePtr<InnerParticleRoutine>& routine)
{
    if (routine.Get() != lifeRoutine.Get())
        lifeRoutine = routine;
}

void ParticleBody::ReleaseRoutines()
{
    for (auto& routine : routines)
        if (routine.Unique())
            routine->Recycle(routine);
    routines.clear();
    if (lifeRoutine.Unique())
        lifeRoutine->Recycle(lifeRoutine);
    lifeRoutine.Reset();
}

float* ParticleBody::FloatAt(int index)
{
    if (index < 0 || index >= kFloatCount)
        return nullptr;
    // The numbered floats lie side by side; the layout is checked beside the declaration.
    return reinterpret_cast<float*>(reinterpret_cast<char*>(this) + offsetof(ParticleBody, age)) + index;
}

bool ParticleBody::Step(float dt)
{
    if (InnerParticleRoutine* life = lifeRoutine.Get(); life && !life->Apply(dt, *this))
        return false;

    BeginRoutines();
    bool alive = true;
    // By index: a routine may add routines to its particle.
    for (size_t i = 0; i < routines.size(); ++i) {
        if (!routines[i]->Apply(dt, *this)) {
            alive = false;
            break;
        }
    }
    TakeHeading();
    return alive;
}

ParticleList::~ParticleList()
{
    std::vector<Items>& spare = SpareLists();
    if (items_.capacity() == 0 || items_.capacity() > kLargestSpareList || spare.size() >= kMostSpareLists)
        return;
    items_.clear();
    spare.push_back(std::move(items_));
}

void ParticleList::Reserve(size_t count)
{
    std::vector<Items>& spare = SpareLists();
    if (items_.capacity() == 0 && !spare.empty()) {
        items_ = std::move(spare.back());
        spare.pop_back();
    }
    items_.reserve(count);
}

ParticleRef ParticleList::TakeBody(const D3DXVECTOR3& at)
{
    std::vector<ParticleRef>& spare = SpareBodies();
    if (spare.empty())
        return MakeSafePtr<ParticleBody>(at);
    ParticleRef body = std::move(spare.back());
    spare.pop_back();
    // As a new body: Reset leaves these alone, and the routines went when it died.
    body->Reset(at);
    body->reserved[0] = body->reserved[1] = 0;
    body->pathOffset = 0;
    return body;
}

ParticleRef& ParticleList::AddParticle(const D3DXVECTOR3& at)
{
    items_.push_back(TakeBody(at));
    return items_.back();
}

void ParticleList::Recycle(ParticleRef& particle)
{
    if (!particle.Unique()) {
        particle.Reset();
        return;
    }
    particle->ReleaseRoutines();
    std::vector<ParticleRef>& spare = SpareBodies();
    if (spare.size() < kMostSpareBodies)
        spare.push_back(std::move(particle));
    else
        particle.Reset();
}

void ParticleList::Advance(float dt)
{
    const size_t count = items_.size();
    size_t kept = 0;
    bool alive[kStepBlock];
    for (size_t i = 0; i < count;) {
        const size_t block = std::min(kStepBlock, count - i);
        PrefetchBlocksAhead(items_.data(), i, count);
        const bool together = StepBlock(items_.data() + i, block, dt, alive);
        for (size_t k = 0; k < block; ++k, ++i) {
            // One by one, each dead particle is recycled before the next steps, as its routines may reuse
            // what it leaves.
            if (!together) {
                PrefetchAhead(items_.data(), i, count);
                alive[k] = items_[i]->Step(dt);
            }
            if (!alive[k]) {
                Recycle(items_[i]);
                continue;
            }
            if (kept != i)
                items_[kept] = std::move(items_[i]);
            ++kept;
        }
    }
    items_.resize(kept);
}

void ParticleList::SortByTopEdge(float half)
{
    const size_t count = items_.size();
    tops_.resize(count);
    order_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        tops_[i] = items_[i]->position.y - items_[i]->sizeSeed * half;
        order_[i] = static_cast<uint32_t>(i);
    }
    scratchTops_.resize(count);
    scratchOrder_.resize(count);

    // Bottom-up merge sort of the particles' numbers: stable, and whatever the comparisons answer (NaN tops
    // included) every index stays in range. The particles themselves move once, at the end.
    for (size_t width = 1; width < count; width *= 2) {
        for (size_t left = 0; left < count; left += 2 * width) {
            const size_t middle = std::min(left + width, count);
            const size_t right = std::min(left + 2 * width, count);
            size_t a = left, b = middle, out = left;
            while (a < middle && b < right) {
                const bool takeRight = TopEdgeLess(tops_[b], tops_[a]);
                const size_t from = takeRight ? b++ : a++;
                scratchOrder_[out] = order_[from];
                scratchTops_[out++] = tops_[from];
            }
            for (; a < middle; ++a, ++out) {
                scratchOrder_[out] = order_[a];
                scratchTops_[out] = tops_[a];
            }
            for (; b < right; ++b, ++out) {
                scratchOrder_[out] = order_[b];
                scratchTops_[out] = tops_[b];
            }
        }
        order_.swap(scratchOrder_);
        tops_.swap(scratchTops_);
    }
    scratch_.resize(count);
    for (size_t i = 0; i < count; ++i)
        scratch_[i] = std::move(items_[order_[i]]);
    items_.swap(scratch_);
    // Every entry left behind was moved from, so it holds nothing.
}

void ParticleList::SweepPairs(float half, RoutineAction& action)
{
    for (size_t i = 0; i < items_.size(); ++i) {
        const ParticleBody& a = *items_[i];
        const float reachA = a.sizeSeed * half;
        const float bottomA = a.position.y + reachA;
        const float leftA = a.position.x - reachA, rightA = a.position.x + reachA;
        for (size_t j = i + 1; j < items_.size(); ++j) {
            const ParticleBody& b = *items_[j];
            const float reachB = b.sizeSeed * half;
            if (b.position.y - reachB > bottomA)
                break;
            if (b.position.x - reachB > rightA || leftA > b.position.x + reachB)
                continue;
            if (!action.Run(*items_[i], items_[j]))
                break;
        }
    }
}

bool ParticleList::PlaceInCells(float half)
{
    const size_t count = items_.size();
    xs_.resize(count);
    ys_.resize(count);
    reaches_.resize(count);
    float most = 0, minX = 0, maxX = 0, minY = 0, maxY = 0, largest = 0;
    for (size_t i = 0; i < count; ++i) {
        const ParticleBody& p = *items_[i];
        const float x = p.position.x, y = p.position.y, reach = p.sizeSeed * half;
        // NaNs and infinities break the order that cells rely on; the sweep copes with them.
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(reach) || !std::isfinite(y + reach))
            return false;
        xs_[i] = x, ys_[i] = y, reaches_[i] = reach;
        most = std::max(most, std::abs(reach));
        minX = i == 0 ? x : std::min(minX, x), maxX = i == 0 ? x : std::max(maxX, x);
        minY = i == 0 ? y : std::min(minY, y), maxY = i == 0 ? y : std::max(maxY, y);
        largest = std::max({largest, std::abs(x), std::abs(y)});
    }
    double side = most > 0 ? 2.0 * most : 1.0;
    // Where a float's rounding could reach across a cell, only the sweep gives the same pairs.
    if (largest * 0x1p-20 > side)
        return false;
    // Few cells a particle: a lone particle far away widens the cells rather than multiplying them.
    const double mostCells = 4.0 * static_cast<double>(count) + 16;
    double columns = std::floor((maxX - minX) / side) + 1, rows = std::floor((maxY - minY) / side) + 1;
    while (columns * rows > mostCells) {
        side *= 2;
        columns = std::floor((maxX - minX) / side) + 1;
        rows = std::floor((maxY - minY) / side) + 1;
    }
    // Room for the rounding of the comparisons, a few units in the last place of the largest coordinate.
    const auto slack = static_cast<float>(side * 1e-3 + largest * 0x1p-20);
    grid_ = {minX, minY, 1 / side, static_cast<size_t>(columns), static_cast<size_t>(rows), most, slack};

    // Counting sort into cells, in list order, so that each cell lists its particles by index.
    cellStarts_.assign(grid_.columns * grid_.rows + 1, 0);
    cellOf_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        cellOf_[i] = static_cast<uint32_t>(grid_.Row(ys_[i]) * grid_.columns + grid_.Column(xs_[i]));
        ++cellStarts_[cellOf_[i] + 1];
    }
    for (size_t cell = 1; cell < cellStarts_.size(); ++cell)
        cellStarts_[cell] += cellStarts_[cell - 1];
    cellItems_.resize(count);
    candidates_.assign(cellStarts_.begin(), cellStarts_.end() - 1);
    for (size_t i = 0; i < count; ++i)
        cellItems_[candidates_[cellOf_[i]]++] = static_cast<uint32_t>(i);
    candidates_.clear();
    return true;
}

namespace {

/// The cell of a coordinate along one axis, clamped to the grid.
size_t CellAlong(float at, float origin, double perSide, size_t cells)
{
    const double cell = std::floor((static_cast<double>(at) - origin) * perSide);
    if (!(cell > 0))
        return 0;
    return cell < static_cast<double>(cells - 1) ? static_cast<size_t>(cell) : cells - 1;
}

} // namespace

size_t ParticleList::Cells::Column(float x) const
{
    return CellAlong(x, minX, perSide, columns);
}

size_t ParticleList::Cells::Row(float y) const
{
    return CellAlong(y, minY, perSide, rows);
}

void ParticleList::ForEachOverlappingPair(float r, RoutineAction& action)
{
    const float half = r * 0.5f;
    SortByTopEdge(half);
    if (!PlaceInCells(half)) {
        SweepPairs(half, action);
        return;
    }
    // The pairs of a row are those of the sweep: every later particle whose top is not below A's bottom
    // and whose square meets A's across, in list order. Cells only narrow the search to A's surroundings.
    const float most = grid_.mostReach, slack = grid_.slack;
    for (size_t i = 0; i < items_.size(); ++i) {
        const float reachA = reaches_[i];
        const float bottomA = ys_[i] + reachA;
        const float leftA = xs_[i] - reachA, rightA = xs_[i] + reachA;
        const float across = std::abs(reachA) + most + slack;
        const size_t left = grid_.Column(xs_[i] - across), right = grid_.Column(xs_[i] + across);
        const size_t top = grid_.Row(tops_[i] - most - slack), bottom = grid_.Row(bottomA + most + slack);
        candidates_.clear();
        for (size_t row = top; row <= bottom; ++row) {
            const size_t first = row * grid_.columns;
            const uint32_t* from = cellItems_.data() + cellStarts_[first + left];
            const uint32_t* const to = cellItems_.data() + cellStarts_[first + right + 1];
            for (; from != to; ++from) {
                const uint32_t j = *from;
                if (j <= i)
                    continue;
                const float reachB = reaches_[j];
                if (ys_[j] - reachB > bottomA)
                    continue;
                if (xs_[j] - reachB > rightA || leftA > xs_[j] + reachB)
                    continue;
                candidates_.push_back(j);
            }
        }
        std::sort(candidates_.begin(), candidates_.end());
        for (const uint32_t j : candidates_)
            if (!action.Run(*items_[i], items_[j]))
                break;
    }
}
