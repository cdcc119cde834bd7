/*
 * Reads and writes a textured generator's settings, loads its frame sets and effect, and draws
 * particle layers into an off-screen mask that is laid over the picture. Build fills frames, fx
 * and handles_, and CreateMaskTarget sets maskTarget; the mask passes share these members and need
 * both calls to have succeeded. A mask pass opens the target, pushes a view of its size, clears
 * and draws, then closes the target and pops the view before the mask is sampled.
 */
#include "generators/TexParticleGenerator.h"

#include "core/render/DeviceUtil.h"
#include "core/render/RenderTargetPair.h"
#include "core/render/Renderer.h"
#include "core/resources/DocResManager.h"
#include "generators/ParticlesObj.h"

#include <objbase.h>

namespace {

// Indexed by GeneratorBlend, so the names must keep the enumerators' order: BlendColorDodge is 2
// and picks "Blend_ColorDodgeTex".
constexpr const char* kCompositeTechniques[] = {"CommonTex", "Blend_ScreenTex", "Blend_ColorDodgeTex",
                                                "Blend_SumTex"};
// BlendSum is 3, so four names are required. This checks the count, not the order.
static_assert(std::size(kCompositeTechniques) == BlendSum + 1);

} // namespace

LW_TexParticleGenerator::LW_TexParticleGenerator()
{
    // The implicit copy constructor does not run this, so a copy keeps the key and shares the mask
    // target.
    CoCreateGuid(&maskKey.id);
}

void LW_TexParticleGenerator::ReadRecord(IOF_Archive& archive, int version)
{
    archive.ReadImageLinkVector(images);
    ReadFileLink(archive, effect);
    colour.Read(archive);
    colour2.Read(archive);
    archive->ReadInt(blend.value);
    // A version 1 record has no mirror values and a version 2 record no resourceFrames; the
    // members then keep what they held, 0 in a new generator.
    if (version >= 2) {
        archive->ReadInt(mirrorV.value);
        archive->ReadInt(mirrorH.value);
    }
    if (version >= 3)
        archive->ReadInt(resourceFrames);
    LW_ParticleGenerator::ReadRecord(archive, archive.ReadHead());
}

void LW_TexParticleGenerator::Save(IOF_Archive& archive) const
{
    // The fields must follow ReadRecord's order. A further field needs a higher version here and a
    // matching test there, or older records would be misread.
    archive.WriteHead(kClassName, 3);
    archive.WriteImageLinkVector(images);
    WriteFileLink(archive, effect);
    colour.Write(archive);
    colour2.Write(archive);
    archive->WriteInt(blend.value);
    archive->WriteInt(mirrorV.value);
    archive->WriteInt(mirrorH.value);
    archive->WriteInt(resourceFrames);
    LW_ParticleGenerator::Save(archive);
}

ObjectPreview LW_TexParticleGenerator::GetPreview(bool)
{
    ObjectPreview preview;
    if (!images.empty()) {
        // Points into images, so the preview must not be used after that vector changes.
        preview.image = &images.front();
        preview.detail = resourceFrames;
    }
    return preview;
}

void LW_TexParticleGenerator::Build(LW_ParticlesObj& object)
{
    renderObject = &object;
    // The handles belong to one effect, so they are dropped along with it. An early return below
    // then leaves fx null, which makes HasMask false.
    handles_ = {};
    fx.Reset();
    LW_DocResManager* resources = TlsDocResManager.Get();
    if (!resources) {
        frames.clear();
        return;
    }
    frames = resourceFrames ? resources->GetResourceFrameSets(images) : resources->GetTextures(images);
    fx = resources->GetEffect(effect);
    if (!fx)
        return;
    handles_.blendMask = fx->GetTechniqueByName("BlendMask");
    handles_.joinMask = fx->GetTechniqueByName("JoinMask");
    for (int mode = 0; mode <= BlendSum; ++mode)
        handles_.composite[mode] = fx->GetTechniqueByName(kCompositeTechniques[mode]);
    handles_.blendMax = fx->GetTechniqueByName("BlendMask_Max");
    handles_.main = fx->GetTechniqueByName("Main");
    handles_.texture1 = fx->GetParameterByName(nullptr, "Texture1");
    handles_.texture2 = fx->GetParameterByName(nullptr, "Texture2");
    handles_.texture3 = fx->GetParameterByName(nullptr, "Texture3");
}

bool LW_TexParticleGenerator::NeedsBackground() const
{
    // In these two modes CompositePass binds the background. An out-of-range blend such as 7 gives
    // false here, in step with its fallback to BlendCommon there.
    return (blend.value == BlendScreen || blend.value == BlendColorDodge) && HasMask();
}

bool LW_TexParticleGenerator::CreateMaskTarget()
{
    LW_DocResManager* resources = TlsDocResManager.Get();
    if (!resources)
        return false;
    const D3DSURFACE_DESC backBuffer = GetBackBufferDesc();
    // Set even if Create then fails, so a non-null maskTarget does not prove there is a texture;
    // HasMask asks Current() as well.
    maskTarget = &resources->GetMaskTarget(maskKey);
    return maskTarget->Create(backBuffer.Width, backBuffer.Height);
}

bool LW_TexParticleGenerator::HasMask() const
{
    return fx && maskTarget && maskTarget->Current();
}

