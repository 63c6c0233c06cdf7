/*
 * Drives the sync by hand with invented revisions and times in seconds, so neither real storage
 * nor a clock is involved. A true answer from ShouldCopy starts a copy, HoldsFrame then tells
 * whether frames wait for it, and CopyFinished ends it with its outcome. The cases depend on that
 * order of calls.
 */
#include "engine/backends/web/WebStoreSync.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(WebStoreSync, CopiesEachNewRevisionOnceAndHoldsTheNextFrameUntilItEnds) {
    WebStoreSync sync;
    EXPECT_FALSE(sync.ShouldCopy(0, 0.0)) << "an unused store has nothing to copy";
    ASSERT_TRUE(sync.ShouldCopy(1, 0.0)) << "the open wrote the file";
    EXPECT_TRUE(sync.HoldsFrame(0.01));
    EXPECT_FALSE(sync.ShouldCopy(3, 0.02)) << "a second copy would race the first";
    sync.CopyFinished(true);
    // The copy saves the revision it started with, 1, not the 3 offered while it ran.
    EXPECT_EQ(sync.SavedRevision(), 1u);
    EXPECT_FALSE(sync.HoldsFrame(0.03));
    EXPECT_TRUE(sync.ShouldCopy(3, 0.03)) << "writes made during the copy go out at the next frame end";
    sync.CopyFinished(true);
    EXPECT_FALSE(sync.ShouldCopy(3, 0.05)) << "a frame without writes copies nothing";
}

TEST(WebStoreSync, AFailedCopyWaitsForTheNextWriteAndAStuckOneStopsHoldingFrames) {
    WebStoreSync sync;
    ASSERT_TRUE(sync.ShouldCopy(2, 0.0));
    sync.CopyFinished(false);
    EXPECT_EQ(sync.Failures(), 1);
    EXPECT_EQ(sync.SavedRevision(), 0u);
    EXPECT_FALSE(sync.ShouldCopy(2, 0.1)) << "the same revision is not retried every frame";
    // Only a newer revision restarts copying after the failure. The hold limit below counts from
    // this start at 0.2.
    ASSERT_TRUE(sync.ShouldCopy(3, 0.2));
    EXPECT_TRUE(sync.HoldsFrame(0.2 + WebStoreSync::kHoldLimitSeconds - 0.1));
    EXPECT_FALSE(sync.HoldsFrame(0.2 + WebStoreSync::kHoldLimitSeconds))
        << "a stuck storage never freezes the game";
    EXPECT_FALSE(sync.ShouldCopy(4, 5.0)) << "but a second copy still waits for the first";
    sync.CopyFinished(true);
    EXPECT_EQ(sync.SavedRevision(), 3u);
    EXPECT_TRUE(sync.ShouldCopy(4, 5.1));
}

}  // namespace
}  // namespace Engine
