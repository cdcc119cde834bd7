/*
 * Connects a cloned effect to its mask and lets it draw only once loaded.
 */
#include "effects/image/BrushObj.h"

#include "core/resources/DocResManager.h"

// The base class takes the clone first; effect_ then refers to that same object.
LW_BrushObj::LW_BrushObj(std::unique_ptr<LW_FX_Constructor> clone)
    : LW_ABObj(std::move(clone)), effect_(static_cast<LW_FX_Constructor&>(Document()))
{
    const LW_DocResManager* resources = TlsDocResManager.Get();
    effect_.LoadEffect(resources ? resources->GetGuidTexture(effect_.maskKey) : TextureRef());
}

void LW_BrushObj::Draw(LW_ABRender& renderer)
{
    if (effect_.effect)
        effect_.Draw(renderer);
}

bool LW_BrushObj::NeedsBackground() const
{
    return effect_.effect && effect_.NeedsBackground() && IsActive();
}
