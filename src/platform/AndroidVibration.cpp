/*
 * Plays haptics through one shared State that holds the vibrator service and three ready-made
 * actions. The calls defined here go through Get, which rebuilds that state when the bridge
 * generation has changed, so callers need no setup step. Selection, Impact and Notification run
 * the prepared actions, which are chosen by API level alone. CreateOneShot and CreateWaveform
 * build their vibration at the call and choose by amplitude control instead.
 */
#include "platform/AndroidVibration.h"

#include <functional>
#include <map>
#include <memory>

#include "platform/VibratorBridge.h"

namespace {

constexpr int kPlayOnce = -1;
constexpr int kLastApiWithoutEffects = 25;

}  // namespace

// Everything tied to one bridge. Once isInited is true the vibrator pointer is not null, and the
// create calls rely on that when they use it without a test. The effect members stay empty on the
// old API path.
struct AndroidVibration::State {
    std::function<void()> selectionVibro;
    std::function<void(ImpactFeedback)> impactVibro;
    std::function<void(NotificationFeedback)> notificationVibro;
    std::shared_ptr<VibratorService> vibrator;
    std::shared_ptr<const VibrationEffect> selectionEffect;
    std::map<ImpactFeedback, std::shared_ptr<const VibrationEffect>> impactVibrationEffects;
    std::map<NotificationFeedback, std::shared_ptr<const VibrationEffect>> notificationVibrationEffects;
    bool isInited = false;
    // The bridge generation this state was prepared through; 0 before the first use.
    std::uint64_t generation = 0;
};

AndroidVibration::State& AndroidVibration::Get() {
    static State state;
    // Prepared effects and the service belong to the bridge that made them.
    if (state.generation != VibratorBridge::Generation()) Init(state);
    return state;
}

void AndroidVibration::Init(State& state) {
    // Starting from a blank state drops the actions and effects of the previous bridge, so none of
    // them can be played through the new one.
    state = State{};
    // Recorded before the service lookup, so a device without a vibrator is not looked up again on
    // every call, only after the bridge changes.
    state.generation = VibratorBridge::Generation();
    state.vibrator = VibratorBridge::Current().GetVibratorService();
    // Without a vibrator service nothing can be played: stay uninitialised, so every request is
    // ignored and IsSupport is false (a device without one must not fail on a pop).
    if (!state.vibrator) return;
    PrepareFeedbacks(state);
    state.isInited = true;
}

void AndroidVibration::PrepareFeedbacks(State& state) {
    VibratorBridge& bridge = VibratorBridge::Current();
    // The service is held by the actions themselves, so they never outlive what they call.
    std::shared_ptr<VibratorService> vibrator = state.vibrator;

    // Level 25 takes the old calls and returns early; level 26 goes on to build effects.
    if (bridge.SdkVersion() <= kLastApiWithoutEffects) {
        state.selectionVibro = [vibrator] { vibrator->Vibrate(1); };
        state.impactVibro = [vibrator](ImpactFeedback feedback) {
            // There is no default case, so a value outside the enumeration plays nothing here
            // either.
            switch (feedback) {
                case ImpactFeedback::Light:
                    vibrator->Vibrate(20);
                    break;
                case ImpactFeedback::Medium:
                    vibrator->Vibrate(70);
                    break;
                case ImpactFeedback::Heavy:
                    vibrator->Vibrate(120);
                    break;
                case ImpactFeedback::Soft:
                case ImpactFeedback::Rigid:
                    break;  // no old equivalent
            }
        };
        state.notificationVibro = [vibrator](NotificationFeedback feedback) {
            switch (feedback) {
                case NotificationFeedback::Success:
                    // An Android pattern starts with a wait and then alternates on and off: 60 ms
                    // of silence, then 200 ms of vibration.
                    vibrator->Vibrate({60, 200}, kPlayOnce);
                    break;
                case NotificationFeedback::Warning:
                    vibrator->Vibrate(130);
                    break;
                case NotificationFeedback::Error:
                    // By the same reading, this is a wait of 60 ms, 130 ms of vibration and 30 ms
                    // off.
                    vibrator->Vibrate({60, 130, 30}, kPlayOnce);
                    break;
            }
        };
        return;
    }

    state.impactVibrationEffects.clear();
    state.notificationVibrationEffects.clear();
    state.selectionEffect = bridge.CreateOneShot(1, 1);
    state.impactVibrationEffects[ImpactFeedback::Light] = bridge.CreateOneShot(20, 30);
    state.impactVibrationEffects[ImpactFeedback::Medium] = bridge.CreateOneShot(50, 45);
    state.impactVibrationEffects[ImpactFeedback::Heavy] = bridge.CreateOneShot(80, 60);
    state.impactVibrationEffects[ImpactFeedback::Soft] = bridge.CreateOneShot(20, 20);
    state.impactVibrationEffects[ImpactFeedback::Rigid] = bridge.CreateOneShot(100, 60);
    // Unlike the old pattern, each duration is paired with the amplitude at the same index, so the
    // first 60 ms already vibrate, at strength 10. Both lists must have the same length.
    state.notificationVibrationEffects[NotificationFeedback::Success] =
        bridge.CreateWaveform({60, 255}, {10, 40}, kPlayOnce);
    state.notificationVibrationEffects[NotificationFeedback::Warning] = bridge.CreateOneShot(130, 50);
    state.notificationVibrationEffects[NotificationFeedback::Error] =
        bridge.CreateWaveform({60, 130, 60}, {10, 150, 60}, kPlayOnce);

    // Copies of the prepared effects, so an action stays valid whatever happens to the state.
    // An effect the platform failed to make plays nothing.
    state.selectionVibro = [vibrator, effect = state.selectionEffect] {
        if (effect) vibrator->Vibrate(*effect);
    };
    state.impactVibro = [vibrator, effects = state.impactVibrationEffects](ImpactFeedback feedback) {
        // A value outside the enumeration has no effect prepared and plays nothing.
        if (auto it = effects.find(feedback); it != effects.end() && it->second)
            vibrator->Vibrate(*it->second);
    };
    state.notificationVibro = [vibrator,
                               effects = state.notificationVibrationEffects](NotificationFeedback feedback) {
        if (auto it = effects.find(feedback); it != effects.end() && it->second)
            vibrator->Vibrate(*it->second);
    };
}

