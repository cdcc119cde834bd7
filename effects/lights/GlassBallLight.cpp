/*
 * Keeps the glass ball's settings, resources and placement, and moves the slide behind it. Each
 * UpdateCamera lays the ball out again through SetViewQuad, which turns the screen camera into
 * scales, offsets and shares of the view and derives the lens from them; the drawing code reads
 * these members in the same frame. It then advances a phase that all balls share and turns it into
 * a swing or a scroll. PushView and PopView lay out for another target and back, and depend on the
 * pushed flag being set before any layout.
 */
#include "effects/lights/GlassBallLight.h"

#include "core/render/DeviceUtil.h"
#include "core/render/PictureLayout.h"
#include "effects/image/EffectInputs.h"

#include <cmath>

namespace {

/// The ball's square, and the base image's quad below it, in world units.
constexpr LW_GlassBallLight::BallVertex kBallCorners[] = {{-256, -256, 0, 0, 1, 0, 0},
                                                          {-256, 256, 0, 0, 0, 0, 0},
                                                          {256, -256, 0, 1, 1, 0, 0},
                                                          {256, 256, 0, 1, 0, 0, 0}};
// The base's top edge at -185.6 lies above the ball square's bottom at -256, so the two overlap by
// about 70 units.
constexpr LW_GlassBallLight::BallVertex kBaseCorners[] = {{-230.4f, -372.19293f, 0, 0, 1, 0, 0},
                                                          {-230.4f, -185.61412f, 0, 0, 0, 0, 0},
                                                          {232.9f, -372.19293f, 0, 1, 1, 0, 0},
                                                          {232.9f, -185.61412f, 0, 1, 0, 0, 0}};

QuadGeometry RectQuad(float left, float top, float right, float bottom)
{
    return QuadGeometry(RectF{left, top, right - left, bottom - top});
}

} // namespace

// One motion for all layers of this class, made on the first call and never reset here, so a ball
// on the next slide goes on from the phase the last one reached.
GlassBallMotion& LW_GlassBallLight::SharedMotion()
{
    static GlassBallMotion motion;
    return motion;
}

LW_GlassBallLight::LW_GlassBallLight() = default;

// Values are read in the order Save writes them, the base layer's record last.
void LW_GlassBallLight::ReadRecord(IOF_Archive& archive, int version)
{
    for (LW_ImageFileLink* link : {&firstOverlayImage, &secondOverlayImage, &baseImage, &backgroundImage})
        ReadImageFileLink(archive, *link);
    speed.Read(archive);
    POINT at;
    archive->ReadPair(at);
    position.value = at;
    archive->ReadUInt(size.value);
    archive->ReadUInt(magnification.value);
    for (MediaParamT<int>* flag :
         {&firstOverlayShown, &secondOverlayShown, &baseShown, &backgroundMode, &motion})
        archive->ReadInt(flag->value);
    for (SmartCOLORREF* colour : {&gradientTop, &gradientBottom}) {
        int stored;
        archive->ReadInt(stored);
        // The colour is stored as a signed number; the cast keeps its bits, so a set top bit
        // survives both ways.
        colour->value = static_cast<uint32_t>(stored);
    }
    // The first records counted the speed on another scale.
    if (version == 1)
        speed.SetValue(2 * speed.value / 3 + 33);

    LW_2D_Light::ReadRecord(archive, archive.ReadHead());
}

// The head must say 2, or the next reading would convert the speed a second time.
void LW_GlassBallLight::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 2);
    for (const LW_ImageFileLink* link :
         {&firstOverlayImage, &secondOverlayImage, &baseImage, &backgroundImage})
        WriteImageFileLink(archive, *link);
    speed.Write(archive);
    archive->WritePair(position.value);
    archive->WriteUInt(size.value);
    archive->WriteUInt(magnification.value);
    for (const MediaParamT<int>* flag :
         {&firstOverlayShown, &secondOverlayShown, &baseShown, &backgroundMode, &motion})
        archive->WriteInt(flag->value);
    for (const SmartCOLORREF* colour : {&gradientTop, &gradientBottom})
        archive->WriteInt(static_cast<int>(colour->value));
    LW_2D_Light::Save(archive);
}

