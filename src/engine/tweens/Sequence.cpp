#include "engine/tweens/Sequence.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/log/Log.h"

namespace Engine {

Sequence::Sequence() : Tween(0.0f, Ease::Linear) {
    m_items.reserve(4);  // most sequences hold a few items: one pooled block, no regrowth
}

// ---- building --------------------------------------------------------------------------------

bool Sequence::CanEdit(const char* what) const {
    // The timeline is fixed once it plays, and a parent sequence has already laid out its length.
    if (IsActive() && !HasStarted() && !IsNested()) return true;
    Log::Error(
        std::string("Sequence::") + what +
        ": the sequence has started, was killed or is inside another sequence; it can no longer change");
    return false;
}

bool Sequence::CanPlace(const std::shared_ptr<Tween>& tween, const char* what) const {
    if (!CanEdit(what)) return false;
    if (!tween) {
        Log::Error(std::string("Sequence::") + what + ": no tween given");
        return false;
    }
    if (tween->Contains(this)) {
        Log::Error(std::string("Sequence::") + what + ": a sequence cannot contain itself");
        return false;
    }
    if (!tween->IsFresh()) {
        Log::Error(std::string("Sequence::") + what +
                   ": the tween has already played, was killed or belongs to another sequence");
        return false;
    }
    return true;
}

void Sequence::SetLength(double seconds) {
    m_length = seconds;
    SetLoopLength(seconds);
}

void Sequence::Place(double start, std::shared_ptr<Tween> tween) {
    tween->MarkNested();
    const double span = tween->SpanInSequence();
    m_items.push_back({start, span, std::move(tween), nullptr});
    SetLength(std::max(m_length, start + span));
}

void Sequence::Shift(double seconds) {
    for (Item& item : m_items) item.start += seconds;
    m_lastStart += seconds;
    SetLength(m_length + seconds);
}

void Sequence::Append(std::shared_ptr<Tween> tween) {
    if (!CanPlace(tween, "Append")) return;
    m_lastStart = m_length;
    Place(m_length, std::move(tween));
}

void Sequence::Join(std::shared_ptr<Tween> tween) {
    if (!CanPlace(tween, "Join")) return;
    Place(m_lastStart, std::move(tween));
}

void Sequence::Insert(float atTime, std::shared_ptr<Tween> tween) {
    if (!CanPlace(tween, "Insert")) return;
    Place(std::max(0.0, static_cast<double>(atTime)), std::move(tween));
}

void Sequence::Prepend(std::shared_ptr<Tween> tween) {
    if (!CanPlace(tween, "Prepend")) return;
    tween->MarkNested();
    Shift(tween->SpanInSequence());
    Place(0.0, std::move(tween));
}

void Sequence::AppendInterval(float seconds) {
    if (!CanEdit("AppendInterval")) return;
    SetLength(m_length + std::max(0.0f, seconds));
}

void Sequence::PrependInterval(float seconds) {
    if (!CanEdit("PrependInterval")) return;
    Shift(std::max(0.0f, seconds));
}

void Sequence::AppendCallback(Callback fn) {
    if (!CanEdit("AppendCallback")) return;
    m_items.push_back({m_length, 0.0, nullptr, std::move(fn)});
}

void Sequence::InsertCallback(float atTime, Callback fn) {
    if (!CanEdit("InsertCallback")) return;
    const double at = std::max(0.0, static_cast<double>(atTime));
    m_items.push_back({at, 0.0, nullptr, std::move(fn)});
    SetLength(std::max(m_length, at));
}

// ---- playing ---------------------------------------------------------------------------------

void Sequence::CaptureStart() {
    // Start order, so a forward sweep shows earlier items first and later ones win on shared values.
    // Insertion sort: stable, allocation-free, and one pass when the items were added in order.
    for (std::size_t i = 1; i < m_items.size(); ++i) {
        for (std::size_t j = i; j > 0 && m_items[j].start < m_items[j - 1].start; --j)
            std::swap(m_items[j], m_items[j - 1]);
    }
    if (GetLoopType() == LoopType::Incremental) {
        Log::Warning("Sequence: Incremental loops are not supported on sequences; playing them as Restart");
        m_loopType = LoopType::Restart;
    }
}

bool Sequence::IsBackwardLoop(long long loop) const {
    return GetLoopType() == LoopType::Yoyo && loop % 2 == 1;
}

void Sequence::Render(double t) {
    const Placement target = Locate(t);
    const double pos = std::clamp(static_cast<double>(EasedFraction(target)) * m_length, 0.0, m_length);
    const bool restarts = GetLoopType() != LoopType::Yoyo;
    const auto count = static_cast<std::ptrdiff_t>(m_items.size());

    // Forward over loop ends: finish the loop, then start the next one (Restart jumps back to the
    // start without firing callbacks on the way; Yoyo simply turns round).
    while (m_loop < target.loop) {
        Sweep(IsBackwardLoop(m_loop) ? 0.0 : m_length, true);
        if (!IsActive()) return;
        ++m_loop;
        // Keeps the parity, so a Yoyo playhead stays on the right end.
        if (target.loop - m_loop > 1) m_loop += (target.loop - m_loop - 1) & ~1LL;
        if (restarts) {
            Sweep(0.0, false);
            if (!IsActive()) return;
            m_posIndex = -1;  // what sits at 0 is due again
            m_lastForward = true;
        }
    }
    // Backward over loop starts, when a parent sequence moves this one back.
    while (m_loop > target.loop) {
        Sweep(IsBackwardLoop(m_loop) ? m_length : 0.0, true);
        if (!IsActive()) return;
        --m_loop;
        if (m_loop - target.loop > 1) m_loop -= (m_loop - target.loop - 1) & ~1LL;
        if (restarts) {
            Sweep(m_length, false);
            if (!IsActive()) return;
            m_posIndex = count;
            m_lastForward = false;
        }
    }
    Sweep(pos, true);
}

bool Sequence::IsInstant(const Item& item) {
    return !item.tween || item.span <= 0;
}

bool Sequence::KeyAfter(double at, std::ptrdiff_t index, double pos, std::ptrdiff_t posIndex) {
    return at > pos || (at == pos && index > posIndex);
}

void Sequence::Sweep(double to, bool fireCallbacks) {
    const auto count = static_cast<std::ptrdiff_t>(m_items.size());
    const bool forward = to > m_pos ? true : to < m_pos ? false : m_lastForward;
    if (forward != m_lastForward) {
        // Turning round: what sits at the playhead was just passed, so it is not passed again.
        m_posIndex = forward ? count : -1;
        m_lastForward = forward;
    }
    const std::ptrdiff_t toIndex = forward ? count : -1;
    if (fireCallbacks) {
        // Callbacks and zero-length tweens in timeline order, each after the longer tweens have been
        // brought to its moment, so a callback sees the values of its time.
        for (std::ptrdiff_t n = 0; n < count; ++n) {
            const std::ptrdiff_t i = forward ? n : count - 1 - n;
            Item& item = m_items[static_cast<std::size_t>(i)];
            if (!IsInstant(item)) continue;
            const bool due =
                forward ? KeyAfter(item.start, i, m_pos, m_posIndex) && !KeyAfter(item.start, i, to, toIndex)
                        : KeyAfter(m_pos, m_posIndex, item.start, i) && !KeyAfter(to, toIndex, item.start, i);
            if (!due) continue;
            MoveTweens(item.start, i);
            if (!IsActive()) return;
            if (item.tween) {
                item.tween->Advance(0.0);
            } else if (item.callback) {
                Fire(item.callback);
            }
            if (!IsActive()) return;
        }
    }
    MoveTweens(to, toIndex);
}

void Sequence::MoveTweens(double to, std::ptrdiff_t toIndex) {
    const double from = m_pos;
    const bool forward = KeyAfter(to, toIndex, from, m_posIndex);
    const bool backward = KeyAfter(from, m_posIndex, to, toIndex);
    m_pos = to;
    m_posIndex = toIndex;
    const auto count = static_cast<std::ptrdiff_t>(m_items.size());
    if (forward) {
        // Everything that starts by the new playhead (a tween starting exactly on a callback only if
        // it was placed after it) and had not ended by the old one.
        for (std::ptrdiff_t i = 0; i < count; ++i) {
            Item& item = m_items[static_cast<std::size_t>(i)];
            if (KeyAfter(item.start, i, to, toIndex)) break;  // sorted by start
            if (IsInstant(item) || from >= item.start + item.span) continue;
            item.tween->Advance(std::min(to - item.start, item.span));
            if (!IsActive()) return;
        }
    } else if (backward) {
        // Latest start first, so the earliest tween of a shared value has the last word.
        for (std::ptrdiff_t i = count; i-- > 0;) {
            Item& item = m_items[static_cast<std::size_t>(i)];
            if (IsInstant(item) || to > item.start + item.span || from <= item.start) continue;
            item.tween->Advance(std::max(to - item.start, 0.0));
            if (!IsActive()) return;
        }
    }
}

// ---- ending ----------------------------------------------------------------------------------

void Sequence::OnKilled() {
    for (Item& item : m_items) {
        if (item.tween) item.tween->Kill(false);
    }
}

void Sequence::Abandon() {
    Tween::Abandon();
    for (Item& item : m_items) {
        if (item.tween) item.tween->Abandon();
    }
}

void Sequence::ReleaseResources() {
    auto items = std::move(m_items);
    m_items.clear();
    for (Item& item : items) {
        if (item.tween) item.tween->ReleaseResources();
    }
    Tween::ReleaseResources();
}

int Sequence::KillTargeting(const Object* target, bool complete) {
    if (!IsActive()) return 0;
    if (Target().Get() == target) {
        Kill(complete);
        return 1;
    }
    int killed = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (const auto& tween = m_items[i].tween) killed += tween->KillTargeting(target, complete);
    }
    return killed;
}

bool Sequence::Contains(const Tween* other) const {
    if (other == this) return true;
    for (const Item& item : m_items) {
        if (item.tween && item.tween->Contains(other)) return true;
    }
    return false;
}

}  // namespace Engine
