#pragma once

#include "core/scene/DocumentObject.h"
#include "generators/ParticlesObj.h"
#include "tests/support/Bytes.h"
#include "tools/support/Png.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

/// The textured generator's record with its defaults, and the generators' base record after it with no
/// origins and the stored life, rate, size, speed and emission switch given.
inline Bytes& TexRecord(Bytes& bytes, std::initializer_list<int64_t> generator = {0, 0, 0, 0, 0})
{
    return bytes.Head("LW_TexParticleGenerator", 3)
        .Int({0})
        .Link("", 0)
        .Int({0xFFFFFF, 0, 0xFFFFFF, 0, 0, 0, 0, 0})
        .Head("LW_ParticleGenerator", 3)
        .Int({0})
        .Int(generator)
        .DefaultObjectBase();
}

/// A dot of the colour whose alpha falls from 1 at the middle to 0 at the edge.
inline SharedBytes SoftDot(unsigned size, D3DCOLOR rgb)
{
    Image dot{size, size, std::vector<D3DCOLOR>(size * size)};
    const float middle = static_cast<float>(size - 1) / 2;
    for (unsigned y = 0; y < size; ++y) {
        for (unsigned x = 0; x < size; ++x) {
            const float reach = std::hypot(static_cast<float>(x) - middle, static_cast<float>(y) - middle);
            const float alpha = std::max(0.0f, 1 - reach / (middle + 0.5f));
            dot.pixels[y * size + x] = static_cast<D3DCOLOR>(alpha * 255 + 0.5f) << 24 | (rgb & 0xFFFFFF);
        }
    }
    return SharedBytes(EncodePng(dot, true));
}

constexpr const wchar_t* kGeneratorEffect = LW_BUILD_DIR "/res/effects/generator.fxo";
constexpr const wchar_t* kGlowEffect = LW_BUILD_DIR "/res/effects/generator_glow.fxo";

/// A timeline that the test moves from state to state.
struct ScriptedTimeline final : QMI_Timing {
    void Set(TimingState newState, float newVisibility) { Enter(newState, newVisibility); }
    float CycleLength() const override { return cycle; }

    float cycle = 2;
};

/// Puts the object on a scripted timeline of a kind other than the continuous one.
inline ScriptedTimeline& Script(QMI_RenderObjData& object)
{
    auto owned = std::make_unique<ScriptedTimeline>();
    ScriptedTimeline& timeline = *owned;
    object.timing.value = QMI_SmartTiming::Manual;
    object.timing.SetTimeline(LW_SafePtr<QMI_Timing>(std::move(owned)));
    return timeline;
}

/// Expects quads 0 to 3 of the layer of `four`, written four at once, to hold bit for bit the vertices and
/// rectangles of quad 0 of the same layer of each of `alone`, written one by one.
template <class Alone>
void ExpectFourBitForBitAlone(const LW_ParticlesObj& four, unsigned layer, Alone alone)
{
    const auto vertices = [layer](const LW_ParticlesObj& object) {
        const auto locked = object.Layer(layer).quads.vertices.Lock(4 * object.Layer(layer).quadCount);
        return std::vector<DX_V::PCT>(locked.begin(), locked.end());
    };
    const std::vector<DX_V::PCT> together = vertices(four);
    ASSERT_EQ(together.size(), 16u);
    for (unsigned i = 0; i < 4; ++i) {
        const auto one = alone(i);
        const std::vector<DX_V::PCT> itself = vertices(*one);
        ASSERT_EQ(itself.size(), 4u);
        EXPECT_EQ(std::memcmp(&together[4 * i], itself.data(), 4 * sizeof(DX_V::PCT)), 0)
            << "layer " << layer << ", quad " << i;
        EXPECT_EQ(std::memcmp(&four.Layer(layer).rects[i], &one->Layer(layer).rects[0], sizeof(RectF)), 0)
            << "layer " << layer << ", quad " << i;
    }
}
