#pragma once

#include "core/ComRef.h"
#include "core/Platform.h"

#include <initializer_list>

/// A parameter or technique of an effect, found by name once for each effect that it is used with, so that a
/// frame does not search the effect's names.
class EffectHandle {
public:
    /// The name must outlive the handle: pass a literal.
    explicit EffectHandle(const char* name) : name_(name) {}
    EffectHandle(const EffectHandle& other) : name_(other.name_) {}
    EffectHandle& operator=(const EffectHandle& other)
    {
        name_ = other.name_;
        of_.Reset();
        handle_ = nullptr;
        return *this;
    }

    /// Null when the effect has no such parameter.
    D3DXHANDLE Parameter(ID3DXEffect* effect) { return Find(effect, false); }
    D3DXHANDLE Technique(ID3DXEffect* effect) { return Find(effect, true); }

    /// Sets the parameter's floats, where the effect has it.
    void SetFloats(ID3DXEffect* effect, std::initializer_list<float> values)
    {
        if (const D3DXHANDLE handle = Parameter(effect))
            effect->SetFloatArray(handle, values.begin(), static_cast<UINT>(values.size()));
    }

    const char* Name() const { return name_; }

private:
    D3DXHANDLE Find(ID3DXEffect* effect, bool technique)
    {
        if (effect != of_.Get()) {
            // The reference keeps another effect from taking this address while the handle is cached.
            of_ = effect;
            handle_ = !effect     ? nullptr
                      : technique ? effect->GetTechniqueByName(name_)
                                  : effect->GetParameterByName(nullptr, name_);
        }
        return handle_;
    }

    const char* name_;
    ComRef<ID3DXEffect> of_;
    D3DXHANDLE handle_ = nullptr;
};
