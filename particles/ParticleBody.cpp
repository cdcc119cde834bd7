#include "particles/ParticleBody.h"

#include "core/math/Transform.h"
#include "particles/BlockStep.h"
#include "particles/ParticleRoutines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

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
    read_.resize(count);
    tops_.resize(count);
    bool anyNaN = false, finite = true;
    float most = 0, minX = 0, maxX = 0, largest = 0;
    // The bodies lie scattered: the lines that hold the centre, the size and the flags are asked for far
    // enough ahead to arrive from memory when the list outgrows the caches.
    constexpr size_t kAhead = 24;
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            const ParticleBody* ahead = items_[i + kAhead].Get();
            __builtin_prefetch(&ahead->position);
            __builtin_prefetch(&ahead->sizeSeed);
            __builtin_prefetch(&ahead->particleFlags);
        }
        const ParticleBody& p = *items_[i];
        const float x = p.position.x, y = p.position.y, reach = p.sizeSeed * half;
        const float top = y - reach;
        read_[i] = {x, y, reach, top, p.particleFlags};
        tops_[i] = top;
        anyNaN = anyNaN || std::isnan(top);
        // NaNs and infinities break the order that cells rely on; the sweep copes with them.
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(reach) || !std::isfinite(y + reach)) {
            finite = false;
            continue;
        }
        most = std::max(most, std::abs(reach));
        minX = i == 0 ? x : std::min(minX, x), maxX = i == 0 ? x : std::max(maxX, x);
        largest = std::max({largest, std::abs(x), std::abs(y)});
    }
    allFinite_ = finite;
    mostReach_ = most, minX_ = minX, maxX_ = maxX, largest_ = largest;

    // Both sorts are stable, so for tops that compare as numbers they give the same order; with a NaN the
    // comparisons order nothing, and the merge sort's answer is the one kept.
    constexpr size_t kRadixFrom = 256;
    if (anyNaN || count < kRadixFrom)
        MergeSortTops();
    else
        RadixSortTops();

    scratch_.resize(count);
    extents_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        scratch_[i] = std::move(items_[order_[i]]);
        extents_[i] = read_[order_[i]];
    }
    items_.swap(scratch_);
    // Every entry left behind was moved from, so it holds nothing.
}

void ParticleList::MergeSortTops()
{
    const size_t count = tops_.size();
    order_.resize(count);
    for (size_t i = 0; i < count; ++i)
        order_[i] = static_cast<uint32_t>(i);
    scratchTops_.resize(count);
    scratchOrder_.resize(count);

    // Bottom-up merge sort of the particles' numbers: stable, and whatever the comparisons answer (NaN tops
    // included) every index stays in range.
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
}

void ParticleList::RadixSortTops()
{
    const size_t count = tops_.size();
    keys_.resize(count);
    scratchKeys_.resize(count);
    // Three passes of 11, 11 and 10 bits over a key that orders as the floats do, the particle's number
    // below it keeping equal tops in list order.
    constexpr int kDigitBits = 11;
    constexpr uint32_t kDigits = 1u << kDigitBits;
    uint32_t counts[3][kDigits] = {};
    for (size_t i = 0; i < count; ++i) {
        // Adding zero turns -0 into +0, which the comparison holds equal.
        const float top = tops_[i] + 0.0f;
        uint32_t bits;
        std::memcpy(&bits, &top, sizeof bits);
        bits = bits & 0x80000000u ? ~bits : bits | 0x80000000u;
        keys_[i] = static_cast<uint64_t>(bits) << 32 | i;
        ++counts[0][bits & (kDigits - 1)];
        ++counts[1][bits >> kDigitBits & (kDigits - 1)];
        ++counts[2][bits >> 2 * kDigitBits];
    }
    for (int pass = 0; pass < 3; ++pass) {
        const int shift = 32 + pass * kDigitBits;
        uint32_t* const starts = counts[pass];
        // A digit that every key shares moves nothing.
        if (starts[keys_[0] >> shift & (kDigits - 1)] == count)
            continue;
        uint32_t sum = 0;
        for (uint32_t digit = 0; digit < kDigits; ++digit)
            sum += std::exchange(starts[digit], sum);
        for (const uint64_t key : keys_)
            scratchKeys_[starts[key >> shift & (kDigits - 1)]++] = key;
        keys_.swap(scratchKeys_);
    }
    order_.resize(count);
    for (size_t i = 0; i < count; ++i)
        order_[i] = static_cast<uint32_t>(keys_[i]);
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

bool ParticleList::PlaceInCells()
{
    if (!allFinite_)
        return false;
    const size_t count = items_.size();
    const float minX = minX_, maxX = maxX_, largest = largest_;
    double side = mostReach_ > 0 ? 2.0 * mostReach_ : 1.0;
    // Where a float's rounding could reach across a cell, only the sweep gives the same pairs.
    if (largest * 0x1p-20 > side)
        return false;
    // Few cells a particle: a lone particle far away widens the cells rather than multiplying them.
    const double mostCells = 4.0 * static_cast<double>(count) + 16;
    double columns = std::floor((maxX - minX) / side) + 1;
    while (columns > mostCells) {
        side *= 2;
        columns = std::floor((maxX - minX) / side) + 1;
    }
    // Room for the rounding of the comparisons, a few units in the last place of the largest coordinate.
    const auto slack = static_cast<float>(side * 1e-3 + largest * 0x1p-20);
    grid_ = {minX, 1 / side, static_cast<size_t>(columns), mostReach_, slack};

    // Counting sort into columns, in list order, so that each column lists its particles by index and so by
    // top edge. The squares go beside them, so that a column's tests read one run of memory.
    cellStarts_.assign(grid_.columns + 1, 0);
    cellOf_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        cellOf_[i] = static_cast<uint32_t>(grid_.Column(extents_[i].x));
        ++cellStarts_[cellOf_[i] + 1];
    }
    for (size_t cell = 1; cell < cellStarts_.size(); ++cell)
        cellStarts_[cell] += cellStarts_[cell - 1];
    cellItems_.resize(count);
    cellBoxes_.resize(count);
    passed_.assign(cellStarts_.begin(), cellStarts_.end() - 1);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t at = passed_[cellOf_[i]]++;
        const Extent& e = extents_[i];
        cellItems_[at] = static_cast<uint32_t>(i);
        cellBoxes_[at] = {e.top, e.y + e.reach, e.x - e.reach, e.x + e.reach, e.flags};
    }
    std::copy(cellStarts_.begin(), cellStarts_.end() - 1, passed_.begin());
    return true;
}

