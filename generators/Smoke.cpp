/*
 * Sets up puffs of smoke as moving origins and writes one quad for each live puff every frame.
 * NewOrigin gives a puff its processes and axes, AdvanceOrigins moves the puffs on, and Update
 * turns the result into quads, four at a time where it can. Build runs the same advance ahead of
 * time, so the first frame already has smoke.
 */
#include "generators/Smoke.h"

#include "core/math/Scalar.h"
#include "core/render/Renderer.h"
#include "generators/ParticlesObj.h"

void LW_Smoke::ReadRecord(IOF_Archive& archive, int)
{
    drift.Read(archive);
    LW_ParticleOriginGenerator::ReadRecord(archive, archive.ReadHead());
}

void LW_Smoke::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    drift.Write(archive);
    LW_ParticleOriginGenerator::Save(archive);
}

std::unique_ptr<ParticleOrigin> LW_Smoke::NewOrigin()
{
    std::unique_ptr<ParticleOrigin> puff = LW_ParticleOriginGenerator::NewOrigin();
    puff->acceleration.x = drift.result;
    // Life and visibility are taken once, at birth, so a later change of visibility does not alter
    // the rise of a puff already made. With a life of 2 and full visibility, Grow gets 0.5,
    // RaiseAlphaAbove 5 and 1.6, and LowerAlphaBelow 1 and 2.
    const float life = puff->life, visibility = timing.Current().Visibility();
    auto& processes = puff->originProcesses;
    processes.push_back({&ParticleOrigin::Move});
    // A puff of no life grows by nothing rather than by NaN.
    processes.push_back({&ParticleOrigin::Grow, {life != 0 ? 1 / life : 0, 0}});
    puff->size = 0.5f;
    processes.push_back({&ParticleOrigin::RaiseAlphaAbove, {visibility * 5.0f, life * 0.8f}});
    puff->alpha = 0;
    processes.push_back({&ParticleOrigin::LowerAlphaBelow, {1.0f, life}});
    processes.push_back({&ParticleOrigin::Turn, {RandomFraction() * 100 - 50, 0}});

    D3DXMATRIX turn;
    // One matrix turns both axes, which keeps them at right angles and of length 1. A fraction of
    // 0.25 turns x to (0, 1, 0) and y to (-1, 0, 0).
    D3DXMatrixRotationZ(&turn, RandomFraction() * 360 * D3DX_PI / 180);
    const D3DXVECTOR3 x{1, 0, 0}, y{0, 1, 0};
    D3DXVec3TransformCoord(&puff->xAxis, &x, &turn);
    D3DXVec3TransformCoord(&puff->yAxis, &y, &turn);
    return puff;
}

void LW_Smoke::Build(LW_ParticlesObj& object)
{
    LW_StaticGenerator::Build(object);
    object.SetLayerCount(1, LayerVertices::EveryFrame);
    // Five seconds of smoke, at the visibility of this moment; the clock is left alone.
    for (int step = 0; step < 100; ++step)
        AdvanceOrigins(0.05f);
}

void LW_Smoke::Update(float time, LW_ParticlesObj& object)
{
    originClock.Step(time);
    AdvanceOrigins(originClock.dt);
    // With the last puff gone nothing is left to draw.
    object.SetQuadCount(0, static_cast<unsigned>(liveOrigins.size()));
    if (liveOrigins.empty() || !object.LockLayer(0))
        return;
    const float side = static_cast<float>(originExtra.value);
    const ColourPacking pack(colour);
    const auto quadOf = [&](const ParticleOrigin& puff) {
        return LW_ParticlesObj::AxisQuad{puff.position, puff.xAxis, puff.yAxis, side * puff.size,
                                         pack(puff.alpha)};
    };
    // Four puffs at a time, lane by lane the arithmetic of the one-by-one quads below.
    const auto count = static_cast<unsigned>(liveOrigins.size());
    const __m128 sideLanes = _mm_set1_ps(side), two = _mm_set1_ps(2.0f);
    unsigned i = 0;
    // Ten puffs go as 0 to 3 and 4 to 7 here, and 8 and 9 in the loop below; fewer than four all
    // go below. A change to one path must be made in the other, or a puff's look would depend on
    // its place in the list.
    for (; i + 4 <= count; i += 4) {
        const ParticleOrigin* puffs[4] = {liveOrigins[i].get(), liveOrigins[i + 1].get(),
                                          liveOrigins[i + 2].get(), liveOrigins[i + 3].get()};
        const auto lanes = [&](auto get) {
            return _mm_setr_ps(get(*puffs[0]), get(*puffs[1]), get(*puffs[2]), get(*puffs[3]));
        };
        // This is the full side, halved below for the half axes: a side of 40 and a size of 0.5
        // give 20, so an axis of length 1 becomes 10.
        const __m128 s = _mm_mul_ps(sideLanes, lanes([](const ParticleOrigin& puff) { return puff.size; }));
        LW_ParticlesObj::AxisQuadLanes quads;
        for (int k = 0; k < 3; ++k) {
            quads.centre[k] = lanes([k](const ParticleOrigin& puff) { return (&puff.position.x)[k]; });
            quads.halfX[k] = _mm_div_ps(
                _mm_mul_ps(lanes([k](const ParticleOrigin& puff) { return (&puff.xAxis.x)[k]; }), s), two);
            quads.halfY[k] = _mm_div_ps(
                _mm_mul_ps(lanes([k](const ParticleOrigin& puff) { return (&puff.yAxis.x)[k]; }), s), two);
        }
        quads.colours = pack.Four(lanes([](const ParticleOrigin& puff) { return puff.alpha; }));
        object.SetAxisQuadLanes(0, i, quads);
    }
    for (; i < count; ++i) {
        const LW_ParticlesObj::AxisQuad q = quadOf(*liveOrigins[i]);
        object.SetAxisQuad(0, i, q.c, q.x, q.y, q.s, q.colour);
    }
    object.UnlockLayer(0);
}
