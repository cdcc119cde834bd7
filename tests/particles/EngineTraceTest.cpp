/*
 * Replays a recorded simulation frame by frame and compares the particle engine with it. ReadTrace
 * turns the text file into frames with a time step and the expected state of each particle, and
 * the test feeds those same steps to a list, an emitter and a counter. Both sides have to use the
 * std::rand sequence alike, so the seed, the order of emission and the order of the routines are
 * all part of what is compared.
 */
#include "core/math/Transform.h"
#include "particles/Emitters.h"
#include "particles/ParticleModulation.h"
#include "particles/ParticleRoutines.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace {

struct TraceFrame {
    float dt = 0;
    std::vector<std::array<float, 5>> particles; // x, y, velocity x, velocity y, size factor
};

struct Trace {
    std::vector<TraceFrame> frames;
    // std::rand never returns a negative number, so a trace without a "next" entry fails the final
    // comparison.
    int nextDraw = -1;
};

Trace ReadTrace(const std::wstring& path)
{
    // A file that can't be opened gives a trace without frames, which the count of 120 in the test
    // then catches.
    std::ifstream in{std::filesystem::path(path)};
    Trace trace;
    for (std::string word; in >> word;) {
        if (word == "next") {
            in >> trace.nextDraw;
        } else if (word == "frame") {
            TraceFrame frame;
            size_t count = 0;
            in >> frame.dt >> count;
            // The count on the frame line sets how many groups of five numbers follow: "frame 0.02
            // 2" is followed by ten.
            frame.particles.resize(count);
            for (auto& values : frame.particles)
                for (float& value : values)
                    in >> value;
            trace.frames.push_back(std::move(frame));
        }
    }
    return trace;
}

void ExpectClose(float actual, float expected, const std::string& what)
{
    // The tolerance is absolute up to a magnitude of 1 and relative above it: an expected 400
    // allows 0.004, an expected 0.1 allows 0.00001.
    EXPECT_LE(std::abs(actual - expected), 1e-5f * std::max(1.0f, std::abs(expected))) << what;
}

// Circle emitter and even counter; each particle ages, falls, slows in the air and swings its size.
TEST(EngineTrace, FollowsTheReferenceModel)
{
    const Trace trace = ReadTrace(LW_BUILD_DIR L"/tests/particles/model/engine_trace.txt");
    ASSERT_EQ(trace.frames.size(), 120u);

    std::srand(1);
    QMI_CircleImitter emitter;
    emitter.point.value = {400, 300, 0};
    emitter.diameter = 40;
    QMI_EvenImitter counter;
    counter.rate.SetValue(150);
    ParticleModulation size;
    size.kind.SetValue(ParticleModulation::Harmonic);

    ParticleList particles;
    size_t most = 0;
    for (size_t f = 0; f < trace.frames.size(); ++f) {
        const TraceFrame& expected = trace.frames[f];
        // Living particles are stepped before the new ones are added, so a particle is compared in
        // its first frame without having gone through this Advance.
        particles.Advance(expected.dt);
        for (auto& particle : EmitCounted(emitter, counter, expected.dt)) {
            particle->SetLifeRoutine(std::make_unique<IPR_ConstantAge>(1.2f));
            particle->velocity = RandomDirectionInFan(120, 20, 160);
            particle->acceleration = {0, 98, 0};
            size.AttachFactor(1, *particle);
            particle->AddRoutine(std::make_unique<IPR_AirResist>(0.8f));
            particle->AddRoutine(std::make_unique<IPR_Kinematic>());
            particles.PushBack(particle);
        }
        // Stops the test on a differing count, since the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(particles.size(), expected.particles.size()) << "frame " << f;
        most = std::max(most, particles.size());
        for (size_t i = 0; i < particles.size(); ++i) {
            const ParticleBody& p = *particles[i];
            const auto& e = expected.particles[i];
            const std::string where = "frame " + std::to_string(f) + " particle " + std::to_string(i);
            ExpectClose(p.position.x, e[0], where + " x");
            ExpectClose(p.position.y, e[1], where + " y");
            ExpectClose(p.velocity.x, e[2], where + " vx");
            ExpectClose(p.velocity.y, e[3], where + " vy");
            ExpectClose(p.attributes[1], e[4], where + " size");
        }
    }
    // Keeps the comparison from passing on frames that hold hardly any particles.
    EXPECT_GT(most, 30u);
    // Takes one more number from the sequence; a single draw too many or too few during the run
    // would leave it at another place.
    EXPECT_EQ(std::rand(), trace.nextDraw) << "as many draws as the model";
}

} // namespace
