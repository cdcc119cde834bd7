#pragma once

#include "core/params/MediaParam.h"

/// The player installs no undo recorder, so nothing calls these operations during playback.
class UndoCtrl : public MediaControl {
public:
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual void PushHistory() = 0;
};

/// The states that an undo control can return to. Undo and Redo exchange the given state for a stored one.
template <class T>
class UndoHistory {
public:
    static constexpr size_t kLimit = 20;

    void Push(const T& state)
    {
        states_.erase(states_.begin() + undoable_, states_.end());
        states_.push_back(state);
        if (states_.size() > kLimit)
            states_.erase(states_.begin());
        undoable_ = states_.size();
    }

    void Undo(T& state)
    {
        if (undoable_ > 0)
            std::swap(state, states_[--undoable_]);
    }

    void Redo(T& state)
    {
        if (undoable_ < states_.size())
            std::swap(state, states_[undoable_++]);
    }

private:
    std::vector<T> states_; // oldest first
    size_t undoable_ = 0;
};

/// Keeps the history of the parameter that it is a member of.
template <class T>
class UndoCtrlT final : public UndoCtrl {
public:
    explicit UndoCtrlT(MediaParamTB<T>& param) : last_(param.value), param_(param)
    {
        param_.AddControl(this);
    }
    ~UndoCtrlT() override { param_.RemoveControl(this); }

    void OnChange(MediaControl*) override { last_ = param_.value; }

    void Undo() override
    {
        history_.Undo(last_);
        param_.SetValue(last_, this);
    }

    void Redo() override
    {
        history_.Redo(last_);
        param_.SetValue(last_, this);
    }

    void PushHistory() override { history_.Push(last_); }

private:
    T last_;
    MediaParamTB<T>& param_;
    UndoHistory<T> history_;
};
