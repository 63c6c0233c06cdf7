/*
 * Passes links with an accepted prefix and no spaces or control characters to a replaceable
 * opener, derives a language tag from the environment, and turns platform notifications into
 * events. The pause and quit notifications set their flags before invoking, so a handler sees the
 * new state. A repeated pause value or a second quit is dropped; low-memory calls go through each
 * time.
 */
#include "engine/app/Application.h"

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cctype>
#include <cstdlib>
#include <vector>

#include "engine/log/Log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace Engine {

namespace {

#ifdef __EMSCRIPTEN__
// A page has no process to start: the browser backend installs its own opener.
constexpr std::nullptr_t OpenWithDesktop = nullptr;
#else

// Runs xdg-open with the link as its only argument: no shell ever sees the text.
void OpenWithDesktop(const std::string& url) {
    // The argument array must end in a null pointer; the casts only satisfy the char* signature.
    std::vector<char*> argv = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
        Log::Warning("Could not start xdg-open to open a link");
    }
}
#endif

}  // namespace

// In the browser build the opener starts empty, which is why OpenURL tests it before calling.
Application::Application(Runtime&) : m_urlOpener(OpenWithDesktop) {}

bool Application::IsOpenableUrl(const std::string& url) {
    auto starts = [&](const char* prefix) { return url.rfind(prefix, 0) == 0; };
    if (!(starts("https://") || starts("http://") || starts("market://"))) return false;
    // iscntrl needs a value in unsigned char range; a negative char would be undefined.
    for (unsigned char ch : url) {
        if (std::iscntrl(ch) || ch == ' ') return false;
    }
    return true;
}

void Application::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("Refusing to open a link that is not a web or store address");
        return;
    }
    if (m_urlOpener) m_urlOpener(url);
}

std::string Application::SystemLanguage() {
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string locale;
    for (const char* v : vars) {
        const char* value = std::getenv(v);
        // A variable set to an empty string counts as unset, so the search goes on.
        if (value && *value) {
            locale = value;
            break;
        }
    }
    // "zh_CN.UTF-8@x" -> "zh-CN"
    locale = locale.substr(0, locale.find_first_of(".@"));
    // Tested after the suffix is cut, so "C.UTF-8" becomes "C" and gives "en".
    if (locale.empty() || locale == "C" || locale == "POSIX") return "en";
    for (char& c : locale) {
        if (c == '_') c = '-';
    }
    return locale;
}

void Application::NotifyPause(bool paused) {
    if (m_paused == paused) return;
    m_paused = paused;
    OnPause.Invoke(paused);
}

void Application::NotifyLowMemory() {
    OnLowMemory.Invoke();
}

void Application::NotifyQuitting() {
    if (m_quitNotified) return;
    m_quitNotified = true;
    OnQuitting.Invoke();
}

}  // namespace Engine
