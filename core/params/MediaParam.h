#pragma once

#include <utility>
#include <vector>

/// An observer of a parameter. Controls are bound to one place and cannot be copied.
class MediaControl {
public:
    MediaControl() = default;
    MediaControl(const MediaControl&) = delete;
    MediaControl& operator=(const MediaControl&) = delete;
    virtual ~MediaControl() = default;

    /// The observed parameter is being destroyed.
    virtual void OnDetach() {}
    virtual bool SkipsUndo() const { return false; }
    virtual void OnChange(MediaControl* sender) = 0;
};

/// An observable value without the value. Copying and assigning never carry controls along.
class MediaParam {
public:
    MediaParam() = default;
    MediaParam(const MediaParam&) {}
    MediaParam& operator=(const MediaParam&) { return *this; }
    virtual ~MediaParam();

    virtual void RemoveControl(MediaControl* control);
    /// Tells every control but the sender, in the order they were attached.
    virtual void NotifyControls(MediaControl* sender);
    virtual void StepValue(int /*direction*/, MediaControl* /*sender*/) {}

    void AddControl(MediaControl* control) { controls_.push_back(control); }

private:
    std::vector<MediaControl*> controls_;
};

template <class T>
class MediaParamTB : public MediaParam {
public:
    MediaParamTB() = default;
    explicit MediaParamTB(T initial) : value(std::move(initial)) {}

    /// Assigns and notifies when the value differs. A NaN always differs.
    void SetValue(const T& newValue, MediaControl* sender = nullptr)
    {
        if (value != newValue) {
            value = newValue;
            NotifyControls(sender);
        }
    }

    /// Writing it directly, as most readers do, tells no control.
    T value{};
};

/// A control bound to one parameter; either may be destroyed first.
template <class P>
class MediaControlT : public MediaControl {
public:
    ~MediaControlT() override { Observe(nullptr); }

    void OnDetach() override { param_ = nullptr; }
    void OnChange(MediaControl*) override {}

    /// Moves to another parameter, or to none, without reacting to its value.
    void Observe(P* param)
    {
        if (param_)
            param_->RemoveControl(this);
        param_ = param;
        if (param_)
            param_->AddControl(this);
    }

    /// Moves to another parameter and reacts to its value at once.
    void Attach(P* param)
    {
        Observe(param);
        OnChange(nullptr);
    }

    P* Param() const { return param_; }

private:
    P* param_ = nullptr;
};
