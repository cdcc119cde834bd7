/*
 * Checks two particle systems that send particles from one edge of a four-cornered region to the
 * opposite edge. Byte records built by the helpers are read into a system, compared field by field
 * and, for the derived system, written out again. The motion tests seed the C generator and replay
 * its draws in the same order, so adding, dropping or reordering a draw during emission changes
 * the expected numbers. The last test checks which region a runtime object gives to a placed and
 * to an unplaced system.
 */
#include "particles/StreamSystems.h"
#include "core/render/PictureLayout.h"
#include "particles/ParticleSystemMech.h"
#include "tests/support/Bytes.h"
#include "tests/support/Matchers.h"

#include <cmath>

namespace {

Bytes BaseRecord()
{
    return Bytes()
        .Head("QMI_ParticleSystemCtrl", 4)
        .Int({0, 0})
        .Link("", 0)
        .Int({100, 8, 0xFFFFFF, 0, 0, 0, 0, 100})
        .DefaultObjectBase();
}

const float kCorners[] = {10, 20, 0, 10, 300, 0, 500, 20, 0, 500, 300, 0};

// The list passed in holds two pairs of speed and jitter, so callers give four numbers. Before it
// come the rate 66, the corners as x, y, z triples and the lifetime 1200; after it comes the
// target spread 30.
Bytes StreamFields(std::initializer_list<int64_t> speeds)
{
    Bytes bytes = Bytes().Int({66});
    for (float c : kCorners)
        bytes.Float({c});
    return bytes.Int({1200}).Int(speeds).Int({30});
}

template <class T>
std::unique_ptr<T> Read(ByteSpan bytes)
{
    auto system = std::make_unique<T>();
    ReadAll(bytes, [&](IOF_Archive& archive) { system->ReadRecord(archive, archive.ReadHead()); });
    return system;
}

TEST(StreamRecord, TheSecondSpeedWins)
{
    const auto stream = Read<LW_StreamPtclSys>(
        Bytes().Head("LW_StreamPtclSys", 1).Raw(StreamFields({40, 25, 35, 10})).Raw(BaseRecord()));
    // Of the pairs 40, 25 and 35, 10 the later one has to end up in the fields. The first must
    // still be consumed, or the spread and the base record would be read from the wrong place.
    EXPECT_EQ(std::tuple(stream->rateCounter.rate.value, stream->lifetime.value, stream->speed.value,
                         stream->speed.jitter.value, stream->targetSpread.value),
              std::tuple(66u, 1200u, 35u, 10u, 30u));
    EXPECT_EQ(stream->region.corners[1].value, D3DXVECTOR3(10, 300, 0));
    EXPECT_EQ(stream->renderData.size.value, 8u);
}

TEST(StreamRecord, TheDocumentsSmokeAndTheWriters)
{
    const Bytes stored = Bytes()
                             .Head("LW_PtclSmoke2", 1)
                             .Int({50, 60, 0})
                             .Head("LW_StreamPtclSys", 1)
                             .Raw(StreamFields({40, 25, 40, 25}))
                             .Raw(BaseRecord());
    const auto smoke = Read<LW_PtclSmoke2>(stored);
    EXPECT_EQ(std::tuple(smoke->smoke2Value1.value, smoke->smoke2Value2.value, smoke->smoke2Option),
              std::tuple(50u, 60u, 0));
    EXPECT_EQ(std::tuple(smoke->rateCounter.rate.value, smoke->lifetime.value, smoke->speed.value,
                         smoke->speed.jitter.value, smoke->targetSpread.value),
              std::tuple(66u, 1200u, 40u, 25u, 30u));
    // The scaled results are checked on a copy. Lifetime 1200 gives 12 s, speed 40 gives 80 px/s,
    // jitter 25 leaves 0.75 as the lowest share of the speed, and spread 30 gives 0.06 of the end
    // edge.
    const LW_PtclSmoke2 copy(*smoke);
    EXPECT_FLOAT_EQ(copy.lifetime.result, 12);
    EXPECT_FLOAT_EQ(copy.speed.result, 80);
    EXPECT_FLOAT_EQ(copy.speed.jitter.result, 0.75f);
    EXPECT_FLOAT_EQ(copy.targetSpread.result, 0.06f);
    EXPECT_FLOAT_EQ(copy.rateCounter.rate.result, 13.2f);

    const auto base = Written([&](IOF_Archive& archive) { smoke->WriteRecord(archive); });
    EXPECT_EQ(Saved(*smoke), Bytes()
                                 .Head("LW_PtclSmoke2", 1)
                                 .Int({50, 60, 0})
                                 .Head("LW_StreamPtclSys", 1)
                                 .Raw(StreamFields({40, 25, 40, 25}))
                                 .Raw(base));
}

/// Draws of the C runtime's generator.
struct Lcg {
    // From state 1 the first step gives 2745024, whose upper half is 41, so the first draw is 41 /
    // 32767. Both 0 and 1 are possible results.
    float Next()
    {
        state = state * 214013u + 2531011u;
        return static_cast<float>(state >> 16 & 0x7FFF) / 32767.0f;
    }
    unsigned state = 1;
};

class Stream : public testing::Test {
protected:
    Stream()
    {
        // A parallelogram: the start edge at y 0 from x 0 to 100, the end edge at y 200 from 50 to 150.
        const D3DXVECTOR3 corners[] = {{0, 0, 0}, {50, 200, 0}, {100, 0, 0}, {150, 200, 0}};
        for (int i = 0; i < 4; ++i)
            stream.region.corners[i].value = corners[i];
        stream.lifetime.SetValue(500);
        stream.speed.SetValue(50); // 100 px/s
        stream.speed.jitter.SetValue(40);
        stream.rateCounter.rate.SetValue(150); // 30 a second
    }

