#pragma once

#include "core/math/Noise.h"
#include "core/params/ScaledParam.h"
#include "core/paths/PathWalker.h"
#include "particles/ParticleBody.h"

#include <typeinfo>

class MediaQuad;
class SplinePath;

class IPR_ConstantAge;

/// What a routine's step may touch. It decides whether a block of particles may be stepped routine by
/// routine rather than particle by particle (see StepBlock).
enum class RoutineReach : uint8_t {
    /// Anything: other particles, shared state, the random numbers, its particle's routines.
    Anything,
    /// Its particle's motion and floats, and nothing of its own that changes.
    Particle,
    /// As Particle, and members of its own that change: alike only while no other particle holds it.
    Own,
};

/// The routines that a block step runs without a virtual call.
enum class RoutineForm : uint8_t { Other, Harmonic, Kinematic, Perlin };

/// A piece of a particle's behaviour, run once per step. False kills the particle.
class InnerParticleRoutine {
public:
    virtual ~InnerParticleRoutine() = default;
    virtual bool Apply(float dt, ParticleBody& particle) = 0;
    /// The life routines that know their lifetime answer themselves.
    virtual IPR_ConstantAge* AsAge() { return nullptr; }
    /// Called on the only reference when its particle dies: a kind kept in a RoutinePool moves it there.
    virtual void Recycle(LW_SafePtr<InnerParticleRoutine>&) {}

    /// A kind derived from another takes its base's reach: one whose step touches more must say so.
    RoutineReach reach = RoutineReach::Anything;
    /// Set by final kinds only.
    RoutineForm form = RoutineForm::Other;
};

using RoutineRef = LW_SafePtr<InnerParticleRoutine>;

/// Spent routines of one kind, reused for the next particles so that a steady emission allocates nothing.
/// A kind kept here is copy-assignable and its Recycle gives it back; a routine of a kind derived from it is
/// not taken.
template <class T>
class RoutinePool {
public:
    /// As make_unique<T>(args...): the arguments and the constructor run alike either way.
    template <class... Args>
    static RoutineRef Make(Args&&... args)
    {
        std::vector<RoutineRef>& spare = Spare();
        if (spare.empty())
            return MakeSafePtr<T>(std::forward<Args>(args)...);
        RoutineRef routine = std::move(spare.back());
        spare.pop_back();
        static_cast<T&>(*routine) = T(std::forward<Args>(args)...);
        return routine;
    }
    static void Give(RoutineRef& routine)
    {
        std::vector<RoutineRef>& spare = Spare();
        if (routine.Unique() && typeid(*routine) == typeid(T) && spare.size() < kMostKept)
            spare.push_back(std::move(routine));
    }

private:
    static constexpr size_t kMostKept = kMostParticlesOfASystem;

    static std::vector<RoutineRef>& Spare()
    {
        // Never destroyed, so that particles dropped during shutdown still find it.
        static auto* spare = new std::vector<RoutineRef>();
        return *spare;
    }
};

/// Ages by time; alive while the age has not passed the lifetime.
class IPR_ConstantAge : public InnerParticleRoutine {
public:
    explicit IPR_ConstantAge(float life) : lifetime(life) { reach = RoutineReach::Particle; }

    bool Apply(float dt, ParticleBody& particle) override;
    IPR_ConstantAge* AsAge() override { return this; }
    virtual float GetLifetime() { return lifetime; }
    void Recycle(RoutineRef& self) override { RoutinePool<IPR_ConstantAge>::Give(self); }

    float lifetime;
};

/// Ages by the distance travelled at the system's speed.
class IPR_ConstDistance : public IPR_ConstantAge {
public:
    IPR_ConstDistance(float limit, const UINTSclaleTo<float>& speed) : IPR_ConstantAge(limit), speed_(&speed)
    {
    }

    bool Apply(float dt, ParticleBody& particle) override;
    void Recycle(RoutineRef& self) override { RoutinePool<IPR_ConstDistance>::Give(self); }

private:
    // A pointer, so that a spare can be assigned afresh.
    const UINTSclaleTo<float>* speed_;
};

/// Lives for the length of a path.
class IPR_ConstPath : public IPR_ConstDistance {
public:
    IPR_ConstPath(const SplinePath& path, const UINTSclaleTo<float>& speed);

    float GetLifetime() override;
    void Recycle(RoutineRef& self) override { RoutinePool<IPR_ConstPath>::Give(self); }

private:
    const SplinePath* path_;
};

/// Rides a path at its own share of the system's speed, sideways by the particle's path offset.
class IPR_PathTracker : public IPR_ConstantAge {
public:
    /// Draws the speed factor, between 1 and 2 - jitter.
    IPR_PathTracker(const SplinePath& path, const UINTSclaleTo<float>& speed,
                    const MediaParamT<unsigned>& owner, float jitter);