bool AndroidVibration::HasVibrator() {
    State& state = Get();
    return state.vibrator && state.vibrator->HasVibrator();
}

bool AndroidVibration::HasAmplituideControl() {
    State& state = Get();
    // The level is tested first, so an older system is not asked about a capability it does not
    // have.
    if (VibratorBridge::Current().SdkVersion() < VibratorBridge::kEffectsApiLevel) return false;
    return state.vibrator && state.vibrator->HasAmplitudeControl();
}

int AndroidVibration::SdkVersion() {
    // Called only to bring the state up to date; the version itself is read from the bridge.
    Get();
    return VibratorBridge::Current().SdkVersion();
}

// Stricter than the test made before playing: the vibrator must also report that it is present,
// while Selection, Impact and Notification look only at isInited and their action.
bool AndroidVibration::IsSupport() {
    return HasVibrator() && Get().isInited;
}

bool AndroidVibration::IsSupportIntensityLevel() {
    return HasVibrator() && HasAmplituideControl() && Get().isInited;
}

void AndroidVibration::Selection() {
    State& state = Get();
    // Calling an empty std::function throws, so the action is tested along with the flag.
    if (state.isInited && state.selectionVibro) state.selectionVibro();
}

void AndroidVibration::Impact(ImpactFeedback feedback) {
    State& state = Get();
    if (state.isInited && state.impactVibro) state.impactVibro(feedback);
}

void AndroidVibration::Notification(NotificationFeedback feedback) {
    State& state = Get();
    if (state.isInited && state.notificationVibro) state.notificationVibro(feedback);
}

void AndroidVibration::CreateOneShot(std::int64_t milliseconds, int amplitude) {
    State& state = Get();
    if (!state.isInited) return;
    // Without amplitude control the strength is dropped and only the duration is kept, even on
    // level 26 and above: a request for 50 ms at 45 becomes a plain 50 ms vibration.
    if (!HasAmplituideControl()) {
        state.vibrator->Vibrate(milliseconds);
        return;
    }
    if (auto effect = VibratorBridge::Current().CreateOneShot(milliseconds, amplitude)) {
        state.vibrator->Vibrate(*effect);
    }
}

// Follows CreateOneShot, with the amplitudes dropped on the old path. On both paths repeat is the
// index in timings to loop from, and -1 plays the sequence once.
void AndroidVibration::CreateWaveform(const std::vector<std::int64_t>& timings,
                                      const std::vector<int>& amplitudes, int repeat) {
    State& state = Get();
    if (!state.isInited) return;
    if (!HasAmplituideControl()) {
        state.vibrator->Vibrate(timings, repeat);
        return;
    }
    if (auto effect = VibratorBridge::Current().CreateWaveform(timings, amplitudes, repeat)) {
        state.vibrator->Vibrate(*effect);
    }
}
