#pragma once

#include "engine/backends/web/WebStoreSync.h"
#include "engine/events/Subscription.h"

namespace Engine {

class Runtime;

// The store on the page's persistent storage. The store's folder (kFolder) is an IndexedDB-backed
// file system that popfold.pre.js reads in before main; the SQLite file in it lives in memory, and
// this copies the folder back out by WebStoreSync's rule: after every frame that changed it, and
// at once when the page is hidden (the application pauses and the store saves). Browser only.
class BrowserStore {
public:
    static constexpr const char* kFolder = "/data";

    // Points the runtime's store at kFolder; before the store's first use.
    explicit BrowserStore(Runtime& runtime);
    ~BrowserStore();
    BrowserStore(const BrowserStore&) = delete;
    BrowserStore& operator=(const BrowserStore&) = delete;

    // At the end of each frame: starts a copy when the store changed since the last one.
    void EndOfFrame(double now);
    // A copy of this frame's writes is still running: the next frame waits for it.
    bool HoldsFrame(double now) const { return m_sync.HoldsFrame(now); }
    const WebStoreSync& Sync() const { return m_sync; }

    // The page's answer to a copy.
    void CopyFinished(bool ok);

private:
    Runtime& m_runtime;
    WebStoreSync m_sync;
    Subscription m_onPause;
};

}  // namespace Engine
