#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace Engine {

// Recycles the storage of tweens. A bubble starts a tween every time it pops or settles, so in a
// steady game the same few sizes of block are freed and taken again all the time: they go back to
// a free list per size instead of the heap, and starting a tween then allocates nothing. Blocks
// are kept for the life of the program (as many as were ever alive at once).
class TweenPool {
public:
    // Blocks up to this size are pooled; bigger ones come from the heap.
    static constexpr std::size_t kMaxPooledSize = 512;
    static constexpr std::size_t kGranule = 16;

    static void* Allocate(std::size_t size);
    static void Deallocate(void* block, std::size_t size) noexcept;

    // Blocks now waiting for reuse, over every size.
    static std::size_t FreeBlockCount();
};

// Storage from the pool for std::allocate_shared (the tween and its shared count in one block) and
// for the small arrays tweens keep.
template <class T>
struct TweenPoolAllocator {
    using value_type = T;

    TweenPoolAllocator() = default;
    template <class U>
    TweenPoolAllocator(const TweenPoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (!Pooled(n)) return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
        return static_cast<T*>(TweenPool::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (!Pooled(n)) {
            ::operator delete(p, std::align_val_t(alignof(T)));
            return;
        }
        TweenPool::Deallocate(p, n * sizeof(T));
    }

    // Small arrays too (a sequence's items), while they fit a pooled block.
    static bool Pooled(std::size_t n) {
        return n >= 1 && n <= TweenPool::kMaxPooledSize / sizeof(T) &&
               alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    }

    template <class U>
    bool operator==(const TweenPoolAllocator<U>&) const noexcept {
        return true;
    }
};

template <class T, class... Args>
std::shared_ptr<T> MakePooledTween(Args&&... args) {
    return std::allocate_shared<T>(TweenPoolAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace Engine
