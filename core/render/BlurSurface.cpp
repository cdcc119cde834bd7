#include "core/render/BlurSurface.h"

#include "core/render/DeviceUtil.h"
#include "core/render/Renderer.h"

void QMI_BlurSurface::OnLostDevice()
{
    ReleaseRenderTexture(first_);
    ReleaseRenderTexture(second_);
}

void QMI_BlurSurface::OnResetDevice()
{
    if (sourceWidth > 0 && sourceHeight > 0)
        Resize();
}

void QMI_BlurSurface::SetEffect(ComRef<ID3DXEffect> effect)
{
    effect_ = std::move(effect);
    if (!effect_)
        return;
    handles_ = {.texW = effect_->GetParameterByName(nullptr, "TexW"),
                .texH = effect_->GetParameterByName(nullptr, "TexH"),
                .texture = effect_->GetParameterByName(nullptr, "Texture"),
                .verticalFirst = effect_->GetTechniqueByName("GaussianBlurVFirst"),
                .vertical = effect_->GetTechniqueByName("GaussianBlurV"),
                .horizontal = effect_->GetTechniqueByName("GaussianBlurH")};
}

void QMI_BlurSurface::Resize()
{
    const uint64_t percent = 100 - std::min(amount.value, kMostReduction);
    reducedWidth_ = std::max(static_cast<unsigned>(sourceWidth * percent / 100), 1u);
    reducedHeight_ = std::max(static_cast<unsigned>(sourceHeight * percent / 100), 1u);
    if (FAILED(CreateRenderTexture(first_, reducedWidth_, reducedHeight_)) ||
        FAILED(CreateRenderTexture(second_, reducedWidth_, reducedHeight_)))
        OnLostDevice();
}

bool QMI_BlurSurface::Begin(LW_ABRender& renderer)
{
    if (redirect_.Active() || !redirect_.Begin(first_))
        return false;
    renderer.PushView(reducedWidth_, reducedHeight_, PicturePosition::Offscreen);
    ClearTarget(0);
    return true;
}

const TextureRef& QMI_BlurSurface::End(LW_ABRender& renderer, int extraPasses)
{
    if (!redirect_.Active())
        return first_;

    if (effect_) {
        effect_->SetFloat(handles_.texW, static_cast<float>(reducedWidth_));
        effect_->SetFloat(handles_.texH, static_cast<float>(reducedHeight_));
        for (int pass = 0; pass <= std::max(extraPasses, 0); ++pass) {
            BlurPass(renderer, second_, first_, pass == 0 ? handles_.verticalFirst : handles_.vertical);
            BlurPass(renderer, first_, second_, handles_.horizontal);
        }
    }
    redirect_.End();
    renderer.PopView();
    return first_;
}

void QMI_BlurSurface::BlurPass(LW_ABRender& renderer, const TextureRef& target, const TextureRef& source,
                               D3DXHANDLE technique)
{
    redirect_.Begin(target);
    ClearTarget(0);
    effect_->SetTexture(handles_.texture, source.Get());
    effect_->SetTechnique(technique);
    renderer.DrawQuadWithEffect(renderer.GetScreenQuad(), effect_.Get());
}
