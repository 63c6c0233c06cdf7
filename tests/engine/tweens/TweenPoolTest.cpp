#include "engine/tweens/TweenPool.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Runtime.h"
#include "engine/tweens/Tweens.h"

namespace Engine {
namespace {

TEST(TweenPoolTest, FreedBlocksAreTakenAgainBySizeClass) {
    struct Case {
        std::size_t size;
        bool pooled;
    };
    const Case cases[] = {{1, true},
                          {16, true},
                          {17, true},
                          {200, true},
                          {TweenPool::kMaxPooledSize, true},
                          {TweenPool::kMaxPooledSize + 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        void* block = TweenPool::Allocate(c.size);
        std::memset(block, 0xab, c.size);  // the whole size is usable
        const std::size_t before = TweenPool::FreeBlockCount();
        TweenPool::Deallocate(block, c.size);
        EXPECT_EQ(TweenPool::FreeBlockCount(), before + (c.pooled ? 1 : 0));
        void* again = TweenPool::Allocate(c.size);
        if (c.pooled) {
            EXPECT_EQ(again, block);
        }
        EXPECT_EQ(TweenPool::FreeBlockCount(), before);
        TweenPool::Deallocate(again, c.size);
    }
    // A block freed for one size serves any size of its class, and no other class.
    void* small = TweenPool::Allocate(20);
    TweenPool::Deallocate(small, 20);
    void* other = TweenPool::Allocate(40);
    EXPECT_NE(other, small);
    EXPECT_EQ(TweenPool::Allocate(32), small);
    TweenPool::Deallocate(small, 32);
    TweenPool::Deallocate(other, 40);
}

// The steady state of a bubble: a tween ends, its last handle goes, and the next one of the same
// kind takes its storage back.
TEST(TweenPoolTest, AFinishedTweenLeavesItsStorageForTheNext) {
    Runtime rt;
    Transform& t = rt.CreateGameObject("bubble").GetTransform();
    TweenRef tween = Tweens::LocalScale(t, glm::vec3(2.0f), 0.1f);
    for (int i = 0; i < 3; ++i) rt.Step(0.1f);
    ASSERT_FALSE(tween.IsActive());
    const Tween* first = tween.Get();
    const std::size_t before = TweenPool::FreeBlockCount();
    tween.Reset();
    EXPECT_EQ(TweenPool::FreeBlockCount(), before + 1);
    tween = Tweens::LocalScale(t, glm::vec3(1.0f), 0.1f);
    EXPECT_EQ(tween.Get(), first);
    EXPECT_EQ(TweenPool::FreeBlockCount(), before);
    for (int i = 0; i < 3; ++i) rt.Step(0.1f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
}

}  // namespace
}  // namespace Engine
