#pragma once
// Recycling_allocator: an allocator for std::allocate_shared of display objects made and dropped by
// the hundred (a board's pictures, built and torn down every battle). A freed single block goes on
// a per-thread spare list of its type (at most `spares_kept`), and the next allocation of that type
// on that thread takes it back, instead of a trip through the general allocator. A block freed on
// another thread joins that thread's list. Sanitizer builds allocate every block anew, so a use
// after free still faults there.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace kolvex::platform {

template <class T>
class Recycling_allocator {
public:
    using value_type = T;
    static constexpr std::size_t spares_kept = 4096;

    Recycling_allocator() noexcept = default;
    template <class U>
    Recycling_allocator(const Recycling_allocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n == 1 && recycles && spares_.head) {
            Spare* s = spares_.head;
            spares_.head = s->next;
            --spares_.count;
            return reinterpret_cast<T*>(s);
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n == 1 && recycles && spares_.count < spares_kept) {
            Spare* s = ::new (static_cast<void*>(p)) Spare{spares_.head};
            spares_.head = s;
            ++spares_.count;
            return;
        }
        ::operator delete(p);
    }

    template <class U>
    bool operator==(const Recycling_allocator<U>&) const noexcept { return true; }

private:
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool recycles = false;
#else
    static constexpr bool recycles = true;
#endif
    struct Spare {
        Spare* next;
    };
    // A spare block holds a link where its object stood.
    static_assert(sizeof(T) >= sizeof(Spare) && alignof(T) >= alignof(Spare), "a block must hold a spare link");
    // Plain data: no clean-up at thread exit (the spares are left to the process's end).
    struct Spares {
        Spare* head = nullptr;
        std::size_t count = 0;
    };
    static inline thread_local constinit Spares spares_{};
};

// std::make_shared through the recycling allocator.
template <class T, class... Args>
std::shared_ptr<T> make_recycled(Args&&... args) {
    return std::allocate_shared<T>(Recycling_allocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace kolvex::platform
