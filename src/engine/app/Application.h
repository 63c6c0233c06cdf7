#pragma once

#include <functional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/events/Event.h"

namespace Engine {

// The application around the runtime: frame-rate target, quitting, the system language, opening
// links, and the platform's notifications (pause, low memory, quit).
class Application final : public RuntimeModule {
public:
    using UrlOpener = std::function<void(const std::string&)>;

    explicit Application(Runtime& runtime);

    static Application& Get() { return Runtime::Current().Module<Application>(); }

    int TargetFrameRate() const { return m_targetFrameRate; }
    // Values of zero or below mean "as fast as the platform allows".
    void SetTargetFrameRate(int fps) { m_targetFrameRate = fps; }

    void Quit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }

    // Only web and store links are opened; anything else is refused with a warning.
    void OpenURL(const std::string& url);
    void SetUrlOpener(UrlOpener opener) { m_urlOpener = std::move(opener); }
    const UrlOpener& GetUrlOpener() const { return m_urlOpener; }

    // A BCP 47-like tag such as "zh-CN" or "en", from the environment's locale; "en" when unset.
    static std::string SystemLanguage();

    void NotifyPause(bool paused);
    void NotifyLowMemory();
    void NotifyQuitting();
    bool IsPaused() const { return m_paused; }

    Event<bool> OnPause;  // true when the app goes to the background
    Event<> OnLowMemory;
    Event<> OnQuitting;

    static bool IsOpenableUrl(const std::string& url);

private:
    int m_targetFrameRate = 60;
    bool m_quitRequested = false;
    bool m_paused = false;
    bool m_quitNotified = false;
    UrlOpener m_urlOpener;
};

}  // namespace Engine
