#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/RecordingVibratorBridge.h"

namespace {

using Kind = VibratorCall::Kind;

// Every kind of call, with vectors of differing lengths so that a record filling storage an
// earlier, longer one left behind would show stale entries.
struct Fixture {
    RecordingVibratorBridge bridge{RecordingVibratorBridge::kEffectsApiLevel};
    std::shared_ptr<VibratorService> service = bridge.GetVibratorService();
    std::shared_ptr<const VibrationEffect> oneShot = bridge.CreateOneShot(20, 30);
    std::shared_ptr<const VibrationEffect> waveform = bridge.CreateWaveform({60, 130, 60}, {10, 150, 60}, 1);

    // The i-th call of a repeating mix, made and as it should be recorded.
    VibratorCall Make(int i) {
        switch (i % 4) {
            case 0:
                service->Vibrate(*waveform);
                return {Kind::Waveform, {60, 130, 60}, {10, 150, 60}, 1};
            case 1:
                service->Vibrate(std::int64_t{i});
                return {Kind::Duration, {i}, {}, -1};
            case 2:
                service->Vibrate(*oneShot);
                return {Kind::OneShot, {20}, {30}, -1};
            default:
                service->Vibrate({60, 200, i}, -1);
                return {Kind::Pattern, {60, 200, i}, {}, -1};
        }
    }
};

TEST(RecordingVibratorBridgeTest, RecordsEveryCallAsMadeAlsoAfterAClear) {
    Fixture f;
    std::vector<VibratorCall> expected;
    for (int i = 0; i < 8; ++i) expected.push_back(f.Make(i));
    EXPECT_EQ(f.bridge.Calls(), expected);

    // Storage the cleared calls leave is filled again in another order of kinds.
    f.bridge.ClearCalls();
    EXPECT_TRUE(f.bridge.Calls().empty());
    expected.clear();
    for (int i = 1; i < 12; ++i) expected.push_back(f.Make(i));
    EXPECT_EQ(f.bridge.Calls(), expected);
}

TEST(RecordingVibratorBridgeTest, AFullLogDropsItsOlderHalfAndKeepsTheLatestInOrder) {
    constexpr int kMax = static_cast<int>(RecordingVibratorBridge::kMaxCalls);
    Fixture f;
    std::vector<VibratorCall> made;
    for (int i = 0; i < kMax; ++i) made.push_back(f.Make(i));
    EXPECT_EQ(f.bridge.Calls(), made);

    // Past the limit, and past it again once the reused half is used up.
    for (int i = kMax; i < 2 * kMax + 3; ++i) made.push_back(f.Make(i));
    const std::vector<VibratorCall>& calls = f.bridge.Calls();
    ASSERT_GE(calls.size(), RecordingVibratorBridge::kMaxCalls / 2);
    ASSERT_LE(calls.size(), RecordingVibratorBridge::kMaxCalls);
    EXPECT_EQ(calls,
              std::vector<VibratorCall>(made.end() - static_cast<std::ptrdiff_t>(calls.size()), made.end()));
}

}  // namespace
