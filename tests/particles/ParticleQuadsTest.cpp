#include "tests/support/DeviceTest.h"
#include "tests/support/TestParticleSystem.h"

#include <cstring>
#include <float.h>
#include <limits>
#include <xmmintrin.h>

namespace {

/// Particles whose quads the writer takes four at a time, compared with each one written alone, which the
/// writer does one by one. Each group of four mixes what its lanes may share and what they may not: lives,
/// the parts of the envelopes, orientations with and without a w of 1, spins of 0.
class ParticleQuads : public RendererTest {
protected:
    ParticleQuads()
    {
        settings.renderData.size.value = 20;
        settings.renderData.colour.transparency.SetValue(30);
        settings.renderData.sizeEnvelope.growInEnd.SetValue(20);
        settings.renderData.sizeEnvelope.fadeOutStart.SetValue(70);
        settings.renderData.sizeEnvelope.startFactor.SetValue(20);
        settings.renderData.sizeEnvelope.endFactor.SetValue(50);
        // A fade from the end of the life: only particles past it fade, to the end factor.
        settings.renderData.alphaEnvelope.growInEnd.SetValue(10);
        settings.renderData.alphaEnvelope.fadeOutStart.SetValue(100);
        settings.renderData.alphaEnvelope.endFactor.SetValue(40);
        settings.renderData.sizeVariation.SetValue(30);
        settings.renderData.alphaVariation.SetValue(20);
        settings.renderData.spinSpeed.SetValue(20);
    }

    /// 28 particles: groups 0 to 3 are wholly of one life, and all of them are past their growth and before
    /// their fade in groups 0 and 2; the rest mix lives and ages. Every one is in a group of four.
    void Fill()
    {
        const RoutineRef shared = MakeSafePtr<IPR_ConstantAge>(2.0f);
        const RoutineRef ageless = MakeSafePtr<IPR_ConstantAge>(0.0f);
        const RoutineRef shorter = MakeSafePtr<IPR_ConstantAge>(0.5f);
        const RoutineRef kinematic = MakeSafePtr<IPR_Kinematic>();
        for (int i = 0; i < 28; ++i) {
            const float n = static_cast<float>(i);
            ParticleBody& p = *particles.AddParticle({100 + 7.5f * n, 300 - 3 * n, i % 3 == 0 ? 2.0f : 0});
            const bool plain = i < 4 || (i >= 8 && i < 12);
            // Elsewhere the lanes of a group differ: growing, plain and fading.
            p.age = plain ? 0.5f + 0.1f * n : 0.45f * static_cast<float>(i * 3 % 7);
            p.sizeSeed = 0.3f + 0.05f * n;
            p.alphaSeed = 0.9f - 0.03f * n;
            // Groups 5 and 6 turn in every lane.
            p.spin = i % 5 == 0 && i < 20 ? 0.0f : 0.37f * n - 4;
            p.velocity = {std::cos(n) * 40, std::sin(n) * 30, i % 4 == 1 ? 5.0f : 0};
            if (i == 7)
                p.velocity = {0, 0, 0};
            if (i == 9)
                p.velocity = {1e-25f, 1e-25f, 0}; // whose squares are no normal floats
            if (i == 17)
                p.age = 1.9f; // ageless, where its shared neighbours fade
            p.TakeHeading();
            p.BeginRoutines();
            p.attributes[1] = 1 + 0.1f * static_cast<float>(i % 4);
            p.attributes[2] = 0.5f + 0.1f * static_cast<float>(i % 5);
            p.attributes[4] = 0.25f * static_cast<float>(i % 3);
            p.attributes[5] = -0.5f * static_cast<float>(i % 2);
            p.uvScale = {0.5f + 0.125f * static_cast<float>(i % 4), 1};
            p.uvOffset = {0.0625f * static_cast<float>(i % 3), 0.25f};
            if (i % 6 == 4)
                D3DXMatrixRotationZ(&p.orientation, 0.3f * n);
            // Orientations that are not rotations, each in a group with others whose w is 1.
            if (i == 5 || i == 14)
                p.orientation._14 = 0.0125f;
            if (i == 10)
                p.orientation._44 = 2;
            if (i == 19)
                p.orientation._24 = -0.02f;
            // Unturned, a turn by 0 would make a NaN of it.
            if (i == 15)
                p.orientation._11 = std::numeric_limits<float>::infinity();
            if (i >= 4 && i < 8)
                continue; // no life routine
            if (i < 16 || i >= 24)
                p.SetLifeRoutine(shared);
            else
                p.SetLifeRoutine(i == 17 ? ageless : i == 22 ? shorter : i == 21 ? kinematic : shared);
        }
    }

