#pragma once
// A move-only `void()` callable for the clock's delayed calls and tween callbacks. A callable of
// up to `capacity` bytes that moves without throwing (a few pointers and numbers, a weak link and
// a wrapped std::function or a value: what the game's waits capture) is kept in place, so scheduling it allocates
// nothing; a larger one is kept on the heap. It is empty when made by default, from nullptr or
// from an empty std::function or function pointer; calling an empty one does nothing.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace kolvex::platform {

class Small_function {
public:
    static constexpr std::size_t capacity = 64;

    Small_function() noexcept = default;
    Small_function(std::nullptr_t) noexcept {}  // NOLINT: an empty callback reads as nullptr

    template <class F, class D = std::decay_t<F>,
              std::enable_if_t<!std::is_same_v<D, Small_function> && std::is_invocable_v<D&>, int> = 0>
    Small_function(F&& fn) {  // NOLINT: made from any callable, as std::function is
        if constexpr (std::is_same_v<D, std::function<void()>> || std::is_pointer_v<D>) {
            if (!fn) return;
        }
        if constexpr (stored_in_place<D>) {
            ::new (static_cast<void*>(buffer_)) D(std::forward<F>(fn));
            ops_ = &in_place_ops<D>;
        } else {
            ::new (static_cast<void*>(buffer_)) D*(new D(std::forward<F>(fn)));
            ops_ = &on_heap_ops<D>;
        }
    }

    Small_function(Small_function&& other) noexcept { take(other); }
    Small_function& operator=(Small_function&& other) noexcept {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }
    Small_function(const Small_function&) = delete;
    Small_function& operator=(const Small_function&) = delete;
    ~Small_function() { reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    void operator()() {
        if (ops_) ops_->call(buffer_);
    }
    // Destroys the callable (and what it captured) now.
    void reset() noexcept {
        if (ops_) {
            ops_->destroy(buffer_);
            ops_ = nullptr;
        }
    }

private:
    struct Ops {
        void (*call)(void* at);
        void (*move)(void* from, void* to) noexcept;  // move-constructs at `to`, destroys `from`
        void (*destroy)(void* at) noexcept;
    };
    template <class D>
    static constexpr bool stored_in_place = sizeof(D) <= capacity && alignof(D) <= alignof(std::max_align_t) &&
                                            std::is_nothrow_move_constructible_v<D>;
    template <class D>
    static constexpr Ops in_place_ops{
        [](void* at) { (*std::launder(static_cast<D*>(at)))(); },
        [](void* from, void* to) noexcept {
            D* f = std::launder(static_cast<D*>(from));
            ::new (to) D(std::move(*f));
            f->~D();
        },
        [](void* at) noexcept { std::launder(static_cast<D*>(at))->~D(); },
    };
    template <class D>
    static constexpr Ops on_heap_ops{
        [](void* at) { (**std::launder(static_cast<D**>(at)))(); },
        [](void* from, void* to) noexcept { ::new (to) D*(*std::launder(static_cast<D**>(from))); },
        [](void* at) noexcept { delete *std::launder(static_cast<D**>(at)); },
    };
    void take(Small_function& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(other.buffer_, buffer_);
        ops_ = other.ops_;
        other.ops_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char buffer_[capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace kolvex::platform