void LW_GlassBallLight::RebuildPicture()
{
    LW_2D_Light::RebuildPicture();
    firstOverlay_ = CurrentFrameOf(firstOverlayImage);
    secondOverlay_ = CurrentFrameOf(secondOverlayImage);
    base_ = CurrentFrameOf(baseImage);

    BuildBumpTexture();
    BuildGradientTexture();
    BuildCircleMask();

    QuadGeometry screen;
    screen.SetToBackBuffer();
    // Starts with the gradient, which therefore has to be built first; ApplyBackgroundMode may put
    // the background picture in its place.
    backgroundQuad_.Set(gradient_, screen);
    for (TexturedScreenQuad& quad : scrollQuads_)
        quad.SetUntextured(screen);

    // Without the ball's buffer the rebuild ends here, before the strips, the first transforms and
    // the background image are set up.
    if (!ball_.Create(4))
        return;
    for (ScreenQuad& strip : strips_)
        strip.Set(screen, 0xFF000000);
    ball_.Write(kBallCorners);
    if (!baseQuad_.Create(4))
        return;
    baseQuad_.Write(kBaseCorners);

    // Until the first frame sets the ball's own.
    IDirect3DDevice9& device = *CurrentDevice();
    const D3DXMATRIX world = Scaling(0.5f, 0.5f, 0.5f);
    D3DXMATRIX view, projection;
    const D3DXVECTOR3 eye(0, 0, -2001), origin(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &origin, &up);
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4, 1, 1, 3000);
    device.SetTransform(D3DTS_WORLD, &world);
    device.SetTransform(D3DTS_VIEW, &view);
    device.SetTransform(D3DTS_PROJECTION, &projection);

    ApplyBackgroundMode();
    // Comes after the mode is applied. If the background picture is in use, its texture goes onto
    // the quad and the view is laid out again, now with the new image's size.
    LoadBackgroundImage();
}

// A background picture starts out fitted, which can leave margins for the strips to hide; the
// gradient has no proportions to keep and fills the view.
void LW_GlassBallLight::ApplyBackgroundMode()
{
    if (UsesBackgroundPicture()) {
        backgroundQuad_.SetTexture(background_.texture);
        effectiveMode_ = PicturePosition::Fit;
    } else {
        backgroundQuad_.SetTexture(gradient_);
        effectiveMode_ = PicturePosition::Fill;
    }
    SetViewQuad(viewQuad);
    SetViewQuad(viewQuad);
}

void LW_GlassBallLight::LoadBackgroundImage()
{
    background_ = FirstFrameOf(backgroundImage);
    if (UsesBackgroundPicture()) {
        backgroundQuad_.SetTexture(background_.texture);
        SetViewQuad(viewQuad);
    }
}

// Derives the camera's distance and the lens from size, magnification and the current placement,
// so it must run again whenever sx_ or ry_ changes.
void LW_GlassBallLight::UpdateLens()
{
    const float strength = static_cast<float>(magnification.value) * 0.5f;
    const float percent = static_cast<float>(size.value);
    // The ball's size is made by moving the camera. With ry_ and sx_ at 1, size 100 gives -600 and
    // size 0 gives -2400, a ball a quarter as large. A product of 0 keeps the last distance.
    if (const float scale = ry_ * sx_; scale != 0)
        cameraDistance_ = -600 / (percent * 0.75f / 100 + 0.25f) / scale;
    // The depth at which the refraction samples the slide. With ry_ and sx_ at 1 and size 100 it
    // is about 1.56 without magnification and half as much again, about 2.35, at magnification
    // 100.
    lensDepth_ = (ry_ * percent * sx_ / 100 * 1.105f + 0.385f) * 1.05f * (strength / 100 + 1);
    // How far a full swing moves the slide, as a share of the texture: 0.125 without
    // magnification, 0.1875 at 100.
    textureOffsetScale_ = strength * 0.125f / 100 + 0.125f;
}

// A pushed view is measured by its own quad, since the back buffer's size says nothing about it.
SizeF LW_GlassBallLight::TargetSize() const
{
    if (viewPushed_) {
        const RectF bounds = viewQuad.Bounds();
        return {bounds.width, bounds.height};
    }
    const D3DSURFACE_DESC backBuffer = GetBackBufferDesc();
    return SizeOf(backBuffer.Width, backBuffer.Height);
}