[[gnu::always_inline]] inline void ParticleList::SeekOverlap(Cursor& cursor, const Box& a,
                                                             int passedOver) const
{
    for (; cursor.at != cursor.end; ++cursor.at) {
        const Box& b = cellBoxes_[cursor.at];
        // Later particles of the cell start lower still.
        if (b.top > a.bottom) {
            cursor.at = cursor.end;
            return;
        }
        if (!(b.left > a.right || a.left > b.right) && !(b.flags & passedOver))
            return;
    }
}

size_t ParticleList::Cells::Column(float x) const
{
    // Truncation is the floor here: what lies below zero, or is not a number, takes the first column.
    const double cell = (static_cast<double>(x) - minX) * perSide;
    if (!(cell > 0))
        return 0;
    return cell < static_cast<double>(columns - 1) ? static_cast<size_t>(cell) : columns - 1;
}

void ParticleList::ForEachOverlappingPair(float r, RoutineAction& action, SettledPairs settled)
{
    const float half = r * 0.5f;
    SortByTopEdge(half);
    if (!PlaceInCells()) {
        SweepPairs(half, action);
        return;
    }
    // The pairs of a row are those of the sweep: every later particle whose top is not below A's bottom
    // and whose square meets A's across, in list order. Columns narrow the search to A's side of the pane;
    // down a column the particles after A come by top edge, so the search stops at the first below A. They
    // are taken earliest first, found one at a time, as most rows end at their first.
    const float most = grid_.mostReach, slack = grid_.slack;
    const size_t count = items_.size();
    for (size_t i = 0; i < count; ++i) {
        // From here on the column of A lists only particles after it.
        ++passed_[cellOf_[i]];
        const Extent& e = extents_[i];
        if (e.flags & settled.endsRow)
            continue;
        const Box a{e.top, e.y + e.reach, e.x - e.reach, e.x + e.reach, e.flags};
        const float across = std::abs(e.reach) + most + slack;
        const size_t left = grid_.Column(e.x - across), right = grid_.Column(e.x + across);
        cursors_.clear();
        for (size_t cell = left; cell <= right; ++cell) {
            Cursor cursor{passed_[cell], cellStarts_[cell + 1]};
            SeekOverlap(cursor, a, settled.passedOver);
            if (cursor.at != cursor.end)
                cursors_.push_back(cursor);
        }
        while (!cursors_.empty()) {
            size_t first = 0;
            for (size_t k = 1; k < cursors_.size(); ++k)
                if (cellItems_[cursors_[k].at] < cellItems_[cursors_[first].at])
                    first = k;
            Cursor& cursor = cursors_[first];
            if (!action.Run(*items_[i], items_[cellItems_[cursor.at]]))
                break;
            ++cursor.at;
            SeekOverlap(cursor, a, settled.passedOver);
            if (cursor.at == cursor.end) {
                cursor = cursors_.back();
                cursors_.pop_back();
            }
        }
    }
}
