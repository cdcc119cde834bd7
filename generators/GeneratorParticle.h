#pragma once

#include "generators/Processes.h"

#include <array>
#include <utility>
#include <variant>
#include <vector>

/// What a generator's particle carries in its channels.
enum GeneratorChannel : int {
    /// The used fraction of the life; the particle ends at 1.
    ChannelLife,
    ChannelSize,
    ChannelAlpha,
    /// Seconds lived.
    ChannelAge,
    /// The quad's rotation, in radians.
    ChannelAngle,
    /// 5 to 9 are free for each generator to give a meaning.
    ChannelCount = 10,
};

/// One process of any kind, held in place.
using ProcessSlot = std::variant<PLifeConst, PAgeConst, PFade, PSteady, PTwinkle, PKinetic, PSpin, PBrownian>;

/// The ordered processes of one particle, which it owns, side by side in one block rather than each on its
/// own: a step walks them all.
///
/// Cleared slots keep their room, so that a generator in steady state allocates nothing.
class ProcessList {
public:
    ProcessList() = default;
    ProcessList(const ProcessList& other)
        : items_(other.items_.begin(), other.items_.begin() + static_cast<std::ptrdiff_t>(other.count_)),
          count_(other.count_)
    {
    }
    ProcessList& operator=(const ProcessList& other)
    {
        if (this != &other)
            *this = ProcessList(other);
        return *this;
    }
    ProcessList(ProcessList&&) noexcept = default;
    ProcessList& operator=(ProcessList&&) noexcept = default;

    /// Appends a process made from the arguments, in the place of a cleared one.
    template <class P, class... Args>
    P& Add(Args&&... args)
    {
        if (count_ == items_.size())
            items_.emplace_back(std::in_place_type<P>, std::forward<Args>(args)...);
        else
            items_[count_].template emplace<P>(std::forward<Args>(args)...);
        return std::get<P>(items_[count_++]);
    }
    void Clear() { count_ = 0; }
    /// Room for n processes in all.
    void Reserve(size_t n) { items_.reserve(n); }

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    PProcess& operator[](size_t i) { return std::visit(AsProcess{}, items_[i]); }
    const PProcess& operator[](size_t i) const { return std::visit(AsProcess{}, items_[i]); }
    ProcessSlot& Slot(size_t i) { return items_[i]; }
    /// The slots in use.
    ProcessSlot* begin() { return items_.data(); }
    ProcessSlot* end() { return items_.data() + count_; }
    const ProcessSlot& Slot(size_t i) const { return items_[i]; }

    friend void swap(ProcessList& a, ProcessList& b) noexcept
    {
        a.items_.swap(b.items_);
        std::swap(a.count_, b.count_);
    }

private:
    struct AsProcess {
        PProcess& operator()(PProcess& process) const { return process; }
        const PProcess& operator()(const PProcess& process) const { return process; }
    };

    /// Only the first `count_` are in use; a copy takes them alone.
    std::vector<ProcessSlot> items_;
    size_t count_ = 0;
};

/// A particle of a generator, or one of its emission origins.
struct GeneratorParticle {
    GeneratorParticle() = default;
    explicit GeneratorParticle(const D3DXVECTOR3& at) : position(at), previousPosition(at) {}

    /// The channels and positions of a new particle at `at`; spare processes are kept for reuse.
    void Restart(const D3DXVECTOR3& at);
    void ClearProcesses() { processes.Clear(); }
    /// Where the next emission's path begins.
    void SavePosition() { previousPosition = position; }
    /// Runs every process once, even after one has answered dead, and returns whether all kept it alive.
    bool Step(float dt);

    float& Life() { return channels[ChannelLife]; }
    float& Size() { return channels[ChannelSize]; }
    float& Alpha() { return channels[ChannelAlpha]; }
    float& Age() { return channels[ChannelAge]; }
    float& Angle() { return channels[ChannelAngle]; }
    float Life() const { return channels[ChannelLife]; }
    float Size() const { return channels[ChannelSize]; }
    float Alpha() const { return channels[ChannelAlpha]; }
    float Age() const { return channels[ChannelAge]; }
    float Angle() const { return channels[ChannelAngle]; }

    static constexpr std::array<float, ChannelCount> kDefaultChannels{0, 1, 1, 0, 0, 1, 1, 1, 1, 1};

    friend void swap(GeneratorParticle& a, GeneratorParticle& b) noexcept
    {
        std::swap(a.position, b.position);
        std::swap(a.previousPosition, b.previousPosition);
        std::swap(a.channels, b.channels);
        swap(a.processes, b.processes);
    }

    D3DXVECTOR3 position{0, 0, 0};
    D3DXVECTOR3 previousPosition{0, 0, 0};
    std::array<float, ChannelCount> channels = kDefaultChannels;
    ProcessList processes;
};