void LW_GlassBallLight::SetViewQuad(const QuadGeometry& quad)
{
    // The layout keeps the screen's picture position, which the next slide's layer lays out with: the ball's
    // own modes must not replace it.
    const PicturePosition pictureMode = TlsViewLayout->mode;
    LW_2D_Light::SetViewQuad(quad);
    // The layout with the ball's own mode comes before SetBallGeometry, which reads the screen
    // camera's scale and offset.
    camera.ComputeView(quad, background_, effectiveMode_, viewPushed_);
    UpdateLens();
    SetBallGeometry(quad);
    // The geometry has just changed sx_ and ry_, so the distance and the lens depth are worked out
    // from the new values.
    UpdateLens();
    camera.ComputeView(viewQuad, background_, PicturePosition::Fit, viewPushed_);
    TlsViewLayout->mode = pictureMode;
}

void LW_GlassBallLight::SetBallGeometry(const QuadGeometry& quad)
{
    // Without sizes nothing can be placed: the last placement stays.
    const SizeF box{std::trunc(quad.corners[3].x - quad.corners[0].x),
                    std::trunc(quad.corners[2].y - quad.corners[1].y)};
    const SizeF picture = SizeOf(background_.width, background_.height);
    const ScreenCamera& screen = TlsViewLayout->screenCamera;
    if (!box.HasArea() || !picture.HasArea() || screen.scale.x <= 0 || screen.scale.y <= 0)
        return;

    // The background's proportions are kept inside the box. Only the screen's own view is then
    // scaled to the back buffer; a pushed view stays in its own pixels.
    QuadGeometry fitted = FitImageQuad(background_, box);
    if (!viewPushed_)
        fitted.ScaleToBackBuffer(box);
    const auto& q = fitted.corners;
    const float x0 = q[0].x, y1 = q[1].y;

    // The ball works with the inverse of the screen camera's scale: a scale of 2 gives sx_ 0.5.
    const float u = 1 / screen.scale.x, v = 1 / screen.scale.y;
    const float a = screen.offset.x, b = screen.offset.y;
    sx_ = u;
    sy_ = v;
    // The camera's offset counts in picture pixels and is converted to those of the view. An
    // offset of 100, u of 0.5 and a 1600 pixel picture fitted to 800 give 25.
    ox_ = a * u * (q[3].x - q[0].x) / picture.width;
    oy_ = b * v * (q[2].y - q[1].y) / picture.height;

    // A copy, because q refers to the fitted corners and the sums below still need them unscaled.
    // Each corner is scaled about the picture's left and top edges and then moved.
    QuadGeometry placed = fitted;
    for (QuadGeometry::Corner& corner : placed.corners) {
        corner.x = x0 + (corner.x - x0) * sx_ + ox_;
        corner.y = y1 + (corner.y - y1) * sy_ + oy_;
    }
    backgroundQuad_.WriteVertices(placed);

    const float left = sx_ * x0, right = sx_ * q[3].x, top = sy_ * y1, bottom = sy_ * q[2].y;
    const float width = right - left, height = bottom - top;
    // The picture's share of the view's width, taking the margin on the right to be as wide as the
    // one on the left. A left edge at 100 and a width of 600 give 600 / 802, about 0.75. A sum of
    // 0 keeps the last share.
    if (const float across = 2 * (Truncate(left) + 1) + width; across != 0)
        rx_ = width / across;
    if (const float down = 2 * (Truncate(top) + 1) + height; down != 0)
        ry_ = height / down;

    // The strips hide what lies beside a fitted background picture.
    const float dx = a / u * width / picture.width, dy = b / v * height / picture.height;
    // As sx_ equals u, this comes to x0 + dx, and right2 to the fitted width divided by u, added
    // to the same start. With x0 at 100, a fitted width of 600 and u at 0.5, the edges are 100 and
    // 1300, plus dx.
    const float left2 = left / (u * sx_) + (1 - 1 / u) * x0 + dx;
    const float right2 = right / (u * sx_) + (1 - 1 / u) * x0 + dx;
    const float top2 = top / (v * sy_) + (1 - 1 / v) * y1 + dy;
    const float bottom2 = bottom / (v * sy_) + (1 - 1 / v) * y1 + dy;
    // The extra pixel covers a fraction cut off by truncating: an edge at 100.4 gets a strip 101
    // wide.
    const float stripWidth = Truncate(left2) + 1, stripHeight = Truncate(bottom2 - top2);
    const float bandWidth = Truncate(right2 - left2), bandHeight = Truncate(top2) + 1;
    strips_[0].WritePositions(RectQuad(0, 0, stripWidth, stripHeight));
    strips_[1].WritePositions(RectQuad(right2, 0, right2 + stripWidth, stripHeight));
    strips_[2].WritePositions(RectQuad(0, 0, bandWidth, bandHeight));
    strips_[3].WritePositions(RectQuad(0, bottom2, bandWidth, bottom2 + bandHeight));
}

