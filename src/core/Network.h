#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/events/Event.h"
#include "engine/tasks/Task.h"

namespace Quillmont::Core {

// Whether the internet really answers: the system's reachability flag first, then one HEAD request
// to a probe address (a setting, "probeUrl" in content/core/network.json) with a 5 s time-out;
// only a 200 without error counts, so a captive portal's redirect does not. Bound in the container
// by CoreInstaller. Nothing is logged about failed checks.
class Network {
public:
    static constexpr const char* kSettingsPath = "core/network";
    static constexpr const char* kProbeUrlField = "probeUrl";
    static constexpr int kTimeoutMilliseconds = 5000;
    static constexpr int kRetryMilliseconds = 1000;

    // The HEAD request: true for status 200 without a network or HTTP error.
    using Probe = std::function<Engine::Task<bool>(std::string url, int timeoutMilliseconds)>;

    // The setting's address, the system's flag and a real request.
    Network();
    Network(std::string probeUrl, std::function<bool()> reachable, Probe probe);

    // The real HEAD request over the runtime's HttpClient.
    static Probe HttpProbe();

    // 5 s unless a test wants it shorter.
    void SetTimeoutMilliseconds(int milliseconds) { m_state->timeoutMilliseconds = milliseconds; }

    // Raised once when a WaitForConnection wait succeeds.
    Engine::Event<>& OnConnected() { return m_state->onConnected; }
    const std::string& ProbeUrl() const { return m_state->probeUrl; }

    // False at once, with no request, when the system reports no network.
    Engine::Task<bool> IsSuccessNetwork();
    Engine::Task<bool> CheckInternetConnection();
    // Checks, waits 1 s, and again until a check succeeds; then raises OnConnected. Fire and forget.
    void WaitForConnection();

    // The probe address of the setting; empty (with a warning naming the file) when there is none.
    static std::string ProbeUrlSetting();

private:
    // Shared with the running checks, which may outlive this object's owner by a frame.
    struct State {
        std::string probeUrl;
        std::function<bool()> reachable;
        Probe probe;
        int timeoutMilliseconds = kTimeoutMilliseconds;
        Engine::Event<> onConnected;
    };
    static Engine::Task<bool> IsSuccess(std::shared_ptr<State> state);
    static Engine::Task<bool> Check(std::shared_ptr<State> state);
    static Engine::Task<void> Wait(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
};

}  // namespace Quillmont::Core
