/*
 * Recomputes, step by step, the random motion and flicker that the generators are expected to
 * produce, so that a test can compare exact values. An Lcg given the same seed as srand is passed
 * by reference through each call, so all the laws draw from one sequence. The order and number of
 * draws are therefore part of the result, as is the order of the float operations. Brownian needs
 * Start before its first Step.
 */
#pragma once

// An independent model of the generators' seeded laws, in float32 with its own copy of the C runtime's
// generator, for the tests to compare against.

#include <cmath>
#include <cstdint>

namespace model {

/// The C runtime's rand() after srand(seed).
struct Lcg {
    explicit Lcg(uint32_t seed) : state(seed) {}

    // The state wraps at 32 bits by design, and bits 16 to 30 are returned, 0 to 32767. Seed 1
    // gives 2745024, which shifted by 16 is 41.
    int Next()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>(state >> 16 & 0x7FFF);
    }
    // Both ends are included: 32767 gives exactly 1.
    float Fraction() { return static_cast<float>(Next()) / 32767.0f; }

    uint32_t state;
};

struct Vec {
    float x = 0, y = 0, z = 0;
};

// `value` and `period` have no default and must be set before the first Step.
struct Twinkle {
    float elapsed = 0, value, period;

    void Step(Lcg& rand, float dt, float& channel)
    {
        elapsed = elapsed + dt;
        if (!(elapsed > period))
            return;
        // One time in three the channel flashes, up to half above `value`, for 0.2 s. Otherwise it
        // rests at `value` for 0.2 to 2.5 s. Either way two numbers are drawn.
        const int choice = rand.Next() % 3;
        if (choice == 0) {
            const float flash = rand.Fraction() * 0.5f;
            channel = value * (1.0f + flash);
            period = 0.2f;
        } else {
            channel = value;
            const float rest = rand.Fraction() * 2.3f;
            period = rest + 0.2f;
        }
        // Time beyond the period is dropped, not carried over.
        elapsed = 0;
    }
};

struct Brownian {
    Brownian(float left, float top, float right, float bottom, float wanderSpeed, float retargetTime,
             float steerTime)
        : minX(left), minY(top), maxX(right), maxY(bottom), wander(wanderSpeed), retarget(retargetTime),
          steer(steerTime)
    {
    }

    float minX, minY, maxX, maxY;
    float wander, retarget, steer;
    Vec velocity, acceleration;
    float steerLeft = 0, countdown = 0;
    bool inside = true;

    void Start(Lcg& rand)
    {
        // y is drawn before x, here and in Step.
        velocity.y = rand.Fraction() * 200.0f - 100.0f;
        velocity.x = rand.Fraction() * 200.0f - 100.0f;
        velocity.z = 0;
        countdown = rand.Fraction() * 4.0f + 1.0f;
    }

    void Step(Lcg& rand, float dt, Vec& p)
    {
        const bool outside = p.y > maxY || p.y < minY || p.x < minX || p.x > maxX;
        if (outside) {
            const bool still = acceleration.x == 0 && acceleration.y == 0 && acceleration.z == 0;
            // Steers home on leaving, or once the last push has ended. A push under way is not
            // restarted each frame.
            if (inside || still) {
                Vec d{(minX + maxX) / 2 - p.x, (minY + maxY) / 2 - p.y, 0 - p.z};
                const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
                d = {d.x / length, d.y / length, d.z / length};
                steerLeft = steer;
                // Chosen so that the velocity is 100 towards the centre after `steer` seconds:
                // from -50 with a steer of 2 that is 75 a second. `steer` must not be 0.
                acceleration = {(d.x * 100.0f - velocity.x) / steer, (d.y * 100.0f - velocity.y) / steer,
                                (d.z * 100.0f - velocity.z) / steer};
            }
            inside = false;
        } else {
            inside = true;
        }
        countdown = countdown - dt;
        if (countdown < 0) {
            const float span = 1.5f * retarget - 0.5f * retarget;
            // Between half and one and a half times `retarget`. This draw happens outside too; the
            // two for a new target only inside.
            countdown = rand.Fraction() * span + 0.5f * retarget;
            if (inside) {
                const float ty = rand.Fraction() * 200.0f - 100.0f;
                const float tx = rand.Fraction() * 200.0f - 100.0f;
                acceleration = {(tx - velocity.x) / steer, (ty - velocity.y) / steer,
                                (0 - velocity.z) / steer};
                steerLeft = steer;
            }
        }
        steerLeft = steerLeft - dt;
        // The push ends before the position is moved, so this step already goes without it.
        if (steerLeft < 0) {
            steerLeft = 0;
            acceleration = {0, 0, 0};
        }
        p.x = p.x + (acceleration.x * 0.5f * dt * dt + velocity.x * dt) * wander;
        p.y = p.y + (acceleration.y * 0.5f * dt * dt + velocity.y * dt) * wander;
        p.z = p.z + (acceleration.z * 0.5f * dt * dt + velocity.z * dt) * wander;
        // Must follow the position, which uses the velocity from the start of the step.
        velocity = {velocity.x + acceleration.x * dt, velocity.y + acceleration.y * dt,
                    velocity.z + acceleration.z * dt};
    }
};

/// The start velocity of the default set-up: a speed up to `speed`, then a direction in the full cone.
inline Vec DefaultStartVelocity(Lcg& rand, float speed)
{
    const auto radians = [](float degrees) { return degrees * 3.1415927f / 180.0f; };
    const float length = rand.Fraction() * speed;
    const float fan = radians(rand.Fraction() * 360.0f);
    const float turn = radians(rand.Fraction() * 360.0f - 180.0f);
    const float x = length * std::cos(fan), y = -length * std::sin(fan);
    return {x * std::cos(turn), y, -x * std::sin(turn)};
}

} // namespace model
