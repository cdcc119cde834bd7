#pragma once

#include "core/params/MediaParam.h"

#include <memory>

/// Calls a member function with the parameter's value. Bind it with Attach.
template <class T, class Owner>
class LW_FunLightCtrl final : public MediaControlT<MediaParamTB<T>> {
public:
    LW_FunLightCtrl(void (Owner::*callback)(T), Owner* owner) : callback_(callback), owner_(owner) {}

    void OnChange(MediaControl*) override { (owner_->*callback_)(this->Param()->value); }

private:
    void (Owner::*callback_)(T);
    Owner* owner_;
};

/// Calls a member function whenever the parameter notifies, but not when it is bound.
template <class Owner>
class SmartCalbackCtrl final : public MediaControlT<MediaParam> {
public:
    SmartCalbackCtrl(void (Owner::*callback)(), Owner* owner, MediaParam& param)
        : callback_(callback), owner_(owner)
    {
        Observe(&param);
    }

    void OnChange(MediaControl*) override { (owner_->*callback_)(); }

private:
    void (Owner::*callback_)();
    Owner* owner_;
};

/// Ties member functions of one target to its parameters, and owns the controls that do so.
template <class Owner>
class ParamCallbackList {
public:
    explicit ParamCallbackList(Owner* target) : target_(target) {}
    explicit ParamCallbackList(std::unique_ptr<Owner> target)
        : target_(target.get()), owned_(std::move(target))
    {
    }
    ParamCallbackList(const ParamCallbackList&) = delete;
    ParamCallbackList& operator=(const ParamCallbackList&) = delete;

    void Bind(void (Owner::*callback)(), MediaParam& param)
    {
        controls_.push_back(std::make_unique<SmartCalbackCtrl<Owner>>(callback, target_, param));
    }

    /// Passes the value, and calls once at once.
    template <class T>
    void Bind(void (Owner::*callback)(T), MediaParamTB<T>& param)
    {
        auto control = std::make_unique<LW_FunLightCtrl<T, Owner>>(callback, target_);
        control->Attach(&param);
        controls_.push_back(std::move(control));
    }

    void Clear() { controls_.clear(); }

private:
    Owner* target_;
    std::unique_ptr<Owner> owned_;
    std::vector<std::unique_ptr<MediaControl>> controls_;
};
