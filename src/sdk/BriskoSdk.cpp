/*
 * Plays out the SDK's start-up over a number of frames, applies the remote configuration and
 * writes analytics events to a local log. Init only sets the state; a hook in the Input phase
 * calls Advance, which counts the frames, loads the configuration on the last one, marks the SDK
 * ready and then calls the game back. The tracking calls go through Analytics(), which creates the
 * log on first use, so they work before Init too. A missing configuration file costs a warning,
 * not readiness.
 */
#include "sdk/BriskoSdk.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"
#include "sdk/BriskoAdsDelegate.h"
#include "sdk/BriskoRatePopup.h"

namespace {

constexpr const char* kKeepDefaults = "; game_settings keep their defaults";
constexpr const char* kAnalyticsFile = "analytics.jsonl";

}  // namespace

BriskoSdk::BriskoSdk(Engine::Runtime& runtime) : m_runtime(runtime) {
    // At the start of the frame, so everything in a frame sees the same progress.
    m_hookId = m_runtime.AddPhaseHook(Engine::FramePhase::Input, [this] { Advance(); });
}

BriskoSdk::~BriskoSdk() {
    // The hook's lambda captures this, so it must be removed before the object goes.
    m_runtime.RemovePhaseHook(m_hookId);
}

BriskoSdk& BriskoSdk::Current() {
    return Engine::Runtime::Current().Module<BriskoSdk>();
}

void BriskoSdk::Init(const BriskoConfig& config) {
    if (m_started) {
        Engine::Log::Warning("Brisko.init called again; ignored");
        return;
    }
    m_config = config;
    m_started = true;
    m_framesDone = 0;
    // Marks where one run's events begin in a file that keeps every run's.
    Analytics().Append({{"event", "session_start"}});
}

float BriskoSdk::InitializedProgress() const {
    if (m_initialized) return 1;
    if (!m_started) return 0;
    // With 12 start-up frames, three done give 0.25. The cap matters when SetStartupFrames lowers
    // the count below the frames already done.
    return std::min(1.0f, static_cast<float>(m_framesDone) / static_cast<float>(m_startupFrames));
}

void BriskoSdk::SetStartupFrames(int frames) {
    m_startupFrames = std::max(1, frames);
}

void BriskoSdk::Advance() {
    if (!m_started || m_initialized) return;
    ++m_framesDone;
    if (m_framesDone < m_startupFrames) return;
    ApplyRemoteConfig();
    // Set before the callback, so the code it runs already sees IsInitialized() as true, with the
    // configuration step behind it.
    m_initialized = true;
    if (m_config.remoteConfigUpdated) m_config.remoteConfigUpdated();
}

void BriskoSdk::ApplyRemoteConfig() {
    const auto path = Engine::NormalizeAssetPath(m_remoteConfigPath);
    if (!path) {
        Engine::Log::Warning("Remote config path \"" + m_remoteConfigPath + "\" is not an asset path" +
                             kKeepDefaults);
        return;
    }
    Engine::AssetStore& store = Engine::Assets::Store();
    const std::string file = store.DisplayName(*path);
    if (!store.Exists(*path)) {
        Engine::Log::Warning("Remote config " + file + " not found" + kKeepDefaults);
        return;
    }
    // The loader has already named the fault (invalid JSON) when this is none.
    const auto document = store.LoadJson(*path);
    if (!document) {
        Engine::Log::Warning("Remote config " + file + " cannot be read" + kKeepDefaults);
        return;
    }
    try {
        const Engine::JsonReader root(*document, file);
        root.Keys();
        const Engine::JsonReader settings = root.Field(BriskoGameConfig::kRemoteObject);
        settings.Keys();
        m_gameConfig.ApplyRemote(settings);
    } catch (const Engine::AssetError& e) {
        Engine::Log::Warning(std::string("Remote config ") + e.what() + kKeepDefaults);
    }
}

JsonLinesLog& BriskoSdk::Analytics() {
    // Created late, so the data folder is looked up at the first event, and a time source set
    // before then stamps the first line.
    if (!m_analytics) {
        m_analytics = std::make_unique<JsonLinesLog>(
            m_runtime.Module<Engine::Store>().DataFolder() / kAnalyticsFile, m_timeSource);
    }
    return *m_analytics;
}

std::filesystem::path BriskoSdk::AnalyticsFile() {
    return Analytics().File();
}

void BriskoSdk::SetTimeSource(JsonLinesLog::TimeSource now) {
    // Kept as well as passed on: the log may not exist yet, and Analytics() hands the source over
    // when it makes one.
    m_timeSource = now;
    if (m_analytics) m_analytics->SetTimeSource(std::move(now));
}

void BriskoSdk::TrackLevelStarted(int level) {
    Analytics().Append({{"event", "level_started"}, {"level", level}});
}

void BriskoSdk::TrackLevelCompleted(int level, int score) {
    Analytics().Append({{"event", "level_completed"}, {"level", level}, {"score", score}});
}

void BriskoSdk::TrackEvent(const std::string& name, int value) {
    Analytics().Append({{"event", name}, {"value", value}});
}

void BriskoSdk::TrackEvent(const std::string& name, const std::string& value) {
    Analytics().Append({{"event", name}, {"value", value}});
}

void BriskoSdk::ShowCustomRateAppPopup() {
    // The popup still exists during its closing fade, so a call in that time opens nothing and
    // records no event.
    if (IsRateAppPopupShown()) return;
    m_ratePopup = Engine::Handle<BriskoRatePopup>(&BriskoRatePopup::Open(m_runtime));
    Analytics().Append({{"event", "rate_app_popup_shown"}});
}

bool BriskoSdk::IsRateAppPopupShown() const {
    return m_ratePopup.Get() != nullptr;
}

void BriskoSdk::RevokeGdprConsent() {
    // The log message appears on the first call only; the analytics event is written each time.
    if (!m_consentRevoked) Engine::Log::Info("Brisko: the player's data consent is withdrawn");
    m_consentRevoked = true;
    Analytics().Append({{"event", "gdpr_consent_revoked"}});
}

void BriskoSdk::ClearAdsDelegate(const BriskoAdsDelegate* delegate) {
    // Compares addresses without touching the object, so a delegate can make this call from its
    // destructor.
    if (m_adsDelegate == delegate) m_adsDelegate = nullptr;
}
