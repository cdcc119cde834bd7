/*
 * Plays effect sprites. Each runtime object holds a clone of its settings and loads the effect and
 * textures while it is constructed. Update then advances the clock, moves the sprites and builds
 * their quads, and Draw sends the quads through the effect. One object leaves the effect's
 * parameters to its settings; the other sets them itself and draws up to three passes, using an
 * offscreen mask.
 */
#include "sprites/FXObj.h"

#include "core/document/Guid.h"
#include "core/params/ColorParams.h"
#include "core/render/Renderer.h"
#include "core/resources/DocResManager.h"

// The base takes the clone before settings_ is initialised, so the reference points into the
// document the base holds.
LW_FXObj::LW_FXObj(std::unique_ptr<LW_BaseFXCtrl> clone)
    : LW_ABObj(std::move(clone)), settings_(static_cast<LW_BaseFXCtrl&>(Document()))
{
    Bind(settings_);
    settings_.ReloadEffect();
}

void LW_FXObj::Update(float localTime)
{
    settings_.SpriteClock(localTime);
    UpdateSprites();
    BuildGeometry();
    // Each quad is two triangles, so 10 usable sprites give 20 primitives.
    primitiveCount = 2 * UsableCount();
}

void LW_FXObj::Draw(LW_ABRender& renderer)
{
    // Without an effect there is nothing to draw with.
    if (!settings_.effect)
        return;
    if (settings_.SetEffectParams(renderer, *this))
        renderer.DrawQuadBatch(*this, settings_.effect.Get());
}

LW_GlowingObj::LW_GlowingObj(std::unique_ptr<LW_GlowEffectCtrl> clone)
    : LW_ABObj(std::move(clone)), settings_(static_cast<LW_GlowEffectCtrl&>(Document()))
{
    Bind(settings_);
    glowKey.id = NewGuid();
    settings_.ReloadEffect();
    if (LW_DocResManager* resources = TlsDocResManager.Get()) {
        glowTarget = &resources->GetMaskTarget(glowKey);
        if (!glowTarget->Current())
            glowTarget->Create(kGlowSize, kGlowSize);
    }
    // Handles belong to the effect they were looked up in; if the effect were replaced later, they
    // would have to be fetched again.
    if (ID3DXEffect* effect = settings_.effect.Get()) {
        handles_.blendColour = effect->GetParameterByName(nullptr, "BlendColor");
        handles_.texture1 = effect->GetParameterByName(nullptr, "Texture1");
        handles_.texture2 = effect->GetParameterByName(nullptr, "Texture2");
        handles_.blendMax = effect->GetTechniqueByName("Blend_Max");
        handles_.blendScreen = effect->GetTechniqueByName("Blend_Screen");
        handles_.blendNormal = effect->GetTechniqueByName("Blend_Normal");
        handles_.common = effect->GetTechniqueByName("Common");
    }
}

void LW_GlowingObj::Update(float localTime)
{
    settings_.UpdateEffect();
    settings_.SpriteClock(localTime);
    UpdateSprites();
    BuildGeometry();
    primitiveCount = 2 * UsableCount();
}

D3DXVECTOR4 LW_GlowingObj::BlendColour() const
{
    const D3DXVECTOR3 rgb = ColourOf(settings_.glowColour.value);
    const float visibility = settings_.timing.Current().Visibility();
    // A visibility of 0.5 and an intensity result of 0.8 give alpha 0.4, so the glow fades with
    // the timeline.
    return {rgb.x, rgb.y, rgb.z, visibility * settings_.glowIntensity.result};
}

D3DXHANDLE LW_GlowingObj::MixTechnique() const
{
    return settings_.blendMode.value == 1 ? handles_.blendScreen : handles_.blendNormal;
}

void LW_GlowingObj::Draw(LW_ABRender& renderer)
{
    ID3DXEffect* effect = settings_.effect.Get();
    if (!effect)
        return;
    const D3DXVECTOR4 colour = BlendColour();
    // Without its textures the target cannot be drawn into, and clearing would clear the picture instead.
    if (glowTarget && glowTarget->Current()) {
        effect->SetTexture(handles_.texture1, settings_.secondTex.Get());
        effect->SetTechnique(handles_.blendMax);
        // If Begin fails, no view is pushed and the sprites are still drawn below, without their
        // glow.
        if (glowTarget->Begin()) {
            renderer.PushView(glowTarget->Width(), glowTarget->Height(), PicturePosition::Offscreen);
            CurrentDevice()->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
            renderer.DrawQuadBatch(*this, effect);
            glowTarget->End();
            renderer.PopView();

            effect->SetTechnique(MixTechnique());
            effect->SetVector(handles_.blendColour, &colour);
            // Texture1 serves all three passes (glow shape, background, sprite image), so each
            // pass has to set it anew.
            effect->SetTexture(handles_.texture1, renderer.GetBackground().Get());
            effect->SetTexture(handles_.texture2, glowTarget->Current().Get());
            renderer.DrawQuadWithEffect(renderer.GetScreenQuad(), effect);
        }
    }
    effect->SetTechnique(handles_.common);
    effect->SetTexture(handles_.texture1, settings_.imageTex.Get());
    renderer.DrawQuadBatch(*this, effect);
}
