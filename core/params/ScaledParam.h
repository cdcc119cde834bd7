#pragma once

#include "core/document/Archive.h"
#include "core/math/Scalar.h"
#include "core/params/MediaParamT.h"

/// A stored unsigned value with the derived `result` = value x scale + offset, recomputed on every
/// notification and by every copy.
template <class T>
class UINTSclaleTo : public MediaParamT<unsigned>, private MediaControlT<MediaParamT<unsigned>> {
public:
    explicit UINTSclaleTo(unsigned initial = 0, float scale = 1.0f, float offset = 0.0f)
        : MediaParamT(initial), scale_(scale), offset_(offset)
    {
        Attach(this);
    }
    UINTSclaleTo(const UINTSclaleTo& other) : UINTSclaleTo(other.value, other.scale_, other.offset_) {}

    UINTSclaleTo& operator=(const UINTSclaleTo& other)
    {
        value = other.value;
        scale_ = other.scale_;
        offset_ = other.offset_;
        NotifyControls(nullptr);
        return *this;
    }

    /// Takes the other's value, scale and offset, and notifies only when the value differs.
    void AssignFrom(const UINTSclaleTo& other)
    {
        scale_ = other.scale_;
        offset_ = other.offset_;
        OnChange(nullptr);
        SetValue(other.value);
    }

    void SetScale(float scale, float offset = 0.0f)
    {
        scale_ = scale;
        offset_ = offset;
        OnChange(nullptr);
    }

    /// Reads the stored value and notifies when it differs.
    void Read(IOF_Archive& archive)
    {
        unsigned stored;
        archive->ReadUInt(stored);
        SetValue(stored);
    }
    void Write(IOF_Archive& archive) const { archive->WriteUInt(value); }

    T result{};

private:
    void OnChange(MediaControl*) override
    {
        const float scaled = static_cast<float>(value) * scale_ + offset_;
        if constexpr (std::is_integral_v<T>)
            result = static_cast<T>(Truncate(scaled));
        else
            result = scaled;
    }

    float scale_;
    float offset_;
};

/// Hundredths of a second as seconds.
class TimeParam : public UINTSclaleTo<float> {
public:
    explicit TimeParam(unsigned hundredths = 0) : UINTSclaleTo(hundredths, 0.01f) {}
};

/// A speed factor with the clock that runs at that speed.
class MediaSpeedParam : public UINTSclaleTo<float> {
public:
    static constexpr float kLongestStep = 0.2f;

    explicit MediaSpeedParam(unsigned initial = 1, float scale = 1.0f) : UINTSclaleTo(initial, scale) {}

    /// The time step: a stall counts for kLongestStep at most, and time running backwards for nothing.
    void Step(float now)
    {
        dt = result * std::clamp(now - last, 0.0f, kLongestStep);
        last = now;
        total += dt;
    }

    float dt = 0;
    float total = 0;
    float last = 0;
};

/// A percentage as a factor from 1 down to 0.
class QMI_JitterMediaPrm : public UINTSclaleTo<float> {
public:
    explicit QMI_JitterMediaPrm(unsigned percent = 0) : UINTSclaleTo(percent, -0.01f, 1.0f) {}
};

class QMI_JitterParam : public UINTSclaleTo<float> {
public:
    using UINTSclaleTo::UINTSclaleTo;

    void Read(IOF_Archive& archive);
    void Write(IOF_Archive& archive) const;

    QMI_JitterMediaPrm jitter;
};

/// An emission rate.
class PerSecondCounter : public UINTSclaleTo<float> {
public:
    using UINTSclaleTo::UINTSclaleTo;

    /// The whole number of emissions due since the last one. Time running backwards restarts the count.
    int TakeDue(float now);

    float last = 0;
};

template <class Stored>
class MediaFloat;

template <>
class MediaFloat<unsigned> : public UINTSclaleTo<float> {
public:
    using UINTSclaleTo::UINTSclaleTo;
};
