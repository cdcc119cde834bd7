#pragma once

#include "core/scene/AudioFile.h"
#include "core/scene/Slide.h"

struct SceneDocument;

/// The root of a scene: it shows one slide at a time, fading through black, and after the last the first
/// again.
class LW_SlideShow_Light : public LW_IOF_Item {
public:
    // Both read a whole document and publish its resource manager in TlsDocResManager, or throw DocumentError
    // and leave nothing behind. They are defined with SceneDocument.
    /// The document among this program's resources.
    static SceneDocument LoadFromResource();
    /// Keeps no pointer into the bytes.
    static SceneDocument LoadFromMemory(ByteSpan bytes);

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    /// Builds every slide's runtime objects; once, after loading.
    void Prepare(PicturePosition position);

    /// Draws nothing before the first update, or in a show without slides.
    virtual void Draw(bool nested);
    /// Before a device reset.
    virtual void Invalidate();
    /// After a device reset.
    virtual void Restore();
    /// The first update shows the first slide, already faded in.
    virtual void Update(float applicationTime);
    /// Starts the current slide.
    virtual void Activate();
    virtual void GetScreenQuad(QuadGeometry& quad) const { quad.SetToBackBuffer(); }

    /// For a first update at application time 0: the application time at which each slide's own time starts
    /// in the first round, at the earliest. The first slide starts faded in, so its time starts before 0.
    std::vector<float> FirstRoundStarts() const;
    /// Null before the first update.
    LW_SlideContainer* Current() const { return current_.Get(); }
    float SlideStart() const { return slideStart_; }
    /// 0 shows the slide, 1 is black.
    float FadeAlpha() const { return fadeAlpha_; }

    std::vector<LW_SafePtr<LW_SlideContainer>> slides;
    std::vector<LW_SafePtr<LW_AudioFile>> audioFiles;

private:
    void Start(float now);
    void FollowSchedule(float now);

    LW_SafePtr<LW_SlideContainer> current_;
    float slideStart_ = 0;
    size_t nextIndex_ = 1;
    float fadeAlpha_ = 0;
    ScreenQuad fadeQuad_;
};
