#pragma once

#include "core/paths/SplinePath.h"
#include "particles/LineStrip.h"
#include "particles/ParticleSystemCtrl.h"

/// A ribbon along a path that the author drew, and a head particle at its leading end. The base block draws
/// the head; the strip has a block of its own.
class QMI_LineCtrl : public QMI_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"QMI_LineCtrl";
    static constexpr int kVersion = 2;
    static constexpr int kStepsPerSpan = 100;

    QMI_LineCtrl() = default;
    QMI_LineCtrl(const QMI_LineCtrl&) = default;

    void Save(IOF_Archive& archive) const override { WriteRecord(archive); }
    void WriteRecord(IOF_Archive& archive) const;
    /// Versions 1 and 2; the base record follows.
    void ReadRecord(IOF_Archive& archive, int version);
    void ReadBaseRecord(IOF_Archive& archive) { ReadRecord(archive, archive.ReadHead()); }

    ObjectKind GetKind() const override { return ObjectKind::LineParticleSystem; }
    /// How often Render takes the background.
    int NeedsBackground() const override;
    void Attach(QMI_ParticleSystemMech& runtime) override;
    /// The strip from set 0, then the heads from set 1.
    void Render(LW_ABRender& renderer, int* waiting) override;

    /// The path into the strip's samples again, from the last point to the first when reversed.
    void Retessellate();
    /// The length of the tessellated path.
    float PathLength() const { return path.totalLength; }

    SplinePath path;
    MediaParamT<int> showHeads{0};
    LineRenderData strip;
    QMI_MediaFloat headSideOffset;
    QMI_MediaFloat headForwardOffset;
    bool reversed = false;
    std::vector<PathSample> stripSamples;
};

/// A line of a set width and alpha with envelopes along it, and one head.
class QMI_StaticLineCtrl : public QMI_LineCtrl {
public:
    static constexpr const wchar_t* kClassName = L"QMI_StaticLineCtrl";
    static constexpr int kVersion = 1;

    QMI_StaticLineCtrl() = default;
    /// Shares the head.
    QMI_StaticLineCtrl(const QMI_StaticLineCtrl&) = default;

    void Save(IOF_Archive& archive) const override { WriteRecord(archive); }
    void WriteRecord(IOF_Archive& archive) const;
    void ReadRecord(IOF_Archive& archive, int version);
    void ReadBaseRecord(IOF_Archive& archive) { ReadRecord(archive, archive.ReadHead()); }

    void Attach(QMI_ParticleSystemMech& runtime) override;
    ParticleList Emit(float) override { return EmitNone(); }
    /// Width in pixels and alpha from 0 to 255 at a distance from the leading end.
    virtual float WidthAt(float d) const = 0;
    virtual float AlphaAt(float d) const = 0;

    /// The strip between two distances from the path start into set 0, then the head at its leading end
    /// into set 1.
    void BuildStrip(float start, float end);
    LW_SafePtr<ParticleBody> GetHead() const;
    /// A new life for the head, of the given length, with new seeds.
    void ResetHead(float lifetime);
    /// The clocks of every update.
    void StepClock(float time);

    EnvelopedWidth widthSettings;
    ParticleEnvelope alphaEnvelope;
    ParticleList heads;

protected:
    /// The alpha byte of the strip's colour.
    float StripAlpha() const { return static_cast<float>(strip.block.colour.Alpha()); }
};

/// A line that grows from the path start to its end as the timeline fades in.
class QMI_GrovingLine final : public QMI_StaticLineCtrl {
public:
    static constexpr const wchar_t* kClassName = L"QMI_GrovingLine";
    static constexpr int kVersion = 1;

    void Save(IOF_Archive& archive) const override;
    void ReadRecord(IOF_Archive& archive, int version);

    void Update(float time) override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<QMI_GrovingLine>(*this);
    }
    float WidthAt(float d) const override;
    float AlphaAt(float d) const override;

    ParticleEnvelope startWidthEnvelope;
    ParticleEnvelope startAlphaEnvelope;
    float headDistance = 0;
    int lastState = 1;
};

/// A segment of a set length that slides along the path as the timeline's shown phase passes.
class QMI_SlidingLine final : public QMI_StaticLineCtrl {
public:
    static constexpr const wchar_t* kClassName = L"QMI_SlidingLine";
    static constexpr int kVersion = 1;

    void Save(IOF_Archive& archive) const override;
    void ReadRecord(IOF_Archive& archive, int version);

    void Update(float time) override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<QMI_SlidingLine>(*this);
    }
    float WidthAt(float d) const override;
    float AlphaAt(float d) const override;

    /// From the tail (0) to the leading end (1) of the segment.
    float AlongSegment(float d) const;

    MediaParamT<unsigned> segmentLength{0u};
    /// 1 turns the direction of travel round on every cycle.
    MediaParamT<int> slideMode{0};
    bool armed = false;
};
