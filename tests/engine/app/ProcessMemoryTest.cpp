/*
 * Checks that a sample taken while an 8 MiB block is held shows at least that much more heap than
 * the samples before and after.
 */
#include "engine/app/ProcessMemory.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ProcessMemoryTest, TheHeapCountFollowsABlockHeldAndGivenBack) {
    constexpr std::size_t kBlock = 8u << 20;  // past the allocator's threshold for mapping blocks alone
    const Engine::ProcessMemory before = Engine::ProcessMemory::Sample();
    auto block = std::make_unique<char[]>(kBlock);
    block[kBlock - 1] = 1;
    const Engine::ProcessMemory held = Engine::ProcessMemory::Sample();
    block.reset();
    const Engine::ProcessMemory after = Engine::ProcessMemory::Sample();

    EXPECT_GT(before.residentBytes, 0u);
    EXPECT_GE(held.heapBytes, before.heapBytes + kBlock);
    // Adding the block here avoids a subtraction that could wrap in unsigned arithmetic.
    EXPECT_LE(after.heapBytes + kBlock, held.heapBytes);
}

}  // namespace
