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
    // Four puffs at a time.
    const auto count = static_cast<unsigned>(liveOrigins.size());
    unsigned i = 0;
    for (; i + 4 <= count; i += 4) {
        const LW_ParticlesObj::AxisQuad quads[4] = {quadOf(*liveOrigins[i]), quadOf(*liveOrigins[i + 1]),
                                                    quadOf(*liveOrigins[i + 2]), quadOf(*liveOrigins[i + 3])};
        object.SetAxisQuads(0, i, quads);
    }
    for (; i < count; ++i) {
        const LW_ParticlesObj::AxisQuad q = quadOf(*liveOrigins[i]);
        object.SetAxisQuad(0, i, q.c, q.x, q.y, q.s, q.colour);
    }
    object.UnlockLayer(0);
}
