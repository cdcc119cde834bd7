/*
 * Draws the layers in index order with one texture bound on stage 0, and can be told to fail.
 */
#include "tests/support/TestGenerator.h"

#include "core/document/DocumentError.h"
#include "core/render/Renderer.h"

void TestGenerator::Render(LW_ABRender& renderer, LW_ParticlesObj& object)
{
    CurrentDevice()->SetTexture(0, texture.Get());
    for (unsigned layer = 0; layer < object.LayerCount(); ++layer)
        object.DrawLayer(renderer, nullptr, layer);
}

void TestGenerator::Build(LW_ParticlesObj& object)
{
    // Throws before the object's layers are touched.
    if (failsToBuild)
        throw DocumentError("the test generator does not build");
    object.SetLayerCount(layers, kind);
}
