#include "BrowserGame.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "AppStart.h"
#include "core/StoredKeys.h"
#include "engine/app/Application.h"
#include "engine/store/Store.h"
#include "gameplay/LevelManager.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// A hidden page gets no frames; the first one back must not jump the game that far ahead.
constexpr double kLongestFrameSeconds = 0.1;

std::unique_ptr<BrowserGame> g_game;  // the page's one game; the browser's frames call into it

}  // namespace

void BrowserGame::Run(const AppOptions& options) {
    // On the heap: BrowserMainLoop::Run leaves main without unwinding it.
    g_game.reset(new BrowserGame(options));
    Engine::BrowserMainLoop::Run(g_game->m_frame);
}

BrowserGame::BrowserGame(const AppOptions& options)
    : m_options(options),
      m_relay(options.autoplay && Engine::BrowserTouchRelay::Requested()),
      m_clock(m_relay ? std::make_shared<Engine::ManualClock>() : nullptr),
      m_window({.vsync = false}),
      m_runtime(Engine::RuntimeOptions{.wallClock = m_clock}),
      m_page(m_runtime),
      m_store(m_runtime),
      m_windowRuntime(m_window, m_runtime) {
    m_frame = [this](double now) {
        if (!m_running) return Engine::BrowserMainLoop::Stop();
        try {
            Frame(now);
        } catch (const std::exception& e) {
            m_running = false;
            m_page.ShowError(e.what());
        }
    };
    if (!m_window.Ok()) {
        m_page.ShowError("WebGL 2 could not start: " + m_window.Error());
        return;
    }
    if (!AppStart::LoadFirstScene(m_runtime, m_options)) {
        m_page.ShowError("the page's arguments name a skin the game does not have");
        return;
    }
    AutoPlayer::Options playerOptions;
    if (m_relay) {
        playerOptions.outlet = [this](const Engine::InputEvent& e) {
            m_touches.Send(e, m_windowRuntime.Size());
        };
        playerOptions.inputDelayFrames = 1;
    }
    m_player = AppStart::StartAutoPlayer(m_runtime, m_options, std::move(playerOptions));
    m_last = Engine::BrowserMainLoop::Now();
    m_running = true;
    m_page.SetState("playing");
}

void BrowserGame::Frame(double now) {
    // This frame waits for the copy of the last one's writes, or for the driver to play the touches.
    if (m_store.HoldsFrame(now) || (m_relay && m_touches.Waiting())) return;

    m_window.PumpEvents(m_runtime);
    const float dt =
        m_relay ? kFrameSeconds : static_cast<float>(std::clamp(now - m_last, 0.0, kLongestFrameSeconds));
    const double intervalMs = (now - m_last) * 1000.0;
    m_last = now;
    const double start = Engine::BrowserMainLoop::Now();
    m_runtime.Step(dt);
    if (m_clock) m_clock->Advance(dt);
    m_window.Present();
    const double workMs = (Engine::BrowserMainLoop::Now() - start) * 1000.0;
    ++m_frames;
    m_store.EndOfFrame(Engine::BrowserMainLoop::Now());
    Publish(workMs, intervalMs);

    if (!m_finished && AppStart::AutoPlayerDone(m_player)) {
        // The game plays on (the next level is built and saved); the page learns the outcome.
        m_finished = true;
        m_page.SetState(AppStart::FinishAutoPlayer(m_player, m_options) == 0 ? "done" : "failed");
    }
}

bool BrowserGame::LevelOnTable() {
    if (!m_levelManager.Get())
        m_levelManager = Engine::Handle<LevelManager>(m_runtime.FindObjectOfType<LevelManager>());
    const LevelManager* manager = m_levelManager.Get();
    return manager && manager->CurrentLevel() != nullptr;
}

void BrowserGame::Publish(double workMs, double intervalMs) {
    const bool popping = m_player && !m_player->Done() && m_player->Popping();
    if (popping) {
        ++m_slideFrames;
        m_slideWorkMs += workMs;
        m_slideWorkMaxMs = std::max(m_slideWorkMaxMs, workMs);
        m_slideIntervalMs += intervalMs;
        m_slideIntervalMaxMs = std::max(m_slideIntervalMaxMs, intervalMs);
    }
    const bool onTable = LevelOnTable();
    // The page's clock runs from navigation start: this is the time to the first level frame.
    if (onTable && m_firstTableMs < 0) m_firstTableMs = Engine::BrowserMainLoop::Now() * 1000.0;
    auto& store = m_runtime.Module<Engine::Store>();
    char json[640];
    // clang-format off
    std::snprintf(json, sizeof json,
        "{\"frame\":%ld,\"firstTableMs\":%.1f,\"level\":%d,\"onTable\":%s,\"won\":%d,\"popping\":%s,"
        "\"slideFrames\":%ld,\"slideWorkMs\":%.3f,\"slideWorkMaxMs\":%.3f,"
        "\"slideIntervalMs\":%.3f,\"slideIntervalMaxMs\":%.3f,"
        "\"storeRevision\":%llu,\"storeSaved\":%llu,\"storeFailures\":%d,\"paused\":%s}",
        m_frames, m_firstTableMs, store.GetInt(StoredKeys::kPlayerLevel, 1), onTable ? "true" : "false",
        m_player ? m_player->WonLevels() : 0, popping ? "true" : "false",
        m_slideFrames, m_slideWorkMs, m_slideWorkMaxMs, m_slideIntervalMs, m_slideIntervalMaxMs,
        static_cast<unsigned long long>(store.DiskRevision()),
        static_cast<unsigned long long>(m_store.Sync().SavedRevision()), m_store.Sync().Failures(),
        m_runtime.Module<Engine::Application>().IsPaused() ? "true" : "false");
    // clang-format on
    m_page.Publish(json);
}
