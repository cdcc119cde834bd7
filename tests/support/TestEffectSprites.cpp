/*
 * Places test sprites straight from their parameters on each update, with no motion, and counts
 * the calls that hand parameters to the effect.
 */
#include "tests/support/TestEffectSprites.h"

void TestGlowSprites::UpdateSprite(SpriteEntry& sprite)
{
    sprite.pos = at;
    // The size is a full width, so the default of 40 gives half extents of 20.
    sprite.halfW = sprite.halfH = static_cast<float>(size.value) / 2;
    sprite.colour = VertexColour(AlphaByte());
}

void TestFXSprite::UpdateSprite(SpriteEntry& sprite)
{
    sprite.pos = position.value;
    sprite.halfW = static_cast<float>(width.value) / 2;
    sprite.halfH = static_cast<float>(height.value) / 2;
    sprite.colour = VertexColour(AlphaByte());
}

bool TestFXSprite::SetEffectParams(LW_ABRender&, const ParticleGeomArray&)
{
    ++parameterCalls;
    effect->SetTechnique("Common");
    effect->SetTexture("Texture1", texture.Get());
    return drawAfter;
}
