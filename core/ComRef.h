#pragma once

#include <utility>

/// Owns one reference to a COM interface.
template <class T>
class ComRef {
public:
    ComRef() = default;
    /// Shares the object: a reference is added.
    ComRef(T* object) : object_(object)
    {
        if (object_)
            object_->AddRef();
    }
    ComRef(const ComRef& other) : ComRef(other.object_) {}
    ComRef(ComRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~ComRef() { Reset(); }

    ComRef& operator=(ComRef other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }

    void Reset()
    {
        if (T* object = std::exchange(object_, nullptr))
            object->Release();
    }

    /// For calls that hand out a reference; whatever was held is released first.
    T** Put()
    {
        Reset();
        return &object_;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};
