#pragma once

#include "core/params/Callbacks.h"
#include "core/render/PictureQuad.h"
#include "core/render/RenderTargetPair.h"
#include "core/render/Renderer.h"
#include "core/scene/PictureCamera.h"

/// A view that PushView or BeginOffscreen has replaced.
struct ViewState {
    QuadGeometry quad;
    PicturePosition mode;
};

/// One stack for all layers; pushes and pops balance within a frame.
std::vector<ViewState>& GetViewStateStack();

/// What a light layer, which covers the whole picture of the current layout, answers AddScreenRect with.
bool AddWholePictureRect(std::vector<RectF>& rects);

/// A slide's picture with its camera, and the renderer of the slide's objects. The light layers derive from
/// it.
class LW_2D_Light : public LW_IOF_Item, public LW_ABRender {
public:
    static constexpr const wchar_t* kClassName = L"LW_2D_Light";

    LW_2D_Light();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    // The picture, the view and the off-screen pass: PictureLayer.cpp.
    void PushView(unsigned width, unsigned height, PicturePosition mode) override;
    void PopView() override;
    void TakeBackground(int* remaining) override;
    const TextureRef& GetBackground() const override { return background; }
    const LW_SimpleMesh<DX_V::PT>& GetScreenQuad() const override { return pictureQuad; }
    unsigned GetWidth() const override { return pictureQuad.Picture().width; }
    unsigned GetHeight() const override { return pictureQuad.Picture().height; }
    void RebuildPicture() override;
    void PrepareDeviceStates() override;
    void ReleaseDeviceObjects() override;
    void FinishFrame(bool nested) override;
    void DrawPicture(bool nested) override;
    void UpdateCamera(float slideTime) override { camera.Update(slideTime); }
    void SetViewQuad(const QuadGeometry& quad) override;
    void SetPicturePosition(PicturePosition mode) override;
    bool IsCameraRunning() const override { return camera.running; }
    void DrawObjects(const RuntimeObjectList& objects, int waiting) override;
    bool AddScreenRect(std::vector<RectF>&) override { return false; }
    void BeginOffscreen() override;
    const TextureRef& NextOffscreen() override;
    const TextureRef& EndOffscreen(bool clear) override;
    bool SetCameraRunning(bool run) override;
    bool NeedsOffscreen() const override { return false; }
    void OnPictureChanged() override;

    // The objects' geometry: PictureLayerDraw.cpp.
    void DrawGridWithEffect(const GridMesh& grid, ID3DXEffect* effect) override;
    void DrawQuadWithEffect(const LW_SimpleMesh<DX_V::PT>& quad, ID3DXEffect* effect) override;
    void DrawQuadRange(const QuadBatchMesh& batch, ID3DXEffect* effect, unsigned first,
                       unsigned count) override;
    void DrawQuadBatch(const QuadBatchMesh& batch, ID3DXEffect* effect) override;
    void DrawMeshFrames(const MeshElement& element) override;
    void DrawSpriteArray(const SpriteArrayView& sprites) override;
    void DrawMeshFramesTwoSided(const TexturedMesh& mesh) override;
    void DrawPreparedMesh(PreparedMesh& mesh, int argument) override;
    void DrawColorQuad(const ScreenQuad* quad) override;
    void DrawScreenImage(const TexturedScreenQuad& quad) override;

    /// Empty while the layer's slide is not being shown.
    const RenderTargetPair& OffscreenPair() const { return offscreen; }

    LW_ImageFileLink pictureLink{5, kSharedLibrary};
    LWM_Camera camera;

protected:
    void CreateOffscreenTargets();
    /// Draws a texture where the picture lies, through the camera.
    void DrawOverPicture(const TextureRef& texture);

    PictureQuad pictureQuad;
    TextureRef background;
    RenderTargetPair offscreen;
    QuadGeometry viewQuad;
    ParamCallbackList<LW_2D_Light> callbacks{this};

private:
    void EnterView(SizeF size, PicturePosition mode, bool offscreenView);
    void LeaveView();

    int pushedViews_ = 0;
};
