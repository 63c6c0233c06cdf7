#include "engine/tweens/TweenPool.h"

#include <array>
#include <mutex>

namespace Engine {

namespace {

struct FreeBlock {
    FreeBlock* next;
};

constexpr std::size_t kClasses = TweenPool::kMaxPooledSize / TweenPool::kGranule;

// Plain globals, never destroyed: a tween released during static destruction still finds them.
std::array<FreeBlock*, kClasses> g_free{};
std::size_t g_freeCount = 0;
std::mutex g_mutex;  // tweens are made on the main thread, but nothing here depends on it

std::size_t ClassOf(std::size_t size) {
    return (size + TweenPool::kGranule - 1) / TweenPool::kGranule - 1;
}

}  // namespace

void* TweenPool::Allocate(std::size_t size) {
    if (size == 0 || size > kMaxPooledSize) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    {
        std::lock_guard lock(g_mutex);
        if (FreeBlock* block = g_free[c]) {
            g_free[c] = block->next;
            --g_freeCount;
            return block;
        }
    }
    // Every block of a class has the class's full size, so any one of them fits any request of it.
    return ::operator new((c + 1) * kGranule);
}

void TweenPool::Deallocate(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0 || size > kMaxPooledSize) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = ClassOf(size);
    std::lock_guard lock(g_mutex);
    g_free[c] = ::new (block) FreeBlock{g_free[c]};
    ++g_freeCount;
}

std::size_t TweenPool::FreeBlockCount() {
    std::lock_guard lock(g_mutex);
    return g_freeCount;
}

}  // namespace Engine
