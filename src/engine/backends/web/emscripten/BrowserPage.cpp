/*
 * Connects the application to the browser page in both directions. Visibility changes come in
 * through a callback registered for the object's lifetime, while links, status and errors go out
 * through inline JavaScript. The status calls need Module.popfold to exist already.
 */
#include "engine/backends/web/emscripten/BrowserPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/app/Application.h"
#include "engine/core/Runtime.h"

namespace Engine {

BrowserPage::BrowserPage(Runtime& runtime) : m_runtime(runtime) {
    // The callback keeps a raw pointer to this object, so the page object must stay at one address
    // until its destructor unregisters it.
    emscripten_set_visibilitychange_callback(
        this, EM_TRUE, [](int type, const EmscriptenVisibilityChangeEvent* e, void* self) {
            return OnVisibilityChange(type, e, self);
        });
    // A new tab, without handing it this page (no opener).
    runtime.Module<Application>().SetUrlOpener([](const std::string& url) {
        EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    });
}

BrowserPage::~BrowserPage() {
    // A null callback removes the handler; otherwise a later visibility change would reach a
    // destroyed object.
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    m_runtime.Module<Application>().SetUrlOpener(nullptr);
}

int BrowserPage::OnVisibilityChange(int, const void* event, void* self) {
    const auto* e = static_cast<const EmscriptenVisibilityChangeEvent*>(event);
    static_cast<BrowserPage*>(self)->m_runtime.Module<Application>().NotifyPause(e->hidden != 0);
    return EM_FALSE;
}

bool BrowserPage::InBrowser() {
    // typeof on an undeclared name gives 'undefined' instead of throwing, so the test also works
    // under node.
    return EM_ASM_INT({ return typeof window != 'undefined' && typeof document != 'undefined'; }) != 0;
}

void BrowserPage::Publish(const std::string& json) {
    // The merge is shallow: keys in the JSON replace old values, and the others stay.
    EM_ASM({ Object.assign(Module.popfold.status, JSON.parse(UTF8ToString($0))); }, json.c_str());
}

void BrowserPage::SetState(const char* state) {
    EM_ASM(
        {
            const state = UTF8ToString($0);
            Module.popfold.status.state = state;
            document.body.dataset.state = state;
        },
        state);
}

void BrowserPage::ShowError(const std::string& message) {
    EM_ASM({ Module.popfold.showError(UTF8ToString($0)); }, message.c_str());
}

}  // namespace Engine
