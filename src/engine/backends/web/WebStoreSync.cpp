/*
 * Follows a single copy by its revision: ShouldCopy opens it, CopyFinished files it as saved or
 * failed, and HoldsFrame measures its age.
 */
#include "engine/backends/web/WebStoreSync.h"

namespace Engine {

bool WebStoreSync::ShouldCopy(std::uint64_t revision, double now) {
    // m_saved starts at 0, so a store still at revision 0 starts no copy.
    if (m_copying || revision == m_saved || revision == m_failed) return false;
    m_copying = revision;
    m_copyStarted = now;
    return true;
}

void WebStoreSync::CopyFinished(bool ok) {
    if (!m_copying) return;
    if (ok) {
        m_saved = *m_copying;
        m_failed.reset();
    } else {
        m_failed = *m_copying;
        ++m_failures;
    }
    m_copying.reset();
}

bool WebStoreSync::HoldsFrame(double now) const {
    return m_copying && now - m_copyStarted < kHoldLimitSeconds;
}

}  // namespace Engine
