/*
 * Draws the glass ball over its background in passes whose order matters. FinishFrame first takes
 * the off-screen composite and paints the background, then refracts the composite inside the
 * ball's square through a bump map, and finally lays the overlays, the corner mask, the base and
 * the strips over it. SetBallTransforms places the square for these passes and leaves its texture
 * matrix in a member, from which the mask pass derives its own. The scales, offsets and camera
 * distance it works with must already have been worked out by SetViewQuad.
 */
#include "core/render/DeviceUtil.h"
#include "core/render/PictureLayout.h"
#include "effects/lights/GlassBallLight.h"

#include <bit>
#include <cmath>

namespace {

IDirect3DDevice9& Device()
{
    return *CurrentDevice();
}

// The device takes each state as a DWORD but reads these as floats, so the bits are passed on
// unchanged: 0.25f goes in as 0x3E800000, where a plain cast would give 0.
void SetStageFloat(DWORD stage, D3DTEXTURESTAGESTATETYPE state, float value)
{
    SetStageState(stage, state, std::bit_cast<DWORD>(value));
}

// A vertical field of view of 45 degrees; what lies nearer than 1 or farther than 3000 from the
// eye is clipped. The library function returns the pointer it was given, hence the dereference.
D3DXMATRIX Perspective(float aspect)
{
    D3DXMATRIX projection;
    return *D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4, aspect, 1, 3000);
}

} // namespace

