/*
 * Redraws a finished frame through a D3DX effect that shifts it by a scrolling bump map. Load
 * fetches the effect and texture, SetSize fits the quad to the picture, Update moves the phase,
 * and Draw hands all of it to the effect. Without an effect, Update and Draw do nothing.
 */
#include "effects/lights/HeatHazeQuad.h"

#include "effects/image/EffectInputs.h"

bool HeatHazeQuad::Load()
{
    SetQuad({{{0, 600, 0, 0, 1}, {0, 0, 0, 0, 0}, {800, 600, 0, 1, 1}, {800, 0, 0, 1, 0}}});
    // Dropped first, so that HasEffect answers false when there is no resource manager.
    effect_.Reset();
    bumpTexture_ = CurrentFrameOf(bumpImage);
    if (LW_DocResManager* resources = TlsDocResManager.Get())
        effect_ = resources->GetEffect(effectLink);
    return HasEffect();
}

void HeatHazeQuad::SetSize(float width, float height)
{
    SetQuadPositions({{{0, height, 0}, {0, 0, 0}, {width, height, 0}, {width, 0, 0}}});
    // An empty size keeps the last ratio and avoids a division by zero. For 800 by 600 the ratio
    // is 0.75, which Draw applies to the vertical bump scale.
    if (width > 0 && height > 0)
        aspect_ = height / width;
}

void HeatHazeQuad::Update(float time)
{
    if (HasEffect())
        speed.Step(time);
}

void HeatHazeQuad::Draw(IDirect3DTexture9* background)
{
    ID3DXEffect* effect = effect_.Get();
    if (!effect)
        return;

    // Set here, not as the clock moves: every flame layer shares the effect, and each draws its own haze.
    const float phase = Phase();
    SetFloats(strength_, {strength.result * 0.05f});
    SetFloats(offset_, {phase, -phase});
    SetFloats(bumpScale_, {bumpScale.result, bumpScale.result * aspect_});
    if (const D3DXHANDLE handle = background_.Parameter(effect))
        effect->SetTexture(handle, background);
    if (const D3DXHANDLE handle = bumpmap_.Parameter(effect))
        effect->SetTexture(handle, bumpTexture_.Get());
    if (const D3DXHANDLE handle = technique_.Technique(effect))
        effect->SetTechnique(handle);

    UINT passes = 0;
    // End must only follow a Begin that succeeded.
    if (FAILED(effect->Begin(&passes, 0)))
        return;
    for (UINT pass = 0; pass < passes; ++pass) {
        effect->BeginPass(pass);
        vertices.Bind();
        DrawPrimitives();
        effect->EndPass();
    }
    effect->End();
}

void HeatHazeQuad::SetFloats(EffectHandle& parameter, std::initializer_list<float> values)
{
    parameter.SetFloats(effect_.Get(), values);
}