    bool Apply(float dt, ParticleBody& particle) override;
    /// What the path's last sample says, which is 0.
    float GetLifetime() override;
    void Recycle(RoutineRef& self) override { RoutinePool<IPR_PathTracker>::Give(self); }

    float speedFactor;

private:
    // Pointers and a walker of its own, so that a spare tracker can be assigned afresh.
    const std::vector<PathSample>* samples_;
    const MediaParamT<unsigned>* owner_;
    PathWalker walker_;
    const UINTSclaleTo<float>* speed_;
};

class IPR_Kinematic final : public InnerParticleRoutine {
public:
    IPR_Kinematic()
    {
        reach = RoutineReach::Particle;
        form = RoutineForm::Kinematic;
    }
    bool Apply(float dt, ParticleBody& particle) override
    {
        Move(dt, particle);
        return true;
    }
    [[gnu::always_inline]] static void Move(float dt, ParticleBody& particle)
    {
        const D3DXVECTOR3 a = particle.acceleration + particle.force;
        D3DXVECTOR3& p = particle.position;
        D3DXVECTOR3& v = particle.velocity;
        p.x += v.x * dt + a.x * 0.5f * dt * dt;
        p.y += v.y * dt + a.y * 0.5f * dt * dt;
        p.z += v.z * dt + a.z * 0.5f * dt * dt;
        v.x += a.x * dt;
        v.y += a.y * dt;
        v.z += a.z * dt;
    }
};

class IPR_AirResist : public InnerParticleRoutine {
public:
    explicit IPR_AirResist(float drag) : k(drag) { reach = RoutineReach::Particle; }
    bool Apply(float dt, ParticleBody& particle) override;

    float k;
};

class IPR_Wind : public InnerParticleRoutine {
public:
    IPR_Wind(const D3DXVECTOR3& windVelocity, float drag) : wind(windVelocity), k(drag)
    {
        reach = RoutineReach::Particle;
    }
    bool Apply(float dt, ParticleBody& particle) override;
    void Recycle(RoutineRef& self) override { RoutinePool<IPR_Wind>::Give(self); }

    D3DXVECTOR3 wind;
    float k;
};

/// Places the particle at the distance of its age along a path.
class IPR_PathPoint : public InnerParticleRoutine {
public:
    IPR_PathPoint(LW_SafePtr<PathWalker> walker, const MediaParamT<unsigned>& owner)
        : owner_(&owner), walker_(std::move(walker))
    {
    }
    bool Apply(float dt, ParticleBody& particle) override;
    void Recycle(RoutineRef& self) override { RoutinePool<IPR_PathPoint>::Give(self); }

private:
    const MediaParamT<unsigned>* owner_;
    LW_SafePtr<PathWalker> walker_;
};

/// Places the particle on the path sample of its `pathIndex`.
class IPR_IndexedPathPoint : public InnerParticleRoutine {
public:
    IPR_IndexedPathPoint(const std::vector<PathSample>& samples, const MediaParamT<unsigned>& owner)
        : owner_(owner), walker_(samples)
    {
    }
    bool Apply(float dt, ParticleBody& particle) override;

private:
    const MediaParamT<unsigned>& owner_;
    PathWalker walker_;
};

/// A routine on one float of the particle.
class FloatParamRoutine : public InnerParticleRoutine {
public:
    explicit FloatParamRoutine(int which) : index(which) {}

    int index;
};

/// Adds to a numbered float (see ParticleBody::FloatAt) at a rate per unit of age, until an amount is used
/// up.
class IPR_Increment : public FloatParamRoutine {
public:
    IPR_Increment(int floatIndex, float startAge, float amount, float perAge)
        : FloatParamRoutine(floatIndex), lastAge(startAge), remaining(amount), rate(perAge)
    {
        reach = RoutineReach::Own;
    }
    bool Apply(float dt, ParticleBody& particle) override;
    void Recycle(RoutineRef& self) override { RoutinePool<IPR_Increment>::Give(self); }

    float lastAge;
    float remaining;
    float rate;
};

/// Multiplies an attribute by a value ramped over an age range.
class IPR_IncrementM : public FloatParamRoutine {
public:
    IPR_IncrementM(int attribute, float from, float to, float rampStart, float rampEnd)
        : FloatParamRoutine(attribute), startValue(from), endValue(to), start(rampStart), end(rampEnd)
    {
        reach = RoutineReach::Particle;
    }
    bool Apply(float dt, ParticleBody& particle) override;
    void Recycle(RoutineRef& self) override { RoutinePool<IPR_IncrementM>::Give(self); }

