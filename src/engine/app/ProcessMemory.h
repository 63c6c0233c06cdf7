#pragma once

#include <cstddef>

namespace Engine {

// What this process holds in memory at one moment, for soak runs and benchmarks.
//  - heapBytes: the bytes the allocator has handed out and not had back. Under the address
//    sanitizer its own count, which the quarantine of freed blocks does not inflate; with glibc's
//    allocator its in-use total over every arena. A steady game holds it flat.
//  - residentBytes: the resident set as the kernel counts it: heap, code, shadow memory and
//    whatever the allocator keeps cached, so it climbs in steps and rarely falls.
// Either is 0 where the platform cannot tell (the browser).
struct ProcessMemory {
    std::size_t heapBytes = 0;
    std::size_t residentBytes = 0;

    static ProcessMemory Sample();
};

}  // namespace Engine
