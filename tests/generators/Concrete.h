#pragma once

#include "generators/ParticlesObj.h"

/// One of the abstract generators made concrete for the tests: it draws nothing of itself, gives the render
/// object its layers unless the base does, and makes its mask target.
template <class Base>
class Concrete final : public Base {
public:
    void Render(LW_ABRender&, LW_ParticlesObj&) override {}
    void Build(LW_ParticlesObj& object) override
    {
        Base::Build(object);
        if (object.LayerCount() == 0)
            object.SetLayerCount(layers);
        Base::CreateMaskTarget();
    }
    std::unique_ptr<LW_ParticleGenerator> Clone() const override { return std::make_unique<Concrete>(*this); }

    unsigned layers = 1;
};