/// The particles of a generator in order, at most `kMostParticles` of them.
///
/// The records form a ring, so that the particles that die first, the oldest, leave without the others
/// moving. Removed particles keep their records, and their processes, for those added later.
class GeneratorParticleList {
public:
    static constexpr size_t kMostParticles = 65536;

    template <class List, class Particle>
    class Iterator {
    public:
        Iterator(List& list, size_t i) : list_(&list), i_(i) {}
        Particle& operator*() const { return (*list_)[i_]; }
        Particle* operator->() const { return &(*list_)[i_]; }
        Iterator& operator++()
        {
            ++i_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return i_ == other.i_; }

    private:
        List* list_;
        size_t i_;
    };
    using iterator = Iterator<GeneratorParticleList, GeneratorParticle>;
    using const_iterator = Iterator<const GeneratorParticleList, const GeneratorParticle>;

    GeneratorParticleList() = default;
    /// Copies the particles, cloning their processes.
    GeneratorParticleList(const GeneratorParticleList& other);
    GeneratorParticleList& operator=(const GeneratorParticleList& other);
    GeneratorParticleList(GeneratorParticleList&&) noexcept = default;
    GeneratorParticleList& operator=(GeneratorParticleList&&) noexcept = default;

    /// A new particle at the end, with default channels and no processes; null when the list is full.
    GeneratorParticle* Add(const D3DXVECTOR3& at = {0, 0, 0});
    /// Appends a copy, processes cloned; false when the list is full.
    bool AddCopy(const GeneratorParticle& particle);
    void Remove(size_t i);
    void Clear() { count_ = 0; }

    /// Removes, keeping the order, the particles for which `dead` answers true. `dead` sees each particle
    /// once, in order, and may change it.
    template <class Dead>
    void RemoveIf(Dead dead)
    {
        // The records and their number in locals: `dead` writes through the particles, which would otherwise
        // have them read again for every particle.
        GeneratorParticle* const records = items_.data();
        const size_t recordCount = items_.size(), count = count_;
        const auto at = [&](size_t i) -> GeneratorParticle& {
            return records[i < recordCount ? i : i - recordCount];
        };
        // The dead at the front only move the ring's start.
        size_t leading = 0;
        while (leading < count && dead(at(first_ + leading)))
            ++leading;
        if (leading == count) {
            count_ = 0;
            return;
        }
        const size_t first =
            first_ + leading < recordCount ? first_ + leading : first_ + leading - recordCount;
        first_ = first;
        // The first is alive and has been seen.
        size_t kept = 1;
        for (size_t i = 1; i < count - leading; ++i) {
            GeneratorParticle& particle = at(first + i);
            if (dead(particle))
                continue;
            if (kept != i)
                swap(at(first + kept), particle);
            ++kept;
        }
        count_ = kept;
    }

    /// Calls `visit` on each particle in order, with the records in locals as RemoveIf has them.
    template <class Visit>
    void ForEach(Visit visit)
    {
        GeneratorParticle* const records = items_.data();
        const size_t recordCount = items_.size(), count = count_;
        size_t at = first_;
        for (size_t i = 0; i < count; ++i) {
            visit(records[at]);
            if (++at == recordCount)
                at = 0;
        }
    }

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    size_t Room() const { return kMostParticles - count_; }
    GeneratorParticle& operator[](size_t i) { return items_[Wrap(first_ + i)]; }
    const GeneratorParticle& operator[](size_t i) const { return items_[Wrap(first_ + i)]; }
    iterator begin() { return {*this, 0}; }
    iterator end() { return {*this, count_}; }
    const_iterator begin() const { return {*this, 0}; }
    const_iterator end() const { return {*this, count_}; }

private:
    /// For i below twice the number of records.
    size_t Wrap(size_t i) const { return i < items_.size() ? i : i - items_.size(); }
    /// The record that the next particle takes. When every record is in use, a quarter as many again are
    /// made, each with room for as many processes as the newest particle has: a list whose count wanders
    /// about its settled size soon stops allocating.
    GeneratorParticle& NextRecord();

    std::vector<GeneratorParticle> items_;
    /// Where the ring starts.
    size_t first_ = 0;
    size_t count_ = 0;
};

/// Steps every particle of the list by dt seconds and removes those that a process ended.
void StepParticleList(GeneratorParticleList& list, float dt);
/// Steps every particle of the list by dt seconds, in order, keeping them all: each that a process ended is
/// handed to `ended`, with `context`, before the next is stepped.
void StepParticles(GeneratorParticleList& list, float dt, void (*ended)(GeneratorParticle&, const void*),
                   const void* context);
