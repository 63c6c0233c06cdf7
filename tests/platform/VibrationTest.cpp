/*
 * Haptic requests go through VibroManager, AndroidVibration or a Vibrator component and end in a
 * recording bridge that stands in for the Android vibrator service. The tests compare the recorded
 * calls with expected ones, so they pin down kind, timings, amplitudes and repeat value. The
 * installed bridge and the haptics switch are shared state outside the fixture, so a test installs
 * its device first, then sets the switch, then plays. Results depend on the device's API level,
 * with 26 as the dividing line, and for some calls on amplitude control.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "platform/AndroidVibration.h"
#include "platform/RecordingVibratorBridge.h"
#include "platform/Vibrator.h"
#include "platform/VibroManager.h"

namespace {

using Kind = VibratorCall::Kind;

// This and the next three helpers build expected calls. The trailing -1 is Android's repeat value
// for playing once, and the amplitude list stays empty for kinds that carry no strength.
VibratorCall Duration(std::int64_t ms) {
    return {Kind::Duration, {ms}, {}, -1};
}
VibratorCall Pattern(std::vector<std::int64_t> pattern) {
    return {Kind::Pattern, std::move(pattern), {}, -1};
}
VibratorCall OneShot(std::int64_t ms, int amplitude) {
    return {Kind::OneShot, {ms}, {amplitude}, -1};
}
VibratorCall Waveform(std::vector<std::int64_t> timings, std::vector<int> amplitudes) {
    return {Kind::Waveform, std::move(timings), std::move(amplitudes), -1};
}

// Turns calls into text for failure messages: a single OneShot(20, 30) becomes "one shot [20 ] @
// [30 ] repeat -1; ".
std::string Describe(const std::vector<VibratorCall>& calls) {
    // Indexed by the numeric value of Kind, so the order must follow the enumerators, and a new
    // kind needs an entry here or the lookup runs past the end.
    const char* kinds[] = {"vibrate", "pattern", "one shot", "waveform"};
    std::string out;
    for (const VibratorCall& c : calls) {
        out += std::string(kinds[static_cast<int>(c.kind)]) + " [";
        for (auto t : c.timings) out += std::to_string(t) + " ";
        out += "] @ [";
        for (int a : c.amplitudes) out += std::to_string(a) + " ";
        out += "] repeat " + std::to_string(c.repeat) + "; ";
    }
    return out.empty() ? "nothing" : out;
}

class VibrationTest : public ::testing::Test {
protected:
    // The destructor body runs before the members are destroyed, so the bridge is reset while the
    // runtime still exists.
    ~VibrationTest() override { VibratorBridge::Reset(); }

    // The haptics gate belongs to the runtime.
    Engine::Runtime rt;

    // Installs a fresh recording device and then switches haptics on, in that order, so that the
    // switch is applied with the new device in place. Ownership passes to VibratorBridge and the
    // caller keeps just a reference. Turning the switch on does not guarantee an open gate, since
    // a device without a vibrator keeps it shut.
    RecordingVibratorBridge& Device(int sdkVersion, RecordingVibratorBridge::Options options = {}) {
        RecordingVibratorBridge& bridge =
            VibratorBridge::Install(std::make_unique<RecordingVibratorBridge>(sdkVersion, options));
        VibroManager::ChangeState(true);
        return bridge;
    }
};

// One row per feedback: how to play it, and the calls expected below API 26 and from API 26 on. An
// empty list means the feedback is silent there, as the soft and rigid impacts are on API 25.
struct Feedback {
    const char* name;
    std::function<void()> play;
    std::vector<VibratorCall> api25, api26;
};

const std::vector<Feedback>& FeedbackTable() {
    // Built once and shared by the tests. Its nine rows are the basis of the counts 9 and 27
    // checked further down, so adding a row means changing those too.
    static const std::vector<Feedback> table = {
        {"selection", [] { VibroManager::Selection(); }, {Duration(1)}, {OneShot(1, 1)}},
        {"impact light",
         [] { VibroManager::Impact(ImpactFeedback::Light); },
         {Duration(20)},
         {OneShot(20, 30)}},
        {"impact medium",
         [] { VibroManager::Impact(ImpactFeedback::Medium); },
         {Duration(70)},
         {OneShot(50, 45)}},
        {"impact heavy",
         [] { VibroManager::Impact(ImpactFeedback::Heavy); },
         {Duration(120)},
         {OneShot(80, 60)}},
        {"impact soft", [] { VibroManager::Impact(ImpactFeedback::Soft); }, {}, {OneShot(20, 20)}},
        {"impact rigid", [] { VibroManager::Impact(ImpactFeedback::Rigid); }, {}, {OneShot(100, 60)}},
        {"notification success",
         [] { VibroManager::Notification(NotificationFeedback::Success); },
         {Pattern({60, 200})},
         {Waveform({60, 255}, {10, 40})}},
        {"notification warning",
         [] { VibroManager::Notification(NotificationFeedback::Warning); },
         {Duration(130)},
         {OneShot(130, 50)}},
        {"notification error",
         [] { VibroManager::Notification(NotificationFeedback::Error); },
         {Pattern({60, 130, 30})},
         {Waveform({60, 130, 60}, {10, 150, 60})}},
    };
    return table;
}

TEST_F(VibrationTest, EachFeedbackMatchesTheTableForItsApiLevel) {
    struct Phone {
        int sdk;
        bool amplitudes;
    };
    // The table splits on the API level alone: a device without amplitude control gets the same.
    for (const Phone d :
         {Phone{21, true}, Phone{25, true}, Phone{26, true}, Phone{26, false}, Phone{33, true}}) {
        const int sdk = d.sdk;
        RecordingVibratorBridge& device = Device(sdk, {.hasAmplitudeControl = d.amplitudes});
        ASSERT_TRUE(VibroManager::IsActive());
        for (const Feedback& feedback : FeedbackTable()) {
            SCOPED_TRACE(std::string(feedback.name) + " on API " + std::to_string(sdk) +
                         (d.amplitudes ? "" : " without amplitude control"));
            // One device serves all nine rows, so without clearing, the second row would be
            // compared with the calls of the first as well.
            device.ClearCalls();
            feedback.play();
            // API 21 and 25 use the first column, 26 and 33 the second. For example, a medium
            // impact is a plain 70 ms call on 25 but 50 ms at amplitude 45 on 26.
            const auto& expected = sdk >= 26 ? feedback.api26 : feedback.api25;
            EXPECT_EQ(device.Calls(), expected) << Describe(device.Calls());
        }
    }
}

TEST_F(VibrationTest, EffectsArePreparedOnceAndReused) {
    RecordingVibratorBridge& device = Device(26);
    // Three rounds of nine feedbacks give 27 recorded calls, yet the effect count must stay at 9
    // and the service lookup at 1. Creating effects on each play would give 27 instead.
    for (int round = 0; round < 3; ++round) {
        for (const Feedback& feedback : FeedbackTable()) feedback.play();
    }
    EXPECT_EQ(device.EffectsCreated(), 9);  // selection, five impacts, three notifications
    EXPECT_EQ(device.ServiceLookups(), 1);
    EXPECT_EQ(device.Calls().size(), 27u);

    RecordingVibratorBridge& old = Device(25);
    for (const Feedback& feedback : FeedbackTable()) feedback.play();
    EXPECT_EQ(old.EffectsCreated(), 0);  // old devices get plain timed calls
}

TEST_F(VibrationTest, EffectsThePlatformFailsToMakePlayNothing) {
    // On API 26 with effect creation failing, nothing may be recorded: there is no fallback to the
    // timed calls of the older column.
    RecordingVibratorBridge& device = Device(26, {.makesEffects = false});
    for (const Feedback& feedback : FeedbackTable()) {
        SCOPED_TRACE(feedback.name);
        feedback.play();
    }
    EXPECT_EQ(device.Calls(), std::vector<VibratorCall>{}) << Describe(device.Calls());
}

TEST_F(VibrationTest, TheGateStaysShutWhenOffOrUnsupported) {
    struct Case {
        const char* name;
        bool switchedOn;
        RecordingVibratorBridge::Options options;
    };
    for (const Case& c : {Case{"switched off", false, {}}, Case{"no vibrator", true, {.hasVibrator = false}},
                          Case{"no vibrator service", true, {.hasService = false}}}) {
        SCOPED_TRACE(c.name);
        RecordingVibratorBridge& device = Device(26, c.options);
        // Device has already switched haptics on, so this call matters for the first case, which
        // turns them off. The other two stay switched on and must still be inactive because of the
        // hardware options.
        VibroManager::ChangeState(c.switchedOn);
        EXPECT_FALSE(VibroManager::IsActive());
        for (const Feedback& feedback : FeedbackTable()) feedback.play();
        EXPECT_TRUE(device.Calls().empty()) << Describe(device.Calls());
    }
}

// Intensity support needs API 26 or later, amplitude control and a working vibrator together. The
// default options include amplitude control, so the API 25 case fails on the level alone.
TEST_F(VibrationTest, SupportQueriesFollowTheDevice) {
    struct Case {
        int sdk;
        RecordingVibratorBridge::Options options;
        bool support, intensity;
    };
    for (const Case& c :
         {Case{26, {}, true, true}, Case{25, {}, true, false},
          Case{30, {.hasAmplitudeControl = false}, true, false},
          Case{30, {.hasVibrator = false}, false, false}, Case{30, {.hasService = false}, false, false}}) {
        SCOPED_TRACE("API " + std::to_string(c.sdk));
        Device(c.sdk, c.options);
        EXPECT_EQ(AndroidVibration::SdkVersion(), c.sdk);
        EXPECT_EQ(AndroidVibration::IsSupport(), c.support);
        EXPECT_EQ(VibroManager::IsSupport(), c.support);
        EXPECT_EQ(AndroidVibration::IsSupportIntensityLevel(), c.intensity);
    }
}

// Unlike the fixed feedbacks, these calls look at amplitude control as well as the API level. When
// either falls short the timings survive and the amplitudes are dropped, so 40 ms at 90 becomes a
// plain 40 ms call.
TEST_F(VibrationTest, AdHocVibrationsFallBackToTimedCallsWithoutAmplitudeControl) {
    struct Case {
        const char* name;
        int sdk;
        bool amplitudeControl;
        std::vector<VibratorCall> oneShot, waveform;
    };
    const std::vector<Case> cases = {
        {"amplitude control", 26, true, {OneShot(40, 90)}, {Waveform({10, 30}, {5, 200})}},
        {"API 26 without amplitude control", 26, false, {Duration(40)}, {Pattern({10, 30})}},
        {"API 25", 25, true, {Duration(40)}, {Pattern({10, 30})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingVibratorBridge& device = Device(c.sdk, {.hasAmplitudeControl = c.amplitudeControl});
        AndroidVibration::CreateOneShot(40, 90);
        EXPECT_EQ(device.Calls(), c.oneShot) << Describe(device.Calls());
        // Leaves just the waveform's own call for the next comparison.
        device.ClearCalls();
        AndroidVibration::CreateWaveform({10, 30}, {5, 200}, -1);
        EXPECT_EQ(device.Calls(), c.waveform) << Describe(device.Calls());
    }
}

TEST_F(VibrationTest, AVibratorObjectOpensTheGateAndPlaysItsButtons) {
    // The bridge is installed directly because the Device helper would switch haptics on. With the
    // switch turned off first, the open gate can be put down to adding the component.
    RecordingVibratorBridge& device = VibratorBridge::Install(std::make_unique<RecordingVibratorBridge>(26));
    VibroManager::ChangeState(false);
    auto& vibrator = rt.CreateGameObject("Vibrator").AddComponent<Vibrator>();
    EXPECT_TRUE(VibroManager::IsActive());

    vibrator.ImpactMedium();
    vibrator.NotificationError();
    EXPECT_EQ(device.Calls(),
              (std::vector<VibratorCall>{OneShot(50, 45), Waveform({60, 130, 60}, {10, 150, 60})}))
        << Describe(device.Calls());
}

}  // namespace
