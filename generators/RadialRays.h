#pragma once

#include "core/math/Transform.h"
#include "generators/PlacementGenerators.h"

/// A star of textured rays about the generator's point, turning, turning back or swinging, with random
/// lengths and spacing from a fixed seed when asked. The timeline's visibility scales the rays or their
/// opacity.
class LW_RadialRays final : public LW_StaticGenerator {
public:
    static constexpr const wchar_t* kClassName = L"LW_RadialRays";

    enum TurnMode : int { Turn, TurnBack, Swing };

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    /// Makes what CreateRenderObject makes.
    std::unique_ptr<LW_ABObj> MakeRenderObject() const override;
    /// Builds the rays afresh and draws them through the mask with the chosen image; without that image, only
    /// builds them.
    void Render(LW_ABRender& renderer, LW_ParticlesObj& object) override;
    /// Turns the rays on their own clock.
    void Update(float time, LW_ParticlesObj& object) override;
    void Build(LW_ParticlesObj& object) override;
    std::unique_ptr<LW_ParticleGenerator> Clone() const override
    {
        return std::make_unique<LW_RadialRays>(*this);
    }

    /// Writes one quad a ray into layer 0. The shared random sequence goes on from one draw of it, whether
    /// or not the rays are random.
    void BuildRays(LW_ParticlesObj& object);

    /// View units.
    MediaParamT<unsigned> rayLength{0};
    MediaParamT<unsigned> rayWidth{0};
    MediaParamT<unsigned> rayCount{0};
    /// Which image textures the rays.
    MediaParamT<int> imageIndex{0};
    /// Not 0: random lengths and spacing, the same in every frame.
    MediaParamT<int> randomize{0};
    MediaParamT<unsigned> seed{0};
    /// The least random length and spacing factor.
    UINTSclaleTo<float> minScale{0, -0.01f, 1.0f};
    /// Radians a second.
    MediaSpeedParam turnClock{0, 0.02f};
    MediaParamT<int> turnMode{Turn};
    /// What is left of the size or opacity while hidden.
    UINTSclaleTo<float> visibilityFloor{0, -0.01f, 1.0f};
    /// Radians.
    UINTSclaleTo<float> swingAmplitude{0, 0.02f};
    /// Not stored.
    D3DXMATRIX rotation = Identity();
};
