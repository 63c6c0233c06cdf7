#include "engine/app/ProcessMemory.h"

#include <cstddef>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define POPFOLD_ASAN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POPFOLD_ASAN_HEAP 1
#endif
#endif

#if defined(POPFOLD_ASAN_HEAP)
// The sanitizer runtime's own count (declared here: GCC ships the runtime but not its headers).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__linux__)
#include <unistd.h>
#endif

namespace Engine {

namespace {

std::size_t HeapBytes() {
#if defined(POPFOLD_ASAN_HEAP)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;  // small blocks in the arenas, large ones mapped on their own
#else
    return 0;
#endif
}

std::size_t ResidentBytes() {
#if defined(__linux__)
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    unsigned long size = 0, resident = 0;
    const bool read = std::fscanf(statm, "%lu %lu", &size, &resident) == 2;
    std::fclose(statm);
    const long page = sysconf(_SC_PAGESIZE);
    return read && page > 0 ? resident * static_cast<std::size_t>(page) : 0;
#else
    return 0;
#endif
}

}  // namespace

ProcessMemory ProcessMemory::Sample() {
    return {HeapBytes(), ResidentBytes()};
}

}  // namespace Engine
