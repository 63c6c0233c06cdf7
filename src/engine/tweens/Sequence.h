#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/tweens/Tween.h"
#include "engine/tweens/TweenPool.h"

namespace Engine {

// A timeline of tweens and callbacks that plays as one tween. Items placed in it are owned and
// driven by it: their own time scale, unscaled flag and pausing no longer apply, and their delay and
// loops become part of their slot on the timeline (so set those before placing them).
//
// The sequence moves a playhead over its timeline and shows every item at the playhead, so frame time
// left over when one item ends carries into the next, and loops, Yoyo and easing of the whole
// sequence just move the playhead differently. Items that the playhead does not cover keep their
// values, so consecutive tweens of one property hand over cleanly.
//
// Nested tweens fire OnStart and OnComplete once, the first time the playhead gets there, and OnKill
// when the sequence ends. Callbacks on the timeline fire each time the playhead passes them
// (in either direction on a Yoyo loop), in timeline order and after the tweens have been brought to
// their moment; items at the same time go in the order they were added. Completing a sequence plays
// out the rest of the timeline, callbacks included. A frame that spans several loops plays only the
// last two. Incremental loops are not supported on sequences and play as Restart.
class Sequence final : public Tween {
public:
    Sequence();

    // At the end of the timeline.
    void Append(std::shared_ptr<Tween> tween);
    // Alongside the last appended or joined item, starting when it starts.
    void Join(std::shared_ptr<Tween> tween);
    // At a given time; the timeline grows if the item ends past its end.
    void Insert(float atTime, std::shared_ptr<Tween> tween);
    // At the start, pushing everything else later.
    void Prepend(std::shared_ptr<Tween> tween);
    void AppendInterval(float seconds);
    void PrependInterval(float seconds);
    void AppendCallback(Callback fn);
    void InsertCallback(float atTime, Callback fn);

    std::size_t ItemCount() const { return m_items.size(); }

protected:
    void CaptureStart() override;
    void Render(double t) override;
    void OnKilled() override;
    void ReleaseResources() override;
    void Abandon() override;
    int KillTargeting(const Object* target, bool complete) override;
    bool Contains(const Tween* other) const override;

private:
    struct Item {
        double start;  // on the timeline
        double span;   // delay and every loop; 0 for callbacks
        std::shared_ptr<Tween> tween;
        Callback callback;
    };

    bool CanEdit(const char* what) const;
    bool CanPlace(const std::shared_ptr<Tween>& tween, const char* what) const;
    void Place(double start, std::shared_ptr<Tween> tween);
    void Shift(double seconds);
    void SetLength(double seconds);
    bool IsBackwardLoop(long long loop) const;
    // Callbacks and zero-length tweens: they happen at a moment rather than over a span.
    static bool IsInstant(const Item& item);
    // Timeline order: by time, then by place in the (sorted) item list.
    static bool KeyAfter(double at, std::ptrdiff_t index, double pos, std::ptrdiff_t posIndex);
    // Moves the playhead within the current loop, showing every item it passes or lands on.
    void Sweep(double to, bool fireCallbacks);
    // The longer tweens' part of a sweep: brings every one the playhead passes to where it now is.
    void MoveTweens(double to, std::ptrdiff_t toIndex);

    std::vector<Item, TweenPoolAllocator<Item>> m_items;
    double m_length = 0;
    double m_lastStart = 0;  // Join's anchor

    // The playhead: a loop, and a place on the timeline between items. Items are ordered by time,
    // then by index; m_posIndex says which items at exactly m_pos are already behind the playhead in
    // its direction of travel (-1: none when moving forward, all when moving backward).
    long long m_loop = 0;
    double m_pos = 0;
    std::ptrdiff_t m_posIndex = -1;
    bool m_lastForward = true;
};

}  // namespace Engine
