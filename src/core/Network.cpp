/*
 * Finds out whether the internet answers by combining a cheap system flag with a HEAD request to a
 * configured address. IsSuccessNetwork asks the flag first, CheckInternetConnection goes straight
 * to the request, and WaitForConnection repeats the flag and request until they succeed. The
 * coroutines are static and work on the shared State, so they never touch the Network object
 * itself.
 */
#include "core/Network.h"

#include <nlohmann/json.hpp>

#include "core/NetworkReachability.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/tasks/Tasks.h"

namespace Quillmont::Core {

namespace {

// Redirects are not followed: a captive network's redirect is the answer that matters.
Engine::Task<bool> HeadRequest(std::string url, int timeoutMilliseconds) {
    Engine::HttpRequest request;
    request.url = std::move(url);
    request.method = Engine::HttpRequest::Method::Head;
    request.timeoutMilliseconds = timeoutMilliseconds;
    request.followRedirects = false;
    const Engine::HttpResponse response =
        co_await Engine::Runtime::Current().Module<Engine::HttpClient>().Send(std::move(request));
    co_return response.Ok();
}

}  // namespace

Network::Network() : Network(ProbeUrlSetting(), &NetworkReachability::IsReachable, HttpProbe()) {}

Network::Probe Network::HttpProbe() {
    return &HeadRequest;
}

Network::Network(std::string probeUrl, std::function<bool()> reachable, Probe probe)
    : m_state(std::make_shared<State>()) {
    m_state->probeUrl = std::move(probeUrl);
    m_state->reachable = std::move(reachable);
    m_state->probe = std::move(probe);
}

std::string Network::ProbeUrlSetting() {
    Engine::AssetStore& store = Engine::Assets::Store();
    const auto path = Engine::NormalizeAssetPath(kSettingsPath);
    const std::string file = store.DisplayName(*path);
    // A missing file, a document that is not an object and an absent, non-string or empty field
    // all end in the same warning and empty address.
    const auto document = store.Exists(*path) ? store.LoadJson(*path) : nullptr;
    if (document && document->is_object()) {
        auto it = document->find(kProbeUrlField);
        if (it != document->end() && it->is_string() && !it->get<std::string>().empty())
            return it->get<std::string>();
    }
    Engine::Log::Warning("Network settings " + file + ": no " + kProbeUrlField +
                         " string; the internet reads as unreachable");
    return {};
}

Engine::Task<bool> Network::Check(std::shared_ptr<State> state) {
    // Without an address or a probe the answer is false and nothing is sent; calling an empty
    // std::function would throw. The time-out is read for each check, so a change also reaches the
    // later rounds of a running wait.
    if (state->probeUrl.empty() || !state->probe) co_return false;
    co_return co_await state->probe(state->probeUrl, state->timeoutMilliseconds);
}

Engine::Task<bool> Network::IsSuccess(std::shared_ptr<State> state) {
    // With no reachable function the flag is skipped and the request alone decides.
    if (state->reachable && !state->reachable()) co_return false;
    co_return co_await Check(state);
}

// The state is passed by value so that the coroutine keeps its own reference while suspended.
Engine::Task<void> Network::Wait(std::shared_ptr<State> state) {
    bool connected = false;
    while (!connected) {
        // A round lasts as long as the check plus 1 s: about 6 s when a request runs into the
        // default time-out, about 1 s when the flag says no.
        connected = co_await IsSuccess(state);
        // Also after the check that succeeded.
        co_await Engine::Tasks::Delay(kRetryMilliseconds);
    }
    state->onConnected.Invoke();
}

Engine::Task<bool> Network::IsSuccessNetwork() {
    return IsSuccess(m_state);
}

Engine::Task<bool> Network::CheckInternetConnection() {
    return Check(m_state);
}

void Network::WaitForConnection() {
    // Each call starts its own loop over the same state, so two overlapping calls raise
    // OnConnected twice.
    Wait(m_state).Forget();
}

}  // namespace Quillmont::Core
