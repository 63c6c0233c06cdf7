#pragma once

#include <cstdint>
#include <optional>

namespace Engine {

// When the browser's copy of the store folder is written to persistent storage. The store commits
// each write to its file at once, but in a browser that file lives in memory: only a copy into the
// page's persistent storage survives a closed tab, and that copy is asynchronous. The rule:
//
// - At the end of every frame (and when the page is hidden), a store whose disk revision moved
//   since the last good copy starts a copy of that revision.
// - One copy at a time: writes made while one runs wait for the next frame end after it.
// - While a copy runs the next frame waits, so nothing a frame committed is lost to a tab closed
//   during the frames after it; a copy that takes longer than kHoldLimitSeconds stops holding
//   frames (the game must not freeze on a stuck storage) but still blocks a second copy.
// - A failed copy is reported once; the same revision is not retried every frame, the next
//   write tries again.
class WebStoreSync {
public:
    static constexpr double kHoldLimitSeconds = 2.0;

    // The store's revision now, at `now` seconds: true when a copy must start (the caller starts
    // it, then reports CopyFinished).
    bool ShouldCopy(std::uint64_t revision, double now);
    // The copy that ShouldCopy started has ended.
    void CopyFinished(bool ok);

    // Whether the next frame must wait for the running copy.
    bool HoldsFrame(double now) const;
    bool Copying() const { return m_copying.has_value(); }
    std::uint64_t SavedRevision() const { return m_saved; }
    int Failures() const { return m_failures; }

private:
    std::uint64_t m_saved = 0;
    std::optional<std::uint64_t> m_copying;
    std::optional<std::uint64_t> m_failed;
    double m_copyStarted = 0;
    int m_failures = 0;
};

}  // namespace Engine
