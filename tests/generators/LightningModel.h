/*
 * Builds the bolt tree that the tests compare against: a main line of points, each of which may
 * carry a branch line of its own. Bolt seeds the generator, deals the branch slots out into a plan
 * and hands both to Polyline, which shapes one line and calls itself for the branches. One
 * generator runs through the whole recursion by reference, so the order of the draws is part of
 * the result: moving a single draw changes what is drawn after it.
 */
#pragma once

// An independent model of the lightning's seeded bolt, in float32 with the model's copy of the C runtime's
// generator, written from the law of the bolt with lists that grow by insertion as the law tells it.

#include "tests/generators/GeneratorModel.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <vector>

namespace model {

struct BoltPoint {
    Vec p;
    float width = 0, tip = 0;
    std::vector<BoltPoint> branch;
};

// A planned branch: index is the point of the parent line that it leaves from, drawn when that
// line is shaped, and children are the slots handed on to the branch.
struct Slot {
    int index = -1;
    std::vector<Slot> children;
};

struct BoltSettings {
    float displacement, branchLength, branchAngle, tipWidth;
    unsigned subdivisions, primary, secondary, tertiary;
};

inline float Norm(Vec v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

inline void Polyline(Lcg& rand, const BoltSettings& s, Vec a, Vec b, std::vector<BoltPoint>& out, int passes,
                     float w, std::vector<Slot>& plan, float tip)
{
    std::list<Vec> line{a, b};
    for (int pass = 0; pass < passes; ++pass) {
        // Each pass puts a midpoint into every segment, so 2 passes turn 1 segment into 4.
        // Inserting into a std::list leaves p and q valid, and p then jumps to q to pass over the
        // new point.
        for (auto p = line.begin(); std::next(p) != line.end();) {
            const auto q = std::next(p);
            const float r = rand.Fraction() * s.displacement;
            const float sign = rand.Next() % 2 == 1 ? -1.0f : 1.0f;
            const Vec mid{(p->x + q->x) / 2 + r * sign * (q->y - p->y),
                          (p->y + q->y) / 2 + r * sign * -(q->x - p->x), (p->z + q->z) / 2};
            line.insert(q, mid);
            p = q;
        }
    }

    Vec old = line.front();
    for (auto q = std::next(line.begin()); q != line.end();) {
        const Vec q0 = *q;
        *q = {old.x + 0.67f * (q0.x - old.x), old.y + 0.67f * (q0.y - old.y), old.z + 0.67f * (q0.z - old.z)};
        const auto n = std::next(q);
        if (n == line.end())
            break;
        line.insert(
            n, Vec{n->x + 0.67f * (q0.x - n->x), n->y + 0.67f * (q0.y - n->y), n->z + 0.67f * (q0.z - n->z)});
        old = q0;
        q = n;
    }

    const int count = static_cast<int>(line.size());
    // Drawn for all slots before any branch is shaped, since the branches draw from the same
    // generator.
    for (Slot& slot : plan)
        slot.index = rand.Next() % count;

    out.clear();
    for (const Vec& p : line)
        out.push_back({p, 0, 0, {}});
    const Vec d{a.x - b.x, a.y - b.y, a.z - b.z};
    const float dl = Norm(d);
    const Vec normal{d.y / dl, -d.x / dl, 0};
    float width = s.tipWidth * w;
    for (int i = count - 1; i >= 0; --i) {
        BoltPoint& point = out[i];
        point.width = width;
        point.tip = tip * static_cast<float>(count - 1 - i) / static_cast<float>(count - 1);
        for (Slot& slot : plan) {
            if (slot.index != i)
                continue;
            const Vec e{b.x - point.p.x, b.y - point.p.y, b.z - point.p.z};
            const float l = Norm(e);
            const float side = rand.Next() % 2 == 1 ? -1.0f : 1.0f;
            const float f = rand.Fraction() * 0.5f + 0.5f;
            const float c = std::cos(s.branchAngle), sn = std::sin(s.branchAngle);
            const Vec dir{c * e.x + side * l * sn * normal.x, c * e.y + side * l * sn * normal.y,
                          c * e.z + side * l * sn * normal.z};
            const float reach = f * s.branchLength;
            const Vec branchEnd{point.p.x + reach * dir.x, point.p.y + reach * dir.y,
                                point.p.z + reach * dir.z};
            Polyline(rand, s, point.p, branchEnd, point.branch, passes - 1, point.width, slot.children,
                     point.tip);
            // One branch per point: a further slot with the same index is dropped, children
            // included, though it has used up its draw.
            break;
        }
        width = std::min(width + (1 - s.tipWidth) * w / static_cast<float>(count), 1.0f);
    }
}

/// The whole bolt from a fresh seed.
inline std::vector<BoltPoint> Bolt(uint32_t seed, const BoltSettings& s, Vec a, Vec b)
{
    Lcg rand(seed);
    std::vector<Slot> plan;
    if (s.primary > 0) {
        std::vector<Slot> second(s.secondary);
        // Tertiary slots are dealt first, because the secondary ones are copied by value into the
        // primary and would miss children added later.
        for (unsigned i = 0; s.secondary > 0 && i < s.tertiary; ++i)
            second[rand.Next() % s.secondary].children.push_back({});
        plan.resize(s.primary);
        for (const Slot& slot : second)
            plan[rand.Next() % s.primary].children.push_back(slot);
    }
    std::vector<BoltPoint> bolt;
    Polyline(rand, s, a, b, bolt, static_cast<int>(s.subdivisions), 1.0f, plan, 1.0f);
    return bolt;
}

} // namespace model
