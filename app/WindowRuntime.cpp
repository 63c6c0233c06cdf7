/*
 * Ties a window to a runtime for as long as the object lives. The constructor installs the drawing
 * and sound backends and routes window events through the translator into Input; the destructor
 * undoes this on the same two references.
 */
#include "WindowRuntime.h"

#include <SDL.h>

#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/gl/GlRenderBackend.h"
#include "engine/backends/sdl/SdlMixerAudioBackend.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

WindowRuntime::WindowRuntime(Engine::SdlWindow& window, Engine::Runtime& runtime)
    : m_window(window), m_runtime(runtime) {
    runtime.Module<Engine::RenderSystem>().SetBackend(std::make_unique<Engine::GlRenderBackend>());
    // Without a mixer the audio system keeps the backend it had, and the game still runs.
    if (auto mixer = Engine::SdlMixerAudioBackend::Create()) {
        runtime.Module<Engine::AudioSystem>().SetBackend(std::move(mixer));
    }
    auto& input = runtime.Module<Engine::Input>();
    window.SetEventListener([this, &input](const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.ReleaseAll();
        // The size is asked for at each event, so a resize counts at once. Events with no
        // translation are dropped.
        if (auto event = Engine::SdlInputTranslator::Translate(e, Size())) input.Feed(*event);
    });
    m_pauseAudio = runtime.Module<Engine::Application>().OnPause.Subscribe(
        [&runtime](bool paused) { runtime.Module<Engine::AudioSystem>().SetPaused(paused); });
}

WindowRuntime::~WindowRuntime() {
    // The listener holds this object's address, so it must go before the object does.
    m_window.SetEventListener(nullptr);
    m_runtime.Module<Engine::RenderSystem>().SetBackend(nullptr);
    m_runtime.Module<Engine::AudioSystem>().SetBackend(nullptr);
}

Engine::SdlWindowSize WindowRuntime::Size() const {
    Engine::SdlWindowSize size{};
    m_window.WindowSize(size.windowWidth, size.windowHeight);
    m_window.DrawableSize(size.drawableWidth, size.drawableHeight);
    return size;
}
