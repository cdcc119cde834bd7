#include "core/scene/PictureCamera.h"

#include "core/render/PictureLayout.h"

#include <cmath>

void ReadCameraRecord(IOF_Archive& archive, LWM_Camera& camera)
{
    // Read apart and copied in, so that the camera's factors are recomputed through their observers.
    LWM_Camera read;
    read.ReadRecord(archive, archive.ReadHead());
    camera.CopyFrom(read);
}

void LWM_Camera::ReadRecord(IOF_Archive& archive, int version)
{
    archive->ReadInt(mode.value);
    if (version >= 3) {
        archive->ReadUInt(pathViewWidth.value);
        archive->ReadUInt(pathViewHeight.value);
        ReadCamPathPoints(archive, path.points);
    } else {
        mode.value = mode.value != 0 ? RandomMoves : Still;
    }
    zoom.Read(archive);
    speed.Read(archive);
    if (version >= 2)
        ReadImageFileLink(archive, imageLink);
}

void LWM_Camera::Save(IOF_Archive& archive) const
{
    archive.WriteHead(L"LWM_Camera", 3);
    archive->WriteInt(mode.value);
    archive->WriteUInt(pathViewWidth.value);
    archive->WriteUInt(pathViewHeight.value);
    WritePoints(archive, path.points);
    zoom.Write(archive);
    speed.Write(archive);
    WriteImageFileLink(archive, imageLink);
}

void LWM_Camera::CopyFrom(const LWM_Camera& other)
{
    mode.value = other.mode.value;
    zoom = other.zoom;
    speed = other.speed;
    running = other.running;
    imageLink = other.imageLink;
    pathViewWidth.value = other.pathViewWidth.value;
    pathViewHeight.value = other.pathViewHeight.value;
    path.CopyFrom(other.path);
    start_ = other.start_;
    target_ = other.target_;
    segmentStart_ = other.segmentStart_;
    segmentEnd_ = other.segmentEnd_;
    pictureSize_ = other.pictureSize_;
    cursor_ = 0;
    forward_ = other.forward_;
}

void LWM_Camera::SetPathViewSize(unsigned pictureWidth, unsigned pictureHeight)
{
    pathViewWidth.SetValue(Truncate(pictureWidth * 0.8));
    pathViewHeight.SetValue(Truncate(pictureHeight * 0.8));
}

void LWM_Camera::ComputeView(const QuadGeometry& viewQuad, const TextureInfo& picture,
                             PicturePosition position, bool offscreenView)
{
    pictureSize_ = SizeOf(picture.width, picture.height);
    const SizeF window = running && position != PicturePosition::Offscreen ? WindowSize() : pictureSize_;
    TlsViewLayout->ApplyCameraView(viewQuad, picture, window.HasArea() ? window : pictureSize_, position,
                                   offscreenView);
}

SizeF LWM_Camera::WindowSize() const
{
    switch (mode.value) {
    case RandomMoves:
        return {std::trunc(pictureSize_.width / ZoomFactor()),
                std::trunc(pictureSize_.height / ZoomFactor())};
    case Path:
        return SizeOf(pathViewWidth.value, pathViewHeight.value);
    default:
        return pictureSize_;
    }
}

void LWM_Camera::Restart()
{
    const Stop centre{{pictureSize_.width / 2, pictureSize_.height / 2, 0}};
    start_ = target_ = mode.value == Path && path.Count() > 0 ? StopAt(0) : centre;
    segmentStart_ = segmentEnd_ = 0;
    cursor_ = 0;
    forward_ = true;
}

void LWM_Camera::Update(float time)
{
    speed.Step(time);
    if (mode.value == Still || !running) {
        TlsViewLayout->SetZoom(pictureSize_, target_.focus, 1, false);
        return;
    }

    if (!(speed.total < segmentEnd_))
        PickNextTarget(speed.total);

    const float duration = segmentEnd_ - segmentStart_;
    const float progress = duration > 0 ? (speed.total - segmentStart_) / duration : 1;
    const float eased = (1 - std::cos(kPi * progress)) / 2;
    const bool scales = mode.value == Path && path.Count() >= 2;
    TlsViewLayout->SetZoom(pictureSize_, start_.focus + (target_.focus - start_.focus) * eased,
                           scales ? start_.scale + (target_.scale - start_.scale) * eased : 1, true);
}

void LWM_Camera::PickNextTarget(float now)
{
    start_ = target_;
    segmentStart_ = now;
    if (mode.value == RandomMoves)
        segmentEnd_ = now + PickRandomTarget();
    else if (mode.value == Path && path.Count() >= 2 && cursor_ < path.Count())
        segmentEnd_ = now + PickPathTarget();
}

float LWM_Camera::PickRandomTarget()
{
    constexpr float kPause = 0.5f;
    if (std::rand() % 2 == 0)
        return kPause;

    // Close enough to the middle that the window never leaves the picture.
    const float z = ZoomFactor();
    const auto pick = [z](float extent) { return ((1 - z) * RandomBetween(-1, 1) / z + 1) * extent / 2; };
    target_.focus.x = pick(pictureSize_.width);
    target_.focus.y = pick(pictureSize_.height);
    return RandomBetween(5, 7);
}

float LWM_Camera::PickPathTarget()
{
    const int from = cursor_;
    if (from == 0 || from == path.Count() - 1)
        forward_ = from == 0;
    cursor_ += forward_ ? 1 : -1;
    target_ = StopAt(cursor_);
    return path.GetPoint(std::min(from, cursor_))->time.value;
}

LWM_Camera::Stop LWM_Camera::StopAt(int pointIndex) const
{
    const DX_CamPathPnt& point = *path.GetPoint(pointIndex);
    return {point.value, static_cast<float>(point.scale.value) * 0.01f};
}
