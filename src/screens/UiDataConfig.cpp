/*
 * Reads the screens' tuning values, checking ranges at load so that the getters can convert
 * without checks of their own. Absent fields keep the current values. Prices are not part of the
 * file: they come from the publisher's game configuration.
 */
#include "screens/UiDataConfig.h"

#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/log/Log.h"
#include "sdk/Brisko.h"

POPFOLD_DATA_ASSET(UI::UiDataConfig, UI::UiDataConfig::kTypeName)

namespace UI {

namespace {

float Seconds(const Engine::JsonReader& reader, std::string_view name, float fallback) {
    const auto field = reader.Optional(name);
    if (!field) return fallback;
    const double seconds = field->Double();
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
    // upper limit keeps ToMilliseconds within an int: 2147483 × 1000 is about 2147483000, below
    // the maximum of 2147483647.
    if (!(seconds >= 0 && seconds <= UiDataConfig::kMaxSeconds)) field->Fail("seconds from 0 to 2147483");
    return static_cast<float>(seconds);
}

}  // namespace

void UiDataConfig::Read(Engine::JsonReader& reader) {
    if (const auto coinValue = reader.Optional("coinValue")) {
        m_coinValue = coinValue->Int();
        // Negative would take crystals away for every crystal collected.
        if (m_coinValue < 0) coinValue->Fail("crystals per landed crystal, 0 or more");
    }
    // Stands outside the block above so that a file without coinValue, which leaves the default 0,
    // is warned about as well.
    if (m_coinValue == 0)
        Engine::Log::Warning(reader.File() +
                             ": coinValue is 0, so a landed crystal credits nothing; set it to 1 or more");

    m_afterEndLevelTime = Seconds(reader, "afterEndLevelTime", m_afterEndLevelTime);
    m_noThanksButtonShowDelay = Seconds(reader, "noThanksButtonShowDelay", m_noThanksButtonShowDelay);

    if (const auto stars = reader.Optional("rateStarsIndex")) {
        m_rateStarsIndex = stars->Int();
        // -1 is allowed because it means that no star is preselected; 0 to 4 index the five stars.
        if (m_rateStarsIndex < -1 || m_rateStarsIndex > 4) stars->Fail("a star index from -1 (none) to 4");
    }
    m_levelToShowRateUs = reader.Get<int>("levelToShowRateUs", m_levelToShowRateUs);
    m_delayToShowCrossOnRateUs = Seconds(reader, "delayToShowCrossOnRateUs", m_delayToShowCrossOnRateUs);
    m_delayLaunchStress = Seconds(reader, "m_delayLaunchStress", m_delayLaunchStress);
}

// Nothing is cached, so a price set by the remote configuration shows at the next call.
int UiDataConfig::FirstItemPrice() const {
    return Brisko::gameConfig().firstItemPrice;
}

int UiDataConfig::SecondItemPrice() const {
    return Brisko::gameConfig().secondItemPrice;
}

}  // namespace UI
