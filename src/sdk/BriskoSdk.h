#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "progression/BriskoGameConfig.h"
#include "sdk/BriskoConfig.h"
#include "sdk/JsonLinesLog.h"

class BriskoAdsDelegate;
class BriskoRatePopup;

// The local stand-in of the publisher SDK, one per runtime (so every test starts fresh); the game
// reaches it through the Brisko facade. Start-up takes a few frames, advanced at the start of each
// frame, with a progress that rises from 0 to 1; on its last frame the remote configuration is
// read from content/sdk/remote_config.json and the SDK reports ready. A missing or unusable file
// leaves every key at its default, with a warning naming the file.
//
// Analytics events are appended to "analytics.jsonl" in the player's data folder (next to the
// store), one JSON object a line with its time; the rate-the-app pop-up is drawn over the game;
// revoking consent is recorded in the same file. Advertisement calls go to the delegate the game's
// ad glue registers (BriskoAdsDelegate).
class BriskoSdk final : public Engine::RuntimeModule {
public:
    static constexpr const char* kRemoteConfigPath = "sdk/remote_config";
    static constexpr int kDefaultStartupFrames = 12;

    explicit BriskoSdk(Engine::Runtime& runtime);
    ~BriskoSdk() override;
    BriskoSdk(const BriskoSdk&) = delete;
    BriskoSdk& operator=(const BriskoSdk&) = delete;

    // The current runtime's SDK.
    static BriskoSdk& Current();

    // Starts the start-up; a second call is ignored with a warning.
    void Init(const BriskoConfig& config);
    bool IsStarted() const { return m_started; }
    bool IsInitialized() const { return m_initialized; }
    // 0 before Init, then rising each frame, 1 once initialised; never falls.
    float InitializedProgress() const;
    BriskoGameConfig& GameConfig() { return m_gameConfig; }
    const BriskoConfig& Config() const { return m_config; }

    // ---- analytics, one line each in AnalyticsFile() ----
    void TrackLevelStarted(int level);
    void TrackLevelCompleted(int level, int score);
    void TrackEvent(const std::string& name, int value);
    void TrackEvent(const std::string& name, const std::string& value);
    std::filesystem::path AnalyticsFile();
    // Time stamps of analytics lines; the system clock unless a test sets one.
    void SetTimeSource(JsonLinesLog::TimeSource now);

    // ---- the publisher's own screens and the player's consent ----
    // Shows the rate-the-app pop-up unless it is up already.
    void ShowCustomRateAppPopup();
    bool IsRateAppPopupShown() const;
    // Records the withdrawal; later analytics still go to the local file.
    void RevokeGdprConsent();
    bool IsGdprConsentRevoked() const { return m_consentRevoked; }

    // ---- advertisements, served by the game's glue ----
    void SetAdsDelegate(BriskoAdsDelegate* delegate) { m_adsDelegate = delegate; }
    // Only when `delegate` is the one registered (a newer one stays).
    void ClearAdsDelegate(const BriskoAdsDelegate* delegate);
    BriskoAdsDelegate* AdsDelegate() const { return m_adsDelegate; }

    // ---- stand-in settings; they apply to a start-up that has not begun ----
    // Frames from Init to ready (at least 1).
    void SetStartupFrames(int frames);
    int StartupFrames() const { return m_startupFrames; }
    // Content path of the remote configuration document, without ".json".
    void SetRemoteConfigPath(std::string path) { m_remoteConfigPath = std::move(path); }
    const std::string& RemoteConfigPath() const { return m_remoteConfigPath; }

private:
    void Advance();
    void ApplyRemoteConfig();
    JsonLinesLog& Analytics();

    Engine::Runtime& m_runtime;
    int m_hookId = 0;
    BriskoConfig m_config;
    bool m_started = false;
    bool m_initialized = false;
    int m_startupFrames = kDefaultStartupFrames;
    int m_framesDone = 0;
    std::string m_remoteConfigPath = kRemoteConfigPath;
    BriskoGameConfig m_gameConfig;
    std::unique_ptr<JsonLinesLog> m_analytics;
    JsonLinesLog::TimeSource m_timeSource;
    bool m_consentRevoked = false;
    // Registered by the ad glue, which clears it before it goes.
    BriskoAdsDelegate* m_adsDelegate = nullptr;
    Engine::Handle<BriskoRatePopup> m_ratePopup;
};