    static std::vector<DX_V::PCT> Written(QMI_ParticleSystemMech& mech, const ParticleList& list)
    {
        ParticleRenderData& data = mech.Controller().renderData;
        data.BuildQuads(list, mech, data.size.value, 0);
        const auto vertices = mech.ReadSet(0, static_cast<unsigned>(list.size()));
        return {vertices.begin(), vertices.end()};
    }

    /// Every quad of the list written at once is bit for bit the particle's quad written alone.
    void ExpectEachQuadAsWrittenAlone(const char* what)
    {
        const auto mech = std::make_unique<QMI_ParticleSystemMech>(settings.Clone());
        mech->Controller().renderData.Tick(0.15f); // spins turn by 0.15 radians for a spin of 1
        const std::vector<DX_V::PCT> together = Written(*mech, particles);
        ASSERT_EQ(together.size(), 4 * particles.size()) << what;
        for (size_t i = 0; i < particles.size(); ++i) {
            ParticleList alone;
            alone.PushBack(particles[i]);
            const std::vector<DX_V::PCT> quad = Written(*mech, alone);
            ASSERT_EQ(quad.size(), 4u);
            EXPECT_EQ(std::memcmp(quad.data(), &together[4 * i], 4 * sizeof(DX_V::PCT)), 0)
                << what << ", particle " << i << ": " << together[4 * i].x << ", " << together[4 * i].y
                << " alone " << quad[0].x << ", " << quad[0].y;
        }
    }

    TestParticleSystem settings;
    ParticleList particles;
};

TEST_F(ParticleQuads, FourAtATimeAreBitForBitEachWrittenAlone)
{
    Fill();
    const struct {
        const char* what;
        int mode, flags;
    } cases[] = {
        {"fixed", 0, 0},
        {"along the heading", 1, 0},
        {"spinning", 2, 0},
        {"seeds as size and alpha", 0, ParticleRenderData::SizeIsSeed | ParticleRenderData::AlphaIsSeed},
    };
    for (const auto& c : cases) {
        settings.renderData.rotationMode.value = c.mode;
        settings.renderData.renderFlags = c.flags;
        ExpectEachQuadAsWrittenAlone(c.what);
    }
}

#if defined(__i386__)
// Direct3D leaves the x87 unit rounding to floats, and the turns along the heading are worked out in floats
// only while it does. (64-bit code has no x87 precision to set.)
TEST_F(ParticleQuads, TurnsAlongTheHeadingFollowTheX87UnitsPrecision)
{
    Fill();
    settings.renderData.rotationMode.value = 1;
    const unsigned kept = _controlfp(0, 0);
    for (const auto& [precision, what] :
         {std::pair(_PC_24, "to floats"), {_PC_53, "to doubles"}, {_PC_64, "to 64 bits"}}) {
        _controlfp(precision, _MCW_PC);
        ExpectEachQuadAsWrittenAlone(what);
    }
    // Nor while the SSE unit rounds otherwise than the x87 unit.
    _controlfp(_PC_24, _MCW_PC);
    const unsigned sse = _mm_getcsr();
    _mm_setcsr((sse & ~_MM_ROUND_MASK) | _MM_ROUND_DOWN);
    ExpectEachQuadAsWrittenAlone("to floats, SSE rounding down");
    _mm_setcsr(sse);
    _controlfp(kept, _MCW_PC);
}
#endif

} // namespace