    float startValue, endValue, start, end;
};

class OscilationRoutine : public FloatParamRoutine {
public:
    using FloatParamRoutine::FloatParamRoutine;
};

/// Multiplies an attribute by cos(age x frequency + phase) x amplitude + base.
class IPR_Harmonic final : public OscilationRoutine {
public:
    IPR_Harmonic(int attribute, float startPhase, float baseValue, float perSecond, float swing)
        : OscilationRoutine(attribute), phase(startPhase), base(baseValue), frequency(perSecond),
          amplitude(swing)
    {
        reach = RoutineReach::Particle;
        form = RoutineForm::Harmonic;
    }
    bool Apply(float dt, ParticleBody& particle) override;
    void Recycle(RoutineRef& self) override { RoutinePool<IPR_Harmonic>::Give(self); }
    /// Apply in two halves, so that the cosines of several particles can be taken together.
    float AngleAt(const ParticleBody& particle) const { return particle.age * frequency + phase; }
    void Scale(float cosine, ParticleBody& particle) const
    {
        if (index >= 0 && index < 7)
            particle.attributes[index] *= cosine * amplitude + base;
    }

    float phase, base, frequency, amplitude;
};

/// Multiplies an attribute by smooth noise over its own clock. Construction draws the seed and applies it
/// once.
class IPR_Perlin final : public OscilationRoutine {
public:
    IPR_Perlin(int attribute, float baseValue, float amplitude, float frequency, ParticleBody& particle);
    bool Apply(float dt, ParticleBody& particle) override;
    void Recycle(RoutineRef& self) override { RoutinePool<IPR_Perlin>::Give(self); }
    /// Apply for two at once, their noises summed side by side; the same results.
    static void ApplyTwo(float dt, IPR_Perlin* const noises[2], ParticleBody* const particles[2]);

    float time = 0;
    float base;
    OctaveNoiseParams settings;

private:
    float weight_;
    NoiseLattice lattices_[3];
};

class RoutineCondition {
public:
    virtual ~RoutineCondition() = default;
    virtual bool Test(float dt, ParticleBody& particle) = 0;
};

/// False kills the particle; in a pair run it ends the row.
class RoutineAction {
public:
    virtual ~RoutineAction() = default;
    virtual bool Run(ParticleBody& particle, LW_SafePtr<ParticleBody>& other) = 0;
};

/// Runs its action while its condition holds.
class IPR_InteractionRoutine : public InnerParticleRoutine {
public:
    bool Apply(float dt, ParticleBody& particle) override;
    void SetCondition(std::unique_ptr<RoutineCondition> test) { condition = std::move(test); }
    void SetAction(std::unique_ptr<RoutineAction> run) { action = std::move(run); }

    LW_SafePtr<RoutineCondition> condition;
    LW_SafePtr<RoutineAction> action;
};

/// Holds when any member holds; never when it has none.
class PRC_OR : public RoutineCondition {
public:
    bool Test(float dt, ParticleBody& particle) override;
    void Add(LW_SafePtr<RoutineCondition> member) { members.push_back(std::move(member)); }

    std::vector<LW_SafePtr<RoutineCondition>> members;
};

/// Holds when the drawn centre lies on the negative side of a x + b y + c = 0.
class PRC_CrossLine : public RoutineCondition {
public:
    PRC_CrossLine(float lineA, float lineB, float lineC) : a(lineA), b(lineB), c(lineC) {}
    /// The line through p then q; its negative side is the left of the way from p to q on a y-down screen.
    static std::unique_ptr<PRC_CrossLine> Through(const D3DXVECTOR3& p, const D3DXVECTOR3& q);
    bool Test(float dt, ParticleBody& particle) override;
    /// The particle's drawn centre, which the test takes.
    static D3DXVECTOR3 CentreOf(const ParticleBody& particle)
    {
        return particle.position + particle.direction * particle.attributes[4] +
               particle.normal * particle.attributes[5];
    }
    bool Holds(const D3DXVECTOR3& centre) const { return a * centre.x + b * centre.y + c < 0; }

    float a, b, c;
};

/// Holds once the drawn centre has left the quad across any edge.
class PRC_CrossQuad : public PRC_OR {
public:
    explicit PRC_CrossQuad(const MediaQuad& quad);
    /// As PRC_OR's, without four calls and four centres a particle while its members are its own edges.
    bool Test(float dt, ParticleBody& particle) override;

private:
    PRC_CrossLine* edges_[4];
};

class PRA_Die : public RoutineAction {
public:
    bool Run(ParticleBody&, LW_SafePtr<ParticleBody>&) override { return false; }
};