    LW_StreamPtclSys stream;
};

TEST_F(Stream, RunsParallelPathsAcrossAParallelogram)
{
    std::srand(1);
    stream.Advance(1);
    ASSERT_EQ(stream.particles.size(), 30u);
    for (const ParticleRef& held : stream.particles) {
        const ParticleBody& p = *held;
        // Jitter 40 allows 60 to 100 px/s. Wherever a particle starts, its path goes 50 across for
        // 200 down, so x is about 0.243 of the speed.
        const float speed = D3DXVec3Length(&p.velocity);
        EXPECT_GE(speed, 60 - 1e-3f);
        EXPECT_LE(speed, 100 + 1e-3f);
        EXPECT_NEAR(p.velocity.x / speed, 50 / std::sqrt(50.0f * 50 + 200 * 200), 1e-5);
    }
}

TEST_F(Stream, DrawsAlongSpreadSetUpThenSpeedAndStepsItsParticlesApart)
{
    stream.targetSpread.SetValue(100); // 0.2 of the end edge either way
    std::srand(1);
    // The new particles go straight into the system's own list and the returned one stays empty.
    // At 30 a second, 0.1 s makes three.
    ParticleList none = stream.Emit(0.1f);
    EXPECT_TRUE(none.empty());
    ASSERT_EQ(stream.particles.size(), 3u);

    Lcg lcg;
    for (int i = 0; i < 3; ++i) {
        const ParticleBody& p = *stream.particles[i];
        // Position 0 along the edge is corner 2 at x 100 and position 1 is corner 0, hence 100 -
        // 100 * along. The aim can leave the range 0 to 1 by up to 0.2.
        const float along = lcg.Next();
        const float aim = along + (lcg.Next() * 2 * 0.2f - 0.2f);
        for (int draw = 0; draw < 4; ++draw) // the set-up
            lcg.Next();
        const float speed = (lcg.Next() * 0.4f + 0.6f) * 100;
        const D3DXVECTOR3 start(100 - 100 * along, 0, 0);
        D3DXVECTOR3 way = D3DXVECTOR3(150 - 100 * aim, 200, 0) - start;
        D3DXVec3Normalize(&way, &way);
        // Births are spread over the frame: the three are 0, 0.033 and 0.067 s old and already
        // that far along their paths.
        const float ahead = i * 0.1f / 3;
        EXPECT_FLOAT_EQ(p.age, ahead) << i;
        EXPECT_THAT(p.position, IsAt(start.x + way.x * speed * ahead, start.y + way.y * speed * ahead)) << i;
        EXPECT_THAT(p.velocity, IsAt(way.x * speed, way.y * speed)) << i;
    }
}

TEST(Smoke2, TurnsItsDefaultRegionUpsideDownOnly)
{
    PictureLayout layout;
    layout.pictureSize = {1000, 500};
    TlsViewLayout.Set(&layout);
    for (bool keep : {false, true}) {
        LW_PtclSmoke2 smoke;
        smoke.keepGuid = keep;
        smoke.region.corners[0].value = {1, 2, 0};
        QMI_ParticleSystemMech runtime(smoke.Clone());
        const auto& corners = static_cast<LW_StreamPtclSys&>(runtime.Controller()).region.corners;
        if (keep) {
            EXPECT_EQ(corners[0].value, D3DXVECTOR3(1, 2, 0));
        } else {
            // 800 x 400 about the middle, rising from the bottom edge.
            EXPECT_EQ(corners[0].value, D3DXVECTOR3(100, 450, 0));
            EXPECT_EQ(corners[1].value, D3DXVECTOR3(100, 50, 0));
            EXPECT_EQ(corners[2].value, D3DXVECTOR3(900, 450, 0));
            EXPECT_EQ(corners[3].value, D3DXVECTOR3(900, 50, 0));
        }
        EXPECT_EQ(runtime.SetCount(), 1u);
    }
    // The layout is a local of this test, so the pointer must be withdrawn before the layout is
    // destroyed.
    TlsViewLayout.Set(nullptr);
}

} // namespace
