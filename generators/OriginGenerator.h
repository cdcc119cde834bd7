#pragma once

#include "core/params/DirectionParams.h"
#include "generators/PlacementGenerators.h"

#include <array>

/// A moving origin of an origin generator, with the laws that it follows.
struct ParticleOrigin {
    using Operation = void (ParticleOrigin::*)(float dt, const std::array<float, 2>& p);

    /// One of the operations below with its parameters.
    struct Process {
        Operation operation;
        std::array<float, 2> p{};
    };

    /// Ballistic motion.
    void Move(float dt, const std::array<float, 2>& p);
    /// The size changes by p[0] a second.
    void Grow(float dt, const std::array<float, 2>& p);
    /// The alpha rises by p[0] a second while the life left is above p[1].
    void RaiseAlphaAbove(float dt, const std::array<float, 2>& p);
    /// The alpha falls by p[0] a second once the life left is below p[1].
    void LowerAlphaBelow(float dt, const std::array<float, 2>& p);
    /// The two axes turn by p[0] degrees a second.
    void Turn(float dt, const std::array<float, 2>& p);
    /// The radians that Turn turns by in the step.
    static float TurnAngle(float dt, const std::array<float, 2>& p) { return dt * D3DX_PI * p[0] / 180.0f; }
    /// Turns the two axes by the angle of the sine and cosine.
    void TurnAxes(float sine, float cosine);

    /// Seconds left; the origin goes once it is below 0.
    float life = -1.0f;
    D3DXVECTOR3 position{0, 0, 0};
    D3DXVECTOR3 velocity{0, -200, 0};
    D3DXVECTOR3 acceleration{0, 0, 0};
    D3DXVECTOR3 xAxis{0, 0, 0};
    D3DXVECTOR3 yAxis{0, 0, 0};
    float size = 100.0f;
    float alpha = 1.0f;
    std::vector<Process> originProcesses;
};

/// Origins spawned at a rate from the generator's point, which move on their own clock.
class LW_ParticleOriginGenerator : public LW_StaticGenerator {
public:
    static constexpr const wchar_t* kClassName = L"LW_ParticleOriginGenerator";
    /// No more origins live at once.
    static constexpr size_t kMostOrigins = 65536;

    LW_ParticleOriginGenerator();
    LW_ParticleOriginGenerator(const LW_ParticleOriginGenerator& other);

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    /// Steps the origins' clock and advances the origins; the particle lists are the subclass's.
    void Update(float time, LW_ParticlesObj& object) override;
    /// An origin at the generator's point, moving off in the direction's fan.
    virtual std::unique_ptr<ParticleOrigin> NewOrigin();

    /// Steps and culls the origins, then spawns one for every interval of the rate, as the object's
    /// visibility scales it, that has gone by.
    void AdvanceOrigins(float dt);
    void StepOrigins(float dt);

    /// Seconds.
    UINTSclaleTo<float> originLife{0, 0.04f};
    /// A second, at full visibility.
    MediaParamT<unsigned> originRate{0};
    /// The subclass's.
    MediaParamT<unsigned> originExtra{0};
    MediaSector direction;
    MediaSpeedParam originClock{1, 0.02f};
    std::vector<std::unique_ptr<ParticleOrigin>> liveOrigins;
    /// Seconds not yet spent on spawning.
    float spawnAccumulator = 0;

protected:
    /// A record with the defaults, reusing one of an origin that has gone.
    std::unique_ptr<ParticleOrigin> TakeOrigin();

private:
    std::vector<std::unique_ptr<ParticleOrigin>> spareOrigins_;
};
