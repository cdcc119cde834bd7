/*
 * Runs the slides in order by application time. The first Update starts the first slide; later
 * ones, given at least two slides, move on when fade-in, display and fade-out have passed, and set
 * the opacity of the quad that Draw lays over the slide. Invalidate and Restore go around a device
 * reset.
 */
#include "core/scene/SlideShow.h"

#include "core/document/ReaderRegistry.h"
#include "core/render/DeviceUtil.h"

#include <cmath>

void LW_SlideShow_Light::ReadRecord(IOF_Archive& archive, int)
{
    for (size_t left = archive.ReadElementCount(); left > 0; --left)
        slides.push_back(ReadSlideByClassName(archive));
    for (size_t left = archive.ReadElementCount(); left > 0; --left)
        audioFiles.push_back(ReadNew<LW_AudioFile>(archive, archive.ReadHead()));
}

void LW_SlideShow_Light::Save(IOF_Archive& archive) const
{
    archive.WriteHead(L"LW_SlideShow_Light", 1);
    archive.WriteElementCount(slides.size());
    for (const auto& slide : slides)
        slide->Save(archive);
    archive.WriteElementCount(audioFiles.size());
    for (const auto& file : audioFiles)
        file->Save(archive);
}

void LW_SlideShow_Light::Prepare(PicturePosition position)
{
    for (const auto& slide : slides)
        slide->CreateRenderObjects();
    for (const auto& slide : slides)
        slide->SetPicturePosition(position);
}

void LW_SlideShow_Light::Update(float applicationTime)
{
    if (slides.empty())
        return;

    if (!current_)
        Start(applicationTime);
    else if (slides.size() >= 2)
        FollowSchedule(applicationTime);
    current_->Update(applicationTime - slideStart_);
}

void LW_SlideShow_Light::Start(float now)
{
    current_ = slides.front();
    const float fadeIn = current_->fadeInTime.value;
    // With now at 5 and a fade-in of 1 the slide starts at 4, so its own time is already 1 and the
    // fade is over. An infinite fade-in can't be subtracted, so that slide starts at now.
    slideStart_ = std::isfinite(fadeIn) ? now - fadeIn : now;
    Activate();

    QuadGeometry screen;
    GetScreenQuad(screen);
    fadeQuad_.Set(screen, 0);
}

std::vector<float> LW_SlideShow_Light::FirstRoundStarts() const
{
    // Three slides with the default times of 1, 10 and 1 seconds start at -1, 11 and 23.
    std::vector<float> starts;
    float at = 0;
    for (const auto& slide : slides) {
        const float fadeIn = slide->fadeInTime.value;
        if (starts.empty())
            at = std::isfinite(fadeIn) ? -fadeIn : 0;
        starts.push_back(at);
        at += fadeIn + slide->displayTime.value + slide->fadeOutTime.value;
    }
    return starts;
}

void LW_SlideShow_Light::FollowSchedule(float now)
{
    // The step that switches slides still fades by the times of the slide that it leaves.
    const bool moves = current_->mode.value != LW_SlideContainer::kHoldShow;
    const float fadeIn = current_->fadeInTime.value;
    const float display = current_->displayTime.value;
    const float fadeOut = current_->fadeOutTime.value;

    if (moves && now - slideStart_ > fadeOut + display + fadeIn) {
        current_->SetSoundsActive(false);
        // Only the slide being shown draws, so only it keeps an off-screen pair (three times the screen): the
        // one it leaves is released before the next one is made, as around a device reset.
        current_->Invalidate();
        current_ = slides[nextIndex_];
        // With three slides the index runs 1, 2, 0.
        nextIndex_ = (nextIndex_ + 1) % slides.size();
        // Counted from this update, not from the scheduled moment, so a late frame delays the
        // slides that follow.
        slideStart_ = now;
        Activate();
    }

    const float time = now - slideStart_;
    // With a fade-in of 1, time 0.25 gives 0.75. With a fade-in of 0 this branch is passed over
    // from time 0 on, so nothing is divided by zero.
    if (time < fadeIn)
        fadeAlpha_ = Saturate((fadeIn - time) / fadeIn);
    else if (moves && time > fadeIn + display)
        fadeAlpha_ = Saturate((time - fadeIn - display) / fadeOut);
    else
        fadeAlpha_ = 0;
    fadeQuad_.SetAlpha(fadeAlpha_);
}

void LW_SlideShow_Light::Activate()
{
    // Without a back buffer size the layer keeps its earlier view.
    if (const D3DSURFACE_DESC screen = GetBackBufferDesc(); screen.Width != 0)
        current_->mainLayer->SetViewQuad(QuadGeometry(SizeOf(screen.Width, screen.Height)));
    current_->mainLayer->SetCameraRunning(true);
    current_->ResetObjects();
    current_->SetSoundsActive(true);
}

void LW_SlideShow_Light::Draw(bool nested)
{
    if (current_) {
        current_->Draw(nested);
        // Comes after the slide, so that the fade covers objects and borders alike.
        current_->mainLayer->DrawColorQuad(&fadeQuad_);
    } else if (!nested) {
        ClearTarget(0);
    }
}

void LW_SlideShow_Light::Invalidate()
{
    for (const auto& slide : slides)
        slide->Invalidate();
}

void LW_SlideShow_Light::Restore()
{
    // The other slides get their states and targets when Activate reaches them.
    if (current_)
        current_->mainLayer->PrepareDeviceStates();
}
