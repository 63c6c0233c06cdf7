#pragma once

#include "engine/assets/DataAsset.h"

namespace UI {

// Timings and small tuning values of the screens, the crystal effect and the bonus controller.
// The data hub holds the one instance. File fields (seconds unless said otherwise):
//   "coinValue"                 crystals per landed level crystal; 0 or more (0, the default, warns)
//   "afterEndLevelTime"         pause before every end-of-level hand-over (1)
//   "noThanksButtonShowDelay"   delay before the no-thanks choices show (1)
//   "rateStarsIndex"            star preselected on the rate-us pop-up, -1 (none) to 4 (2)
//   "levelToShowRateUs"         level counter at which the rate-us pop-up is due (3)
//   "delayToShowCrossOnRateUs"  delay before the rate-us close cross shows (2)
//   "m_delayLaunchStress"       pause before the bonus stress relaunches after a pop (0.5)
// A value the screens cannot use (a crystal worth nothing, a negative delay) rejects the file with
// an error naming it and the field, rather than being quietly changed.
class UiDataConfig : public Engine::DataAssetOf<UiDataConfig> {
public:
    static constexpr const char* kTypeName = "UiDataConfig";
    // The longest delay whose milliseconds fit an int.
    static constexpr double kMaxSeconds = 2147483.0;

    void Read(Engine::JsonReader& reader) override;

    int CoinValue() const { return m_coinValue; }
    // Milliseconds: the seconds × 1000 in single precision, truncated toward zero.
    int AfterEndLevelTime() const { return ToMilliseconds(m_afterEndLevelTime); }
    int NoThanksButtonShowDelay() const { return ToMilliseconds(m_noThanksButtonShowDelay); }
    int RateStarsIndex() const { return m_rateStarsIndex; }
    int LevelToShowRateUs() const { return m_levelToShowRateUs; }
    int DelayToShowCrossOnRateUs() const { return ToMilliseconds(m_delayToShowCrossOnRateUs); }
    // Seconds.
    float DelayLaunchtStress() const { return m_delayLaunchStress; }

    // Remote-tunable prices, read through to the publisher's game configuration at every call.
    int FirstItemPrice() const;
    int SecondItemPrice() const;

    static int ToMilliseconds(float seconds) { return static_cast<int>(seconds * 1000.0f); }

private:
    // A new asset's values.
    int m_coinValue = 0;
    float m_afterEndLevelTime = 1;
    float m_noThanksButtonShowDelay = 1;
    int m_rateStarsIndex = 2;
    int m_levelToShowRateUs = 3;
    float m_delayToShowCrossOnRateUs = 2;
    float m_delayLaunchStress = 0.5f;
};

}  // namespace UI