void LW_GlassBallLight::SetPicturePosition(PicturePosition mode)
{
    // The requested mode only matters to a background picture; the gradient fills the view
    // whatever is asked for.
    effectiveMode_ = UsesBackgroundPicture() ? mode : PicturePosition::Fill;
    SetViewQuad(viewQuad);
}

void LW_GlassBallLight::PushView(unsigned width, unsigned height, PicturePosition mode)
{
    // Set before any layout, since SetViewQuad, SetBallGeometry and TargetSize all ask for it.
    // There is room for one saved view, so each push needs its PopView before the next.
    viewPushed_ = true;
    savedMode_ = effectiveMode_;
    savedViewQuad_ = viewQuad;
    // An off-screen push keeps the current layout; only the base is told of it.
    if (mode != PicturePosition::Offscreen) {
        effectiveMode_ = UsesBackgroundPicture() ? mode : PicturePosition::Fill;
        SetViewQuad(viewQuad);
        SetViewQuad(QuadGeometry(SizeOf(width, height)));
        // The layer's own view stays that of the screen, for the base to keep and give back.
        viewQuad = savedViewQuad_;
    }
    LW_2D_Light::PushView(width, height, mode);
}

void LW_GlassBallLight::PopView()
{
    LW_2D_Light::PopView();
    // Cleared before the layout below, so that the ball is scaled to the back buffer again.
    viewPushed_ = false;
    SetViewQuad(savedViewQuad_);
    // Asked afresh rather than simply restored, as the background mode may have changed while the
    // view was pushed. The last layout has to follow, because it uses this mode.
    effectiveMode_ = UsesBackgroundPicture() ? savedMode_ : PicturePosition::Fill;
    SetViewQuad(viewQuad);
}

void LW_GlassBallLight::UpdateCamera(float slideTime)
{
    camera.Update(slideTime);
    // Laid out anew in every frame, because the ball and its background follow the screen camera.
    SetViewQuad(viewQuad);
    if (motion.value == Still) {
        swing_ = 0;
        return;
    }

    // Unclamped and shared: a slide that starts again steps back first.
    GlassBallMotion& shared = SharedMotion();
    if (!shared.started) {
        // The very first step is thus 0 long, wherever on the slide it happens.
        shared.previousTime = slideTime;
        shared.started = true;
    }
    // With a speed result of 1, 16 units of slide time add 1 to the phase.
    shared.phase += (slideTime - shared.previousTime) * speed.result * 0.0625f;

    if (motion.value == ScrollLeft || motion.value == ScrollRight) {
        swing_ = 0;
        // Left and right differ only in sign. Taking the floor away keeps the shift from 0 up to 1
        // for negative phases too: -0.25 becomes 0.75.
        const float s = shared.phase * (motion.value == ScrollLeft ? -0.5f : 0.5f);
        WriteScrollQuads(s - std::floor(s));
    } else if (motion.value == Swing) {
        const float s = shared.phase * 0.5f;
        // A triangle wave between 1 and -1: fractions of 0, 0.25, 0.5 and 0.75 give 1, 0, -1 and
        // 0, so the slide turns back at each end without a jump.
        swing_ = std::abs((s - std::floor(s)) * 2 - 1) * 2 - 1;
    }
    shared.previousTime = slideTime;
}

void LW_GlassBallLight::WriteScrollQuads(float shift)
{
    const float width = static_cast<float>(offscreen.Width()),
                height = static_cast<float>(offscreen.Height());
    for (int i = 0; i < 2; ++i) {
        const float left = (shift - static_cast<float>(i)) * width;
        scrollQuads_[i].WriteVertices(RectQuad(left, 0, left + width, height));
    }
}

bool LW_GlassBallLight::AddScreenRect(std::vector<RectF>& rects)
{
    return AddWholePictureRect(rects);
}

// The base is told that the view is not nested whatever the caller says; FinishFrame still gets
// the real answer.
void LW_GlassBallLight::DrawPicture(bool)
{
    LW_2D_Light::DrawPicture(false);
}

void LW_GlassBallLight::ReleaseDeviceObjects()
{
    LW_2D_Light::ReleaseDeviceObjects();
    // The quads still hold the off-screen texture of the last scrolled frame. Direct3D 9 cannot
    // reset a device while a render target is referenced, so they must let go of it here.
    for (TexturedScreenQuad& quad : scrollQuads_)
        quad.SetTexture({});
}
