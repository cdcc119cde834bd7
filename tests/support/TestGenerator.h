#pragma once

#include "core/render/Texture.h"
#include "generators/ParticlesObj.h"

/// A generator of the tests only. It stores no record of its own: it reads and writes the generators' base
/// record. It draws its layers, as others fill them, without an effect and with its texture.
class TestGenerator final : public LW_ParticleGenerator {
public:
    void Render(LW_ABRender& renderer, LW_ParticlesObj& object) override;
    void Build(LW_ParticlesObj& object) override;
    std::unique_ptr<LW_ParticleGenerator> Clone() const override
    {
        return std::make_unique<TestGenerator>(*this);
    }

    unsigned layers = 1;
    LayerVertices kind = LayerVertices::Kept;
    TextureRef texture;
    bool failsToBuild = false;
};
