#pragma once

#include "core/Platform.h"
#include "core/params/Undo.h"

/// A parameter with an undo control of its own.
template <class T>
class MediaParamT : public MediaParamTB<T> {
public:
    MediaParamT() : MediaParamT(Zero()) {}
    explicit MediaParamT(T initial) : MediaParamTB<T>(std::move(initial)) {}
    MediaParamT(const MediaParamT& other) : MediaParamTB<T>(other) {}

    MediaParamT& operator=(const MediaParamT& other)
    {
        Assign(other.value);
        return *this;
    }

    /// Sets the value and keeps the undo control in step without telling any other control.
    void Assign(const T& newValue)
    {
        this->value = newValue;
        undo.OnChange(nullptr);
    }

    UndoCtrlT<T> undo{*this};

private:
    static T Zero()
    {
        // D3DX's default constructors leave the components unset.
        if constexpr (std::is_same_v<T, D3DXVECTOR3>)
            return {0, 0, 0};
        else
            return T{};
    }
};

class QMI_MediaFloat : public MediaParamT<float> {
public:
    using MediaParamT::MediaParamT;

    /// Direction 0 steps up by one, 1 down.
    void StepValue(int direction, MediaControl* sender) override;
};
