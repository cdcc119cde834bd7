#pragma once

#include "core/document/Archive.h"
#include "core/render/Drawables.h"
#include "core/render/Quads.h"

/// What a slide and its objects draw through; the slide's picture layer implements it.
///
/// Geometry is placed through the current PictureLayout. Device states persist: an operation sets what it
/// needs on top of PrepareDeviceStates' baseline and restores only what it says. The caller sets an effect's
/// technique and parameters; a null effect skips the draw unless the operation says otherwise.
class LW_ABRender {
public:
    /// Lays the picture out over a render target of this size until the matching PopView.
    virtual void PushView(unsigned width, unsigned height, PicturePosition mode) = 0;
    virtual void PopView() = 0;

    virtual void DrawGridWithEffect(const GridMesh& grid, ID3DXEffect* effect) = 0;
    virtual void DrawQuadWithEffect(const LW_SimpleMesh<DX_V::PT>& quad, ID3DXEffect* effect) = 0;
    /// Without an effect it blends the bound texture times the vertex colours, and leaves those states set.
    virtual void DrawQuadRange(const QuadBatchMesh& batch, ID3DXEffect* effect, unsigned first,
                               unsigned count) = 0;
    virtual void DrawQuadBatch(const QuadBatchMesh& batch, ID3DXEffect* effect) = 0;
    /// Front faces, then the back faces of a transparent element. Leaves culling and blending off.
    virtual void DrawMeshFrames(const MeshElement& element) = 0;
    /// Leaves culling and blending off.
    virtual void DrawSpriteArray(const SpriteArrayView& sprites) = 0;
    /// Leaves culling and blending off.
    virtual void DrawMeshFramesTwoSided(const TexturedMesh& mesh) = 0;
    /// Leaves culling, blending and the texture transform off.
    virtual void DrawPreparedMesh(PreparedMesh& mesh, int argument) = 0;

    /// Makes the picture composed so far the background. Drawing goes on in a cleared target, or on the
    /// screen when nobody else is waiting, so the object that takes the background must draw all of it again.
    virtual void TakeBackground(int* remaining) = 0;
    /// The plain picture, or the composite after TakeBackground.
    virtual const TextureRef& GetBackground() const = 0;
    /// A quad over the whole picture, with texture coordinates from 0 to 1.
    virtual const LW_SimpleMesh<DX_V::PT>& GetScreenQuad() const = 0;
    /// Of the picture, in pixels.
    virtual unsigned GetWidth() const = 0;
    virtual unsigned GetHeight() const = 0;

    virtual void RebuildPicture() = 0;
    /// Sets the baseline states and makes the default-pool objects, on activation and after a reset.
    virtual void PrepareDeviceStates() = 0;
    /// Before a reset, and when the show leaves the layer's slide.
    virtual void ReleaseDeviceObjects() = 0;
    virtual void FinishFrame(bool nested) = 0;
    virtual void DrawPicture(bool nested) = 0;
    virtual void UpdateCamera(float slideTime) = 0;
    /// Recomputes the layout and publishes the viewport. A pushed view keeps its own quad.
    virtual void SetViewQuad(const QuadGeometry& quad) = 0;
    virtual void SetPicturePosition(PicturePosition mode) = 0;
    virtual bool IsCameraRunning() const = 0;

    /// Leaves blending on. A null quad draws nothing.
    virtual void DrawColorQuad(const ScreenQuad* quad) = 0;
    /// Leaves blending on.
    virtual void DrawScreenImage(const TexturedScreenQuad& quad) = 0;
    /// From last to first. `waiting` counts those that will take the background, the layer included.
    virtual void DrawObjects(const RuntimeObjectList& objects, int waiting) = 0;
    virtual bool AddScreenRect(std::vector<RectF>& rects) = 0;

    /// Starts the composite, in picture space. Without off-screen targets drawing stays on the screen, and
    /// the next two return the plain picture.
    virtual void BeginOffscreen() = 0;
    /// Goes on in the other target and returns the one just finished.
    virtual const TextureRef& NextOffscreen() = 0;
    /// Returns to the screen and returns the composite.
    virtual const TextureRef& EndOffscreen(bool clear) = 0;

    /// Restarts the camera's motion and returns whether it was running.
    virtual bool SetCameraRunning(bool run) = 0;
    /// A layer that answers true ends the off-screen pass itself, in FinishFrame.
    virtual bool NeedsOffscreen() const = 0;
    virtual void OnPictureChanged() = 0;

protected:
    ~LW_ABRender() = default;
};
