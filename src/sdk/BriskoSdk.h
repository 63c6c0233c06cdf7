#pragma once

#include <string>
#include <utility>

#include "engine/core/Runtime.h"
#include "progression/BriskoGameConfig.h"
#include "sdk/BriskoConfig.h"

// The local stand-in of the publisher SDK, one per runtime (so every test starts fresh); the game
// reaches it through the Brisko facade. Start-up takes a few frames, advanced at the start of each
// frame, with a progress that rises from 0 to 1; on its last frame the remote configuration is
// read from content/sdk/remote_config.json and the SDK reports ready. A missing or unusable file
// leaves every key at its default, with a warning naming the file.
//
// The publisher's analytics, rate-the-app pop-up and consent calls, and the advertisement calls
// it forwards to the game's ad glue, are to join here and in Brisko; none is served yet.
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

    Engine::Runtime& m_runtime;
    int m_hookId = 0;
    BriskoConfig m_config;
    bool m_started = false;
    bool m_initialized = false;
    int m_startupFrames = kDefaultStartupFrames;
    int m_framesDone = 0;
    std::string m_remoteConfigPath = kRemoteConfigPath;
    BriskoGameConfig m_gameConfig;
};
