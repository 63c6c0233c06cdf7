#include "engine/backends/web/emscripten/BrowserStore.h"

#include <emscripten.h>

#include "engine/app/Application.h"
#include "engine/backends/web/emscripten/BrowserMainLoop.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"

// The end of a copy, called from the page's JavaScript.
extern "C" EMSCRIPTEN_KEEPALIVE void popfold_browser_store_copied(Engine::BrowserStore* store, int ok) {
    store->CopyFinished(ok != 0);
}

namespace Engine {

BrowserStore::BrowserStore(Runtime& runtime) : m_runtime(runtime) {
    // The store exists first, so its own save on pause runs before the copy below.
    runtime.Module<Store>().SetFolder(kFolder);
    m_onPause = runtime.Module<Application>().OnPause.Subscribe([this](bool paused) {
        if (paused) EndOfFrame(BrowserMainLoop::Now());
    });
}

BrowserStore::~BrowserStore() = default;

void BrowserStore::EndOfFrame(double now) {
    if (!m_sync.ShouldCopy(m_runtime.Module<Store>().DiskRevision(), now)) return;
    // clang-format off
    EM_ASM({
        const store = $0;
        FS.syncfs(false, function (err) {
            if (err) console.warn('popfold: storage: ' + (err.message || err));
            _popfold_browser_store_copied(store, err ? 0 : 1);
        });
    }, this);
    // clang-format on
}

void BrowserStore::CopyFinished(bool ok) {
    m_sync.CopyFinished(ok);
    // The page's console has the browser's reason; the next write tries again.
    if (!ok) Log::Error("The saved game could not be written to the browser's storage");
}

}  // namespace Engine