void LW_GlassBallLight::PrepareDeviceStates()
{
    // The base goes first, so that the states below have the last word.
    LW_2D_Light::PrepareDeviceStates();

    // Stage 1 has to wrap: SetBallTransforms gives it a u offset between 0.5 and 1.5, which runs
    // past the texture's right edge.
    SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    SetSamplerState(1, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);

    // The refraction: u moves by a fifth of the bump offset, v by a quarter.
    SetStageFloat(0, D3DTSS_BUMPENVMAT00, 0.2f);
    SetStageFloat(0, D3DTSS_BUMPENVMAT01, 0.0f);
    SetStageFloat(0, D3DTSS_BUMPENVMAT10, 0.0f);
    SetStageFloat(0, D3DTSS_BUMPENVMAT11, 0.25f);
    SetStageFloat(0, D3DTSS_BUMPENVLSCALE, 1.0f);
    SetStageFloat(0, D3DTSS_BUMPENVLOFFSET, 0.0f);
    SetStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // Stage 1 shows its texture alone. In the refraction pass stage 0 adds no colour of its own
    // but shifts the coordinates at which stage 1 samples.
    SetStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    SetStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    SetStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

// World, view and projection are worked out alike in both passes; only the matrix for stage 1
// differs. With ballPass it samples the slide through the lens, without it the background for the
// mask.
void LW_GlassBallLight::SetBallTransforms(bool ballPass)
{
    const SizeF target = TargetSize();
    const RectF view = viewQuad.Bounds();
    const SizeF picture = SizeOf(GetWidth(), GetHeight());
    const SizeF backgroundSize = SizeOf(background_.width, background_.height);
    // A size of 0 would divide by zero: the last transforms stay.
    if (!target.HasArea() || !picture.HasArea() || !backgroundSize.HasArea() || view.width <= 0 ||
        view.height <= 0 || rx_ == 0 || ry_ == 0)
        return;
    const float W = target.width, H = target.height;
    const float viewAspect = view.width / view.height;
    const float pictureAspect = picture.width / picture.height;

    // The position is scaled about -250, so that edge stays put: at a scale of 2, 0 becomes 250.
    // The factor with the camera distance makes the shift grow with the distance, so a ball of
    // another size keeps its place on the screen. At a distance of -600, scales of 1 and no
    // offsets, (100, 100) gives tx 100 and ty -100, since y points up in the world.
    const POINT at = position.value;
    float tx =
        ((static_cast<float>(at.x) + 250) * sx_ - 250 + ox_ * 500 / W / rx_) * (cameraDistance_ / -600);
    float ty = ((static_cast<float>(at.y) + 250) * sy_ - 250 + oy_ * 500 / H / ry_) * (cameraDistance_ / 600);
    if (UsesBackgroundPicture()) {
        ty *= ry_;
        tx *= viewAspect * rx_;
    }

    float u = 0, v = 0;
    if (ballPass) {
        // A higher magnification weakens the shift of the sampled place: 0 gives 1.5 and 100 gives
        // 1. The halving is done in integers, so 50 and 51 give the same.
        const float depth = 1.5f - static_cast<float>(magnification.value / 2) * 0.02f * 0.5f;
        u = textureOffsetScale_ * swing_ - tx / W * depth / pictureAspect;
        v = ty / H * depth;
    }

    const D3DXMATRIX world = Translation(tx, ty);
    D3DXMATRIX lookAt;
    const D3DXVECTOR3 eye(0, 0, cameraDistance_), origin(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&lookAt, &eye, &origin, &up);
    const D3DXMATRIX projection = Perspective(viewAspect);
    Device().SetTransform(D3DTS_WORLD, &world);
    Device().SetTransform(D3DTS_VIEW, &lookAt);
    Device().SetTransform(D3DTS_PROJECTION, &projection);

    // Stage 1 samples where each vertex lies in camera space, projected as the texture's own camera would.
    const float textureAspect =
        ballPass || backgroundMode.value == 0 ? pictureAspect : backgroundSize.width / backgroundSize.height;
    const D3DXMATRIX lens = Perspective(textureAspect);
    const float depth = ballPass ? lensDepth_ : ry_;
    const D3DXVECTOR3 eyeOffset(lookAt._41, lookAt._42, lookAt._43);
    const float distance = D3DXVec3Length(&eyeOffset);
    // The square is flat and faces the camera, so one divisor serves all its vertices and no
    // division per pixel is needed. A distance of 600 and a depth of 1 give about 601.2.
    const float scale = lens._33 * (distance * depth) + lens._34;
    if (scale == 0)
        return;
    D3DXMATRIX& T = textureMatrix_;
    T._11 = lens._11 / scale * 0.5f;
    T._22 = lens._22 / scale * -0.5f;
    // Only the fraction of u counts, as the texture wraps: -0.25 becomes 0.75, and the offset
    // 1.25. The half moves the origin to the texture's middle.
    T._41 = u - std::floor(u) + 0.5f;
    T._42 = v + 0.5f;
    T._12 = T._21 = T._31 = T._32 = 0;
    Device().SetTransform(D3DTS_TEXTURE1, &T);
    SetStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    // The coordinates are generated from the vertex's position in camera space, so the second pair
    // stored in the buffer is not used.
    SetStageState(1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION | 1);
}

void LW_GlassBallLight::DrawBall(const VertexBufferT<BallVertex>& buffer) const
{
    // A buffer that could not be made skips its pass.
    if (buffer.count == 0)
        return;
    buffer.Bind();
    Device().DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

void LW_GlassBallLight::FinishFrame(bool nested)
{
    if (ballOff.value != 0) {
        if (!nested)
            TlsViewLayout->DrawBorders();
        return;
    }

    // The scrolled copies, the background and the refracted ball replace what is below them;
    // blending returns for the overlays.
    SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    // The slide is shifted before the ball samples it, by drawing it twice side by side at the
    // places WriteScrollQuads chose.
    if (motion.value == ScrollLeft || motion.value == ScrollRight) {
        const TextureRef& composite = NextOffscreen();
        for (TexturedScreenQuad& quad : scrollQuads_) {
            quad.SetTexture(composite);
            quad.BindStreams();
            quad.DrawPrimitives();
        }
    }
    // A copy: the answer is the off-screen pair's, which the next frame draws into.
    const TextureRef composite = EndOffscreen(false);

    backgroundQuad_.BindStreams();
    backgroundQuad_.DrawPrimitives();

    SetBallTransforms(true);
    Device().SetTexture(0, bumpMap_.Get());
    Device().SetTexture(1, composite.Get());
    SetStageState(0, D3DTSS_COLOROP, D3DTOP_BUMPENVMAP);
    SetStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    SetStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    DrawBall(ball_);

    // The overlays need only the square's placement, but the texture matrix set here is also the
    // one the mask pass starts from.
    SetBallTransforms(false);
    SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    SetStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    SetStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    // With no texture on stage 1 the overlays are drawn by stage 0 alone, their alpha taken from
    // the image.
    Device().SetTexture(1, nullptr);
    if (firstOverlayShown.value) {
        Device().SetTexture(0, firstOverlay_.Get());
        DrawBall(ball_);
    }
    if (secondOverlayShown.value) {
        Device().SetTexture(0, secondOverlay_.Get());
        DrawBall(ball_);
    }

    // The mask repaints the square's corners with the background, lined up with the background quad.
    Device().SetTexture(0, circleMask_.Get());
    Device().SetTexture(1, backgroundQuad_.Texture().Get());
    if (sx_ != 0 && sy_ != 0) {
        const SizeF target = TargetSize();
        // The member stays the ball's: a frame whose transforms cannot be set must not divide it again.
        D3DXMATRIX T = textureMatrix_;
        // The background quad was scaled by sx_ and sy_ and then moved, so the mask undoes both:
        // the steps shrink by the scale, and the offset is taken off before dividing. At a scale
        // of 2, a step of 0.5 across the texture becomes 0.25.
        T._11 /= sx_;
        T._22 /= sy_;
        if (target.HasArea()) {
            T._41 = (T._41 - ox_ / target.width / rx_) / sx_;
            T._42 = (T._42 - oy_ / target.height / ry_) / sy_;
        }
        Device().SetTransform(D3DTS_TEXTURE1, &T);
    }
    DrawBall(ball_);

    Device().SetTexture(1, nullptr);
    // The base reaches up into the ball's square, so it comes after the mask, which would
    // otherwise paint the background over it.
    if (baseShown.value) {
        Device().SetTexture(0, base_.Get());
        DrawBall(baseQuad_);
    }
    Device().SetTexture(0, nullptr);
    if (UsesBackgroundPicture() && effectiveMode_ == PicturePosition::Fit) {
        for (const ScreenQuad& strip : strips_)
            DrawColorQuad(&strip);
    }
}
