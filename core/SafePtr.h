#pragma once

#include <memory>
#include <utility>

/// Reference-counted holder. The count is a plain int: the scene lives on one thread.
template <class T>
class LW_SafePtr {
public:
    LW_SafePtr() = default;
    template <class U>
    LW_SafePtr(std::unique_ptr<U> object) : holder_(new Holder{std::move(object)})
    {
    }
    LW_SafePtr(const LW_SafePtr& other) : holder_(other.holder_)
    {
        if (holder_)
            ++holder_->count;
    }
    LW_SafePtr(LW_SafePtr&& other) noexcept : holder_(std::exchange(other.holder_, nullptr)) {}
    ~LW_SafePtr() { Reset(); }

    /// By value: the new reference exists before the old object, which may own its source, goes.
    LW_SafePtr& operator=(LW_SafePtr other) noexcept
    {
        std::swap(holder_, other.holder_);
        return *this;
    }

    void Reset()
    {
        Holder* holder = std::exchange(holder_, nullptr);
        if (holder && --holder->count == 0)
            Destroy(holder);
    }

    T* Get() const { return holder_ ? holder_->object.get() : nullptr; }
    T* operator->() const { return holder_->object.get(); }
    T& operator*() const { return *holder_->object; }
    explicit operator bool() const { return Get() != nullptr; }
    /// Asks the processor for the holder ahead of a Get; reads nothing.
    void PrefetchHolder() const { __builtin_prefetch(holder_); }
    /// True when this is the only reference, so the object may be reused.
    bool Unique() const { return holder_ && holder_->count == 1; }

private:
    struct Holder {
        std::unique_ptr<T> object;
        int count = 1;
    };

    // Out of line: inlined, GCC cannot follow the count and warns of a use after free.
    [[gnu::noinline]] static void Destroy(Holder* holder) { delete holder; }

    Holder* holder_ = nullptr;
};

template <class T, class... Args>
LW_SafePtr<T> MakeSafePtr(Args&&... args)
{
    return std::make_unique<T>(std::forward<Args>(args)...);
}
