#pragma once

#include "core/Platform.h"
#include "core/SafePtr.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

class InnerParticleRoutine;
class RoutineAction;

/// The most particles one system holds. Spare bodies, routines and lists are kept up to it, so that a system
/// at its cap reuses a frame's deaths rather than allocating its births.
inline constexpr size_t kMostParticlesOfASystem = 65536;

/// A particle's routines in order: the first few inside the particle, so that stepping it reads no other
/// block of memory to find them.
class RoutineList {
public:
    using Ref = LW_SafePtr<InnerParticleRoutine>;
    static constexpr size_t kInside = 6;

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    Ref& operator[](size_t index) { return index < kInside ? inside_[index] : more_[index - kInside]; }
    const Ref& operator[](size_t index) const
    {
        return index < kInside ? inside_[index] : more_[index - kInside];
    }
    Ref& back() { return (*this)[count_ - 1]; }
    const Ref& back() const { return (*this)[count_ - 1]; }
    /// Drops the routine at the index, keeping the order of the others.
    void EraseAt(size_t index)
    {
        if (index >= count_)
            return;
        for (size_t i = index; i + 1 < count_; ++i)
            (*this)[i] = std::move((*this)[i + 1]);
        if (count_ > kInside)
            more_.pop_back();
        else
            inside_[count_ - 1].Reset();
        --count_;
    }
    void push_back(Ref routine)
    {
        if (count_ < kInside)
            inside_[count_] = std::move(routine);
        else
            more_.push_back(std::move(routine));
        ++count_;
    }
    /// Keeps the storage beyond the first few for the particle's next life.
    void clear()
    {
        for (size_t i = 0; i < count_ && i < kInside; ++i)
            inside_[i].Reset();
        more_.clear();
        count_ = 0;
    }

    template <class List, class Item>
    class Walk {
    public:
        Walk(List& list, size_t index) : list_(&list), index_(index) {}
        Item& operator*() const { return (*list_)[index_]; }
        Walk& operator++()
        {
            ++index_;
            return *this;
        }
        bool operator!=(const Walk& other) const { return index_ != other.index_; }

    private:
        List* list_;
        size_t index_;
    };
    Walk<RoutineList, Ref> begin() { return {*this, 0}; }
    Walk<RoutineList, Ref> end() { return {*this, count_}; }
    Walk<const RoutineList, const Ref> begin() const { return {*this, 0}; }
    Walk<const RoutineList, const Ref> end() const { return {*this, count_}; }

private:
    Ref inside_[kInside];
    uint32_t count_ = 0;
    std::vector<Ref> more_;
};

/// One particle: its motion, its seeds, the attribute factors its routines set each step, and those routines.
struct ParticleBody {
    explicit ParticleBody(const D3DXVECTOR3& at);
    ParticleBody(const ParticleBody&) = delete;
    ParticleBody& operator=(const ParticleBody&) = delete;
    ~ParticleBody();

    /// Leaves the routines, the reserved floats and `pathOffset` alone.
    void Reset(const D3DXVECTOR3& at);
    void AddRoutine(LW_SafePtr<InnerParticleRoutine> routine);
    void SetLifeRoutine(const LW_SafePtr<InnerParticleRoutine>& routine);
    /// False when the particle has died.
    bool Step(float dt);
    /// A step after its life routine: the attribute factors start at 1, and no force.
    void BeginRoutines()
    {
        std::fill(std::begin(attributes), std::end(attributes), 1.0f);
        force = {0, 0, 0};
    }
    /// The end of a step: the direction of the velocity (up the screen's y when still), the normal across.
    void TakeHeading()
    {
        const float length =
            std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
        if (length > 0)
            direction = {velocity.x / length, velocity.y / length, velocity.z / length};
        else
            direction = {0, 1, 0};
        normal.x = -direction.y;
        normal.y = direction.x;
    }
    /// Drops the routines, handing those that nothing else holds back to their pools.
    void ReleaseRoutines();

    /// The floats from `age` on by number: 0 age, 1 sizeSeed, 2 alphaSeed, 3 spin, 4 and 5 reserved,
    /// 6 pathOffset, 7 to 13 the attributes. Null for a number outside them.
    float* FloatAt(int index);
    static constexpr int kFloatCount = 14;