void LW_TexParticleGenerator::MaskPass(LW_ABRender& renderer, LW_ParticlesObj& object,
                                       IDirect3DTexture9* texture)
{
    if (object.LayerCount() == 0)
        return;
    // HasMask must come first because maskTarget may be null. On failure no view has been pushed
    // yet, so the plain draw uses the caller's view.
    if (!HasMask() || !maskTarget->Begin()) {
        CurrentDevice()->SetTexture(0, texture);
        CurrentDevice()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        object.DrawLayer(renderer, nullptr, 0);
        return;
    }
    fx->SetTechnique(handles_.blendMask);
    renderer.PushView(maskTarget->Width(), maskTarget->Height(), PicturePosition::Offscreen);
    CurrentDevice()->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000, 1, 0);
    fx->SetTexture(handles_.texture1, texture);
    object.DrawLayer(renderer, fx.Get(), 0);
    // CompositePass samples this texture and draws to the picture, so the target is closed and the
    // view restored first.
    maskTarget->End();
    renderer.PopView();
    CompositePass(renderer);
}

// Leaves its result in the mask; CompositePass has to follow for it to reach the picture.
void LW_TexParticleGenerator::JoinPass(unsigned lastLayer, LW_ABRender& renderer, LW_ParticlesObj& object)
{
    if (!HasMask() || !maskTarget->Begin())
        return;
    fx->SetTechnique(handles_.joinMask);
    renderer.PushView(maskTarget->Width(), maskTarget->Height(), PicturePosition::Offscreen);
    CurrentDevice()->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00FFFFFF, 1, 0);
    // Both bounds count: with lastLayer 3 and two layers in the object, layers 0 and 1 are drawn.
    for (unsigned layer = 0; layer <= lastLayer && layer < object.LayerCount(); ++layer) {
        // A layer without an image of its own is left out.
        IDirect3DTexture9* image = layer < frames.size() ? frames[layer].CurrentFrame() : nullptr;
        if (!image)
            continue;
        fx->SetTexture(handles_.texture1, image);
        object.DrawLayer(renderer, fx.Get(), layer);
    }
    maskTarget->End();
    renderer.PopView();
}

void LW_TexParticleGenerator::CompositePass(LW_ABRender& renderer)
{
    if (!HasMask())
        return;
    // Stored documents hold other values too; they lay the mask over as the common mode does.
    const int mode = blend.value >= BlendCommon && blend.value <= BlendSum ? blend.value : BlendCommon;
    IDirect3DTexture9* mask = maskTarget->Current().Get();
    fx->SetTechnique(handles_.composite[mode]);
    // These techniques take the background as Texture1, which moves the mask to Texture2; the
    // other two read the mask from Texture1.
    if (mode == BlendScreen || mode == BlendColorDodge) {
        fx->SetTexture(handles_.texture1, renderer.GetBackground().Get());
        fx->SetTexture(handles_.texture2, mask);
    } else {
        fx->SetTexture(handles_.texture1, mask);
    }
    renderer.DrawQuadWithEffect(renderer.GetScreenQuad(), fx.Get());
}

// After true, the target stays open and the view pushed until EndMaxBlend, so that call must
// follow. After false, the later steps must not run, since they use fx and maskTarget unchecked.
bool LW_TexParticleGenerator::BeginMaxBlend(LW_ABRender& renderer)
{
    if (!HasMask() || !maskTarget->Begin())
        return false;
    fx->SetTechnique(handles_.blendMax);
    renderer.PushView(maskTarget->Width(), maskTarget->Height(), PicturePosition::Offscreen);
    CurrentDevice()->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000, 1, 0);
    return true;
}

void LW_TexParticleGenerator::DrawMaxBlendLayer(LW_ABRender& renderer, LW_ParticlesObj& object,
                                                unsigned layer, IDirect3DTexture9* image)
{
    if (!image)
        return;
    fx->SetTexture(handles_.texture1, image);
    object.DrawLayer(renderer, fx.Get(), layer);
}

IDirect3DTexture9* LW_TexParticleGenerator::FlipMaxBlend()
{
    // Flipping before the clear makes the clear hit the second texture, while the first keeps its
    // layer. The returned pointer holds no reference, so the mask target must keep that texture
    // alive.
    IDirect3DTexture9* first = maskTarget->Flip().Get();
    CurrentDevice()->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000, 1, 0);
    return first;
}

void LW_TexParticleGenerator::EndMaxBlend(LW_ABRender& renderer, IDirect3DTexture9* first)
{
    maskTarget->End();
    renderer.PopView();
    fx->SetTechnique(handles_.main);
    fx->SetTexture(handles_.texture1, renderer.GetBackground().Get());
    fx->SetTexture(handles_.texture2, maskTarget->Current().Get());
    fx->SetTexture(handles_.texture3, first);
    renderer.DrawQuadWithEffect(renderer.GetScreenQuad(), fx.Get());
}

void LW_TexParticleGenerator::MaxBlendPass(LW_ABRender& renderer, LW_ParticlesObj& object)
{
    if (!BeginMaxBlend(renderer))
        return;
    IDirect3DTexture9* image = FrameOf(0);
    DrawMaxBlendLayer(renderer, object, 0, image);
    IDirect3DTexture9* first = FlipMaxBlend();
    DrawMaxBlendLayer(renderer, object, 1, image);
    EndMaxBlend(renderer, first);
}

void LW_TexParticleGenerator::DrawStraight(LW_ABRender& renderer, LW_ParticlesObj& object)
{
    IDirect3DTexture9* image = FrameOf(0);
    if (!image)
        return;
    // No technique is chosen here, so with an effect the one last set on it applies.
    CurrentDevice()->SetTexture(0, image);
    if (!fx)
        CurrentDevice()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    object.DrawLayer(renderer, fx.Get(), 0);
}
