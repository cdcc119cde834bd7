#pragma once

#include "core/scene/RuntimeObject.h"

/// Base of the sound objects of a slide, which play while their timeline shows them. Failures are silent.
class LW_Sound_Ctrl : public LW_ABObj_Constructor {
public:
    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    /// Shown for as long as the sound lasts, without fades.
    bool ConfigureTimeline(QMI_RandomTimeLine& timeline) override;
    ObjectPreview GetPreview(bool play) override;
    std::unique_ptr<LW_ABObj> CreateRenderObject() const override;

    /// Gets the sound ready to play, and learns its duration.
    virtual void Prepare() = 0;
    virtual void Stop() = 0;
    /// Starts or stops the sound as the timeline says.
    virtual void PerFrame(float localTime) = 0;
    virtual std::unique_ptr<LW_Sound_Ctrl> Clone() const = 0;

    MediaParamT<unsigned> volume{100};
    /// 0 left, 50 centre, 100 right.
    MediaParamT<unsigned> balance{50};
    /// Hundredths of a second; not stored.
    unsigned duration = 0;

protected:
    /// Also makes it the timing's default for new random timelines.
    void SetDuration(unsigned hundredths);
};

class LW_Sound final : public LW_ABObj {
public:
    explicit LW_Sound(std::unique_ptr<LW_Sound_Ctrl> clone) : LW_ABObj(std::move(clone)) {}

    void Draw(LW_ABRender&) override {}
    void SetActive(bool value) override;
    void Update(float localTime) override;
    ObjectKind GetKind() const override { return ObjectKind::Sound; }

    LW_Sound_Ctrl& Sound() const { return static_cast<LW_Sound_Ctrl&>(Document()); }
};