    D3DXMATRIX orientation;
    D3DXVECTOR3 position{0, 0, 0};
    D3DXVECTOR3 velocity{0, 0, 0};
    D3DXVECTOR3 acceleration{0, 0, 0};
    /// Gathered from the force routines during one step.
    D3DXVECTOR3 force{0, 0, 0};
    D3DXVECTOR3 direction{0, 0, 0};
    D3DXVECTOR3 normal{0, 0, 0};
    float age = 0;
    float sizeSeed = 1;
    float alphaSeed = 1;
    float spin = 0;
    float reserved[2] = {0, 0};
    float pathOffset = 0;
    /// Factors that every step starts at 1: 1 size, 2 alpha, 4 and 5 shifts of the drawn centre along
    /// `direction` and `normal`, 6 a factor on `pathOffset`.
    float attributes[7];
    int pathIndex = 0;
    D3DXVECTOR2 uvScale{1, 1};
    D3DXVECTOR2 uvOffset{0, 0};
    int particleFlags = 0;
    RoutineList routines;
    /// Runs before the others; it may hold no routine.
    LW_SafePtr<InnerParticleRoutine> lifeRoutine;
};

static_assert(offsetof(ParticleBody, sizeSeed) == offsetof(ParticleBody, age) + 1 * sizeof(float));
static_assert(offsetof(ParticleBody, alphaSeed) == offsetof(ParticleBody, age) + 2 * sizeof(float));
static_assert(offsetof(ParticleBody, spin) == offsetof(ParticleBody, age) + 3 * sizeof(float));
static_assert(offsetof(ParticleBody, reserved) == offsetof(ParticleBody, age) + 4 * sizeof(float));
static_assert(offsetof(ParticleBody, pathOffset) == offsetof(ParticleBody, age) + 6 * sizeof(float));
static_assert(offsetof(ParticleBody, attributes) == offsetof(ParticleBody, age) + 7 * sizeof(float));
static_assert(offsetof(ParticleBody, pathIndex) ==
              offsetof(ParticleBody, age) + ParticleBody::kFloatCount * sizeof(float));

using ParticleRef = LW_SafePtr<ParticleBody>;

/// Asks the processor for the body of particle i, if there is one. Always inlined: GCC takes a function
/// that only prefetches for one without effects and drops the calls.
[[gnu::always_inline]] inline void PrefetchBody(const ParticleRef* particles, size_t i, size_t count)
{
    if (i < count)
        if (const char* body = reinterpret_cast<const char*>(particles[i].Get()))
            for (size_t line = 0; line < sizeof(ParticleBody); line += 64)
                __builtin_prefetch(body + line);
}

/// Asks the processor for a body's life routine and for the first `lines` cache lines of each routine it
/// keeps inside; the body itself should be in the cache. Always inlined, as PrefetchBody is.
[[gnu::always_inline]] inline void PrefetchRoutines(const ParticleBody& body, size_t lines = 1)
{
    body.lifeRoutine.Prefetch();
    const size_t inside = std::min(body.routines.size(), RoutineList::kInside);
    for (size_t k = 0; k < inside; ++k) {
        const char* routine = reinterpret_cast<const char*>(body.routines[k].Get());
        if (!routine)
            continue;
        for (size_t line = 0; line < lines; ++line)
            __builtin_prefetch(routine + 64 * line);
    }
}

/// For a walk over particles scattered in memory, at particle i: asks the processor for the body of the one
/// far ahead, and for the routines of the one near ahead, whose body it asked for earlier.
[[gnu::always_inline]] inline void PrefetchAhead(const ParticleRef* particles, size_t i, size_t count)
{
    constexpr size_t kNear = 3, kFar = 10;
    PrefetchBody(particles, i + kFar, count);
    if (i + kNear < count)
        if (const ParticleBody* body = particles[i + kNear].Get())
            PrefetchRoutines(*body);
}

/// Flags that settle a pair without its action: a first particle holding any of `endsRow` ends its row, and a
/// later one holding any of `passedOver` is passed over. For an action that answers so itself, changing
/// nothing, and that leaves the later particle's flags alone: the flags are read once, as a pass begins.
struct SettledPairs {
    int endsRow = 0;
    int passedOver = 0;
};

/// The live particles of a system, in drawing order (front first). A particle may be held by several lists.
class ParticleList {
public:
    using Items = std::vector<ParticleRef>;

