#pragma once

#include "core/params/ColorParams.h"
#include "core/scene/PictureLayer.h"

/// The motion of the composite inside the ball. Every glass-ball layer of the program shares it, across
/// slides, and documents were made with that in mind.
struct GlassBallMotion {
    float phase = 0;
    float previousTime = 0;
    bool started = false;
};

/// A picture layer that shows the slide's composite inside a glass ball, refracted through a bump-mapped
/// fixed-function stage, in front of a gradient or a background picture.
class LW_GlassBallLight : public LW_2D_Light {
public:
    static constexpr const wchar_t* kClassName = L"LW_GlassBallLight";

    enum Motion { Still, ScrollLeft, ScrollRight, Swing };

    /// Position, two texture-coordinate pairs of which only the first is written.
    struct BallVertex {
        static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_TEX2;
        float x, y, z, u, v, u2, v2;
    };

    LW_GlassBallLight();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    void PushView(unsigned width, unsigned height, PicturePosition mode) override;
    void PopView() override;
    void RebuildPicture() override;
    void PrepareDeviceStates() override;
    void ReleaseDeviceObjects() override;
    void FinishFrame(bool nested) override;
    /// Always clears the target first.
    void DrawPicture(bool nested) override;
    void UpdateCamera(float slideTime) override;
    void SetViewQuad(const QuadGeometry& quad) override;
    void SetPicturePosition(PicturePosition mode) override;
    bool AddScreenRect(std::vector<RectF>& rects) override;
    bool NeedsOffscreen() const override { return ballOff.value == 0; }

    HRESULT BuildBumpTexture();
    HRESULT BuildGradientTexture();
    HRESULT BuildCircleMask();
    void ApplyBackgroundMode();
    void LoadBackgroundImage();
    void UpdateLens();
    void SetBallTransforms(bool ballPass);

    static GlassBallMotion& SharedMotion();

    LW_ImageFileLink firstOverlayImage{58, kSharedLibrary};
    LW_ImageFileLink secondOverlayImage{59, kSharedLibrary};
    LW_ImageFileLink baseImage{184, kSharedLibrary};
    LW_ImageFileLink backgroundImage{5, kSharedLibrary};
    UINTSclaleTo<float> speed{33, 0.03f};
    /// Of the ball, in pixels.
    MediaParamTB<POINT> position{{0, 0}};
    /// In percent.
    MediaParamT<unsigned> size{100};
    MediaParamT<unsigned> magnification{0};
    /// Not stored: non-zero draws like a plain picture layer.
    MediaParamT<int> ballOff{0};
    MediaParamT<int> firstOverlayShown{1};
    MediaParamT<int> secondOverlayShown{1};
    MediaParamT<int> baseShown{0};
    /// 1: the background picture; anything else: the gradient.
    MediaParamT<int> backgroundMode{0};
    MediaParamT<int> motion{Swing};
    SmartCOLORREF gradientTop;
    SmartCOLORREF gradientBottom;

    // What the layer derives, for the tests to read.
    const TextureRef& BumpMap() const { return bumpMap_; }
    const TextureRef& CircleMask() const { return circleMask_; }
    const TextureRef& Gradient() const { return gradient_; }
    const TexturedScreenQuad& BackgroundQuad() const { return backgroundQuad_; }
    const std::array<TexturedScreenQuad, 2>& ScrollQuads() const { return scrollQuads_; }
    const std::array<ScreenQuad, 4>& Strips() const { return strips_; }
    float SwingValue() const { return swing_; }
    float CameraDistance() const { return cameraDistance_; }
    PicturePosition EffectiveMode() const { return effectiveMode_; }
    const D3DXMATRIX& TextureMatrix() const { return textureMatrix_; }

private:
    bool UsesBackgroundPicture() const { return backgroundMode.value == 1; }
    /// The size that the ball is laid out in: the back buffer's, or the view's while one is pushed.
    SizeF TargetSize() const;
    void SetBallGeometry(const QuadGeometry& quad);
    void WriteScrollQuads(float shift);
    void DrawBall(const VertexBufferT<BallVertex>& buffer) const;

    TextureRef bumpMap_;
    TextureRef circleMask_;
    TextureRef gradient_;
    TextureInfo background_;
    TextureRef firstOverlay_;
    TextureRef secondOverlay_;
    TextureRef base_;

    VertexBufferT<BallVertex> ball_;
    VertexBufferT<BallVertex> baseQuad_;
    std::array<ScreenQuad, 4> strips_;
    TexturedScreenQuad backgroundQuad_;
    std::array<TexturedScreenQuad, 2> scrollQuads_;

    float cameraDistance_ = -600;
    float lensDepth_ = 1;
    float textureOffsetScale_ = 0.125f;
    float rx_ = 1, ry_ = 1;
    float sx_ = 1, sy_ = 1;
    float ox_ = 0, oy_ = 0;
    PicturePosition effectiveMode_ = PicturePosition::Fit;
    PicturePosition savedMode_ = PicturePosition::Fit;
    bool viewPushed_ = false;
    QuadGeometry savedViewQuad_;
    D3DXMATRIX textureMatrix_ = Identity();
    float swing_ = 0;
};
