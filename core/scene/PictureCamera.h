#pragma once

#include "core/document/Item.h"
#include "core/params/ScaledParam.h"
#include "core/paths/SmartPath.h"
#include "core/render/QuadGeometry.h"
#include "core/resources/FileLink.h"
#include "core/resources/ResourceLibrary.h"

/// A picture layer's 2D camera: it decides which part of the picture the current layout shows.
class LWM_Camera final : public LW_IOF_Item {
public:
    enum Mode {
        Still,
        /// A zoomed window drifts between random points.
        RandomMoves,
        /// A window travels back and forth along `path`.
        Path,
    };

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    /// Takes every field of the other; zoom and speed recompute their factors, and the path points are
    /// shared. The path is approached from its first point again.
    void CopyFrom(const LWM_Camera& other);

    /// Makes the path mode's window 0.8 of the picture.
    void SetPathViewSize(unsigned pictureWidth, unsigned pictureHeight);
    /// Arranges the current layout for the part of the picture that the camera shows.
    void ComputeView(const QuadGeometry& viewQuad, const TextureInfo& picture, PicturePosition position,
                     bool offscreenView);
    void Restart();
    /// Moves on and sets the current layout's zoom.
    void Update(float time);

    MediaParamT<int> mode{Still};
    /// The size of the picture relative to the window of the random moves.
    UINTSclaleTo<float> zoom{120, 0.01f};
    MediaSpeedParam speed{50, 0.02f};
    bool running = false;
    /// Stored with the camera for the authoring tool; never drawn.
    LW_ImageFileLink imageLink{6, kSharedLibrary};
    MediaParamT<unsigned> pathViewWidth;
    MediaParamT<unsigned> pathViewHeight;
    CameraPath path;

private:
    struct Stop {
        D3DXVECTOR3 focus{0, 0, 0};
        float scale = 1;
    };

    void PickNextTarget(float now);
    /// These two set the target and return the seconds to reach it.
    float PickRandomTarget();
    float PickPathTarget();
    Stop StopAt(int pointIndex) const;
    float ZoomFactor() const { return zoom.result > 0 ? zoom.result : 1; }
    SizeF WindowSize() const;

    Stop start_;
    Stop target_;
    float segmentStart_ = 0;
    float segmentEnd_ = 0;
    SizeF pictureSize_;
    int cursor_ = 0; // the path point being approached
    bool forward_ = true;
};

/// Reads a whole camera record, head included.
void ReadCameraRecord(IOF_Archive& archive, LWM_Camera& camera);
