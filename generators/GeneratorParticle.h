#pragma once

#include "core/Platform.h"

#include <array>
#include <memory>
#include <typeinfo>
#include <vector>

struct GeneratorParticle;

/// One law that a particle follows, step by step.
class PProcess {
public:
    virtual ~PProcess() = default;
    /// Applies one step of dt seconds and answers whether the particle stays alive.
    virtual bool Process(float dt, GeneratorParticle& particle) = 0;
    /// A process of the same class in the same state.
    virtual std::unique_ptr<PProcess> Clone() const = 0;
};

template <class Derived>
class PProcessOf : public PProcess {
public:
    std::unique_ptr<PProcess> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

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

/// The ordered processes of one particle, which it owns.
///
/// Cleared processes are kept as spares: a particle that gets the same kinds of process again reuses them,
/// so that a generator in steady state allocates nothing.
class ProcessList {
public:
    ProcessList() = default;
    /// Clones every process, in order.
    ProcessList(const ProcessList& other);
    ProcessList& operator=(const ProcessList& other);
    ProcessList(ProcessList&&) noexcept = default;
    ProcessList& operator=(ProcessList&&) noexcept = default;
    ~ProcessList();

    /// Appends a process made from the arguments.
    template <class P, class... Args>
    P& Add(Args&&... args)
    {
        if (count_ < items_.size() && typeid(*items_[count_]) == typeid(P)) {
            auto& spare = static_cast<P&>(*items_[count_++]);
            spare = P(std::forward<Args>(args)...);
            return spare;
        }
        return static_cast<P&>(Append(std::make_unique<P>(std::forward<Args>(args)...)));
    }
    /// Appends a process that the list then owns.
    PProcess& Append(std::unique_ptr<PProcess> process);
    void Clear() { count_ = 0; }

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    PProcess& operator[](size_t i) const { return *items_[i]; }

private:
    std::vector<std::unique_ptr<PProcess>> items_;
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

    D3DXVECTOR3 position{0, 0, 0};
    D3DXVECTOR3 previousPosition{0, 0, 0};
    std::array<float, ChannelCount> channels = kDefaultChannels;
    ProcessList processes;
};

/// The particles of a generator in order, at most `kMostParticles` of them.
///
/// Removed particles keep their records, and their processes, for the next that are added.
class GeneratorParticleList {
public:
    static constexpr size_t kMostParticles = 65536;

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

    /// Removes, in place and keeping the order, the particles for which `dead` answers true. `dead` may
    /// change the particles it is shown.
    template <class Dead>
    void RemoveIf(Dead dead)
    {
        size_t kept = 0;
        for (size_t i = 0; i < count_; ++i) {
            if (dead(items_[i]))
                continue;
            if (kept != i)
                std::swap(items_[kept], items_[i]);
            ++kept;
        }
        count_ = kept;
    }

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    size_t Room() const { return kMostParticles - count_; }
    GeneratorParticle& operator[](size_t i) { return items_[i]; }
    const GeneratorParticle& operator[](size_t i) const { return items_[i]; }
    GeneratorParticle* begin() { return items_.data(); }
    GeneratorParticle* end() { return items_.data() + count_; }
    const GeneratorParticle* begin() const { return items_.data(); }
    const GeneratorParticle* end() const { return items_.data() + count_; }

private:
    std::vector<GeneratorParticle> items_;
    size_t count_ = 0;
};

/// Steps every particle of the list by dt seconds and removes those that a process ended.
void StepParticleList(GeneratorParticleList& list, float dt);
