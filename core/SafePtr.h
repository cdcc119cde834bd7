#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

/// The count of a LW_SafePtr's object and how to free it, whatever the type the references see.
struct SafePtrCount {
    int count = 1;
    void (*destroy)(SafePtrCount*) = nullptr;
};

/// Reference-counted holder. The count is a plain int: the scene lives on one thread. Each reference keeps
/// the object's address beside the count's, so that reaching the object reads no count.
template <class T>
class LW_SafePtr {
public:
    LW_SafePtr() = default;
    template <class U>
    LW_SafePtr(std::unique_ptr<U> object)
    {
        auto* holder = new OwnedHolder<U>;
        holder->destroy = [](SafePtrCount* count) { delete static_cast<OwnedHolder<U>*>(count); };
        object_ = object.get();
        holder->object = std::move(object);
        holder_ = holder;
    }
    LW_SafePtr(const LW_SafePtr& other) : holder_(other.holder_), object_(other.object_)
    {
        if (holder_)
            ++holder_->count;
    }
    LW_SafePtr(LW_SafePtr&& other) noexcept
        : holder_(std::exchange(other.holder_, nullptr)), object_(std::exchange(other.object_, nullptr))
    {
    }
    /// A reference as a base class sees it.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    LW_SafePtr(LW_SafePtr<U>&& other) noexcept
        : holder_(std::exchange(other.holder_, nullptr)), object_(std::exchange(other.object_, nullptr))
    {
    }
    ~LW_SafePtr() { Reset(); }

    /// By value: the new reference exists before the old object, which may own its source, goes.
    LW_SafePtr& operator=(LW_SafePtr other) noexcept
    {
        std::swap(holder_, other.holder_);
        std::swap(object_, other.object_);
        return *this;
    }

    void Reset()
    {
        SafePtrCount* holder = std::exchange(holder_, nullptr);
        object_ = nullptr;
        if (holder && --holder->count == 0)
            Destroy(holder);
    }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    /// Asks the processor for the start of the object ahead of a use; reads nothing. Always inlined, as GCC
    /// drops calls to a function that only prefetches.
    [[gnu::always_inline]] void Prefetch() const { __builtin_prefetch(object_); }
    /// True when this is the only reference, so the object may be reused.
    bool Unique() const { return holder_ && holder_->count == 1; }

    /// The object and its count in one allocation, side by side.
    template <class... Args>
    static LW_SafePtr MakeInline(Args&&... args)
    {
        auto* holder = new InlineHolder<T>(std::forward<Args>(args)...);
        holder->destroy = [](SafePtrCount* count) { delete static_cast<InlineHolder<T>*>(count); };
        LW_SafePtr made;
        made.holder_ = holder;
        made.object_ = &holder->object;
        return made;
    }

private:
    template <class>
    friend class LW_SafePtr;

    template <class U>
    struct OwnedHolder : SafePtrCount {
        std::unique_ptr<U> object;
    };
    template <class U>
    struct InlineHolder : SafePtrCount {
        template <class... Args>
        explicit InlineHolder(Args&&... args) : object(std::forward<Args>(args)...)
        {
        }
        U object;
    };

    // Out of line: inlined, GCC cannot follow the count and warns of a use after free.
    [[gnu::noinline]] static void Destroy(SafePtrCount* holder) { holder->destroy(holder); }

    SafePtrCount* holder_ = nullptr;
    T* object_ = nullptr;
};

template <class T, class... Args>
LW_SafePtr<T> MakeSafePtr(Args&&... args)
{
    return LW_SafePtr<T>::MakeInline(std::forward<Args>(args)...);
}