    ParticleList() = default;
    ParticleList(const ParticleList&) = default;
    ParticleList(ParticleList&&) noexcept = default;
    ParticleList& operator=(const ParticleList&) = default;
    ParticleList& operator=(ParticleList&&) noexcept = default;
    /// Keeps the storage of a small list for the next one that reserves: a system emits a list a frame.
    ~ParticleList();

    /// The new particle's holder as stored in the list; valid until the list next grows.
    ParticleRef& AddParticle(const D3DXVECTOR3& at);
    /// Another reference to a particle, at the back.
    void PushBack(const ParticleRef& particle) { items_.push_back(particle); }
    /// Other references to a block of particles, in their order, at the front.
    void PushFront(const ParticleList& block) { items_.insert(items_.begin(), block.begin(), block.end()); }
    /// Steps every particle by the same time and drops the dead ones, keeping the order of the others.
    void Advance(float dt);
    /// A body at `at` with no routines, as new: a spare when there is one.
    static ParticleRef TakeBody(const D3DXVECTOR3& at);
    /// Drops a reference; a particle that nothing else holds is kept for the next `AddParticle`.
    static void Recycle(ParticleRef& particle);
    /// Sorts by top edge (stably) and runs the action on every pair whose squares of side `sizeSeed` x r
    /// overlap or touch, row by row: the first particle in list order, then each later one in list order. An
    /// action answering false ends the row of its first particle. The action may change flags and routines,
    /// not positions or sizes. The pairs that `settled` covers go as the action would answer them, unasked.
    void ForEachOverlappingPair(float r, RoutineAction& action, SettledPairs settled = {});
    static bool TopEdgeLess(float topA, float topB) { return topA < topB; }

    void Clear() { items_.clear(); }
    /// Drops the particles from the back beyond the count.
    void Truncate(size_t count)
    {
        if (items_.size() > count)
            items_.resize(count);
    }
    /// Takes a spare list's storage first, when this one has none.
    void Reserve(size_t count);
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    Items::iterator begin() { return items_.begin(); }
    Items::iterator end() { return items_.end(); }
    Items::const_iterator begin() const { return items_.begin(); }
    Items::const_iterator end() const { return items_.end(); }
    ParticleRef& operator[](size_t index) { return items_[index]; }
    const ParticleRef& operator[](size_t index) const { return items_[index]; }

private:
    /// Columns over the sorted particles' centres, at least as wide as the largest square.
    struct Cells {
        size_t Column(float x) const;

        float minX = 0;
        double perSide = 1;
        size_t columns = 1;
        float mostReach = 0, slack = 0;
    };
    /// A particle's centre, half side and top edge, read from its body once a pass.
    struct Extent {
        float x, y, reach, top;
        int flags;
    };
    /// A particle's square as the pair tests compare it, and its flags as the pass began.
    struct Box {
        float top, bottom, left, right;
        int flags;
    };
    /// One column's particles after A, in list order: the next that meets A's square, and the column's end.
    struct Cursor {
        uint32_t at, end;
    };

    /// Reads every particle's extent, then sorts. The extents stay in `extents_` in the new order.
    void SortByTopEdge(float half);
    void MergeSortTops();
    void RadixSortTops();
    /// Lists the particles by column; false, placing none, where only the sweep pairs them alike.
    bool PlaceInCells();
    /// Every later particle in order until a top passes the row's bottom: what cells stand in for.
    void SweepPairs(float half, RoutineAction& action);
    /// Moves a cursor on to the next particle of its column whose square meets `a` and whose flags hold none
    /// of `passedOver`, or to the column's end.
    [[gnu::always_inline]] void SeekOverlap(Cursor& cursor, const Box& a, int passedOver) const;

    Items items_;
    // Kept between passes so that a steady frame allocates nothing.
    Items scratch_;
    std::vector<Extent> read_, extents_;
    std::vector<float> tops_, scratchTops_;
    std::vector<uint32_t> order_, scratchOrder_;
    std::vector<uint64_t> keys_, scratchKeys_;
    bool allFinite_ = true;
    float mostReach_ = 0, minX_ = 0, maxX_ = 0, largest_ = 0;
    Cells grid_;
    std::vector<uint32_t> cellStarts_, cellItems_, cellOf_, passed_;
    std::vector<Box> cellBoxes_;
    std::vector<Cursor> cursors_;
};
