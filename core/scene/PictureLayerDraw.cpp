/*
 * Draws the geometry that the slide's objects hand to the layer, through an effect or the fixed
 * pipeline. Typically a method applies the layout's view and the mesh's world matrix, binds the
 * streams, sets blending and culling, and draws. Device states outlive a call, so the methods lean
 * on the baseline that PrepareDeviceStates sets, and several put back what they changed.
 */
#include "core/scene/PictureLayer.h"

#include "core/render/DeviceUtil.h"
#include "core/render/PictureLayout.h"

namespace {

void Place(const LW_Frame& frame)
{
    const PictureLayout& layout = *TlsViewLayout.Get();
    layout.ApplyViewAndProjection();
    layout.ApplyWorld(frame.world);
}

void SetStage(D3DTEXTURESTAGESTATETYPE state, DWORD value)
{
    SetStageState(0, state, value);
}

void ModulateTextureByDiffuse()
{
    SetStage(D3DTSS_COLOROP, D3DTOP_MODULATE);
    SetStage(D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    SetStage(D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetStage(D3DTSS_COLORARG2, D3DTA_DIFFUSE);
}

void BlendByAlpha()
{
    SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// DrawOverPicture sets neither culling nor blending, so what a mesh left behind would affect the
// next picture.
void EndMeshStates()
{
    SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

template <class Draw>
void DrawEveryPass(ID3DXEffect* effect, Draw draw)
{
    UINT passes = 0;
    // A null effect or a failed Begin draws nothing, and End is called only after a Begin that
    // succeeded. The flag 0 makes the effect save the device states it changes and restore them in
    // End.
    if (!effect || FAILED(effect->Begin(&passes, 0)))
        return;
    for (UINT pass = 0; pass < passes; ++pass) {
        effect->BeginPass(pass);
        draw();
        effect->EndPass();
    }
    effect->End();
}

template <class V>
void DrawIndexedWithEffect(const LW_IndexedMesh<V>& mesh, ID3DXEffect* effect)
{
    Place(mesh);
    mesh.BindStreams();
    DrawEveryPass(effect, [&] { mesh.DrawPrimitives(); });
}

void DrawInstances(const MeshElement& element, bool frontFaces)
{
    for (const LW_Frame* instance : element.instances) {
        TlsViewLayout->ApplyWorld(instance->world);
        // An instance whose flag matches the argument is culled CCW, any other CW. A second call
        // with the opposite argument therefore draws the other side of each instance.
        SetRenderState(D3DRS_CULLMODE, instance->frontFace == frontFaces ? D3DCULL_CCW : D3DCULL_CW);
        element.DrawPrimitives();
    }
}

} // namespace

void LW_2D_Light::DrawGridWithEffect(const GridMesh& grid, ID3DXEffect* effect)
{
    DrawIndexedWithEffect(grid, effect);
}

void LW_2D_Light::DrawQuadBatch(const QuadBatchMesh& batch, ID3DXEffect* effect)
{
    DrawIndexedWithEffect(batch, effect);
}

void LW_2D_Light::DrawQuadWithEffect(const LW_SimpleMesh<DX_V::PT>& quad, ID3DXEffect* effect)
{
    Place(quad);
    quad.vertices.Bind();
    DrawEveryPass(effect, [&] { quad.DrawPrimitives(); });
}

void LW_2D_Light::DrawQuadRange(const QuadBatchMesh& batch, ID3DXEffect* effect, unsigned first,
                                unsigned count)
{
    Place(batch);
    batch.BindStreams();
    // A quad is two triangles, so first 3 and count 2 draw four triangles from number 6. The
    // factors are 64 bits wide, which keeps the doubling from overflowing an unsigned.
    const auto draw = [&] { batch.DrawTriangles(2ull * first, 2ull * count); };
    // Unlike in DrawQuadBatch, a null effect still draws here.
    if (effect) {
        DrawEveryPass(effect, draw);
    } else {
        BlendByAlpha();
        ModulateTextureByDiffuse();
        draw();
    }
}

void LW_2D_Light::DrawMeshFrames(const MeshElement& element)
{
    TlsViewLayout->ApplyViewAndProjection();
    if (element.transparent)
        SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    element.BindStreams();
    DrawInstances(element, true);
    if (element.transparent)
        DrawInstances(element, false);
    EndMeshStates();
}

void LW_2D_Light::DrawMeshFramesTwoSided(const TexturedMesh& mesh)
{
    TlsViewLayout->ApplyViewAndProjection();
    SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    SetStage(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    SetStage(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    mesh.BindStreams();
    for (const LW_Frame* instance : mesh.children) {
        TlsViewLayout->ApplyWorld(instance->world);
        // Both windings of one instance are drawn before the next instance, whereas DrawMeshFrames
        // finishes one winding for all instances first.
        for (D3DCULL cull : {D3DCULL_CCW, D3DCULL_CW}) {
            SetRenderState(D3DRS_CULLMODE, cull);
            mesh.DrawPrimitives();
        }
    }
    EndMeshStates();
}

void LW_2D_Light::DrawSpriteArray(const SpriteArrayView& sprites)
{
    Place(sprites.quads);
    SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    ModulateTextureByDiffuse();

    const auto draw = [&](IDirect3DTexture9* texture, bool additive) {
        SetRenderState(D3DRS_DESTBLEND, additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
        sprites.quads.BindStreams(texture);
        sprites.quads.DrawTriangles(0, 2ull * sprites.spriteCount);
    };
    // With two textures the first blends normally even for additive sprites, and only the second,
    // drawn over the same quads, is added. With one texture the flag applies to it directly.
    draw(sprites.texture, sprites.additive && !sprites.secondTexture);
    if (sprites.secondTexture) {
        SetStage(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        draw(sprites.secondTexture, sprites.additive);
    }

    SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    // DrawMeshFrames and DrawMeshFramesTwoSided turn blending on without choosing factors, so an
    // additive factor left here would brighten them.
    SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void LW_2D_Light::DrawPreparedMesh(PreparedMesh& mesh, int argument)
{
    TlsViewLayout->ApplyViewAndProjection();
    mesh.Prepare(argument);
    SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
    SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_MIRROR);
    SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    SetRenderState(D3DRS_ZENABLE, FALSE);

    mesh.grid.BindStreams();
    mesh.grid.DrawPrimitives();

    SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    SetStage(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
}

void LW_2D_Light::DrawColorQuad(const ScreenQuad* quad)
{
    if (quad)
        quad->Draw();
}

void LW_2D_Light::DrawScreenImage(const TexturedScreenQuad& quad)
{
    BlendByAlpha();
    SetRenderState(D3DRS_ZENABLE, FALSE);
    SetStage(D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    quad.BindStreams();
    quad.DrawPrimitives();
    // During the draw the alpha is the product of both stage arguments, 0.5 and 0.5 giving 0.25;
    // from here the first counts alone again.
    SetStage(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
}
