#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Handle.h"
#include "engine/tweens/Ease.h"

namespace Engine {

class GameObject;

// What a tween does at the end of each loop but the last.
enum class LoopType {
    Restart,      // jump back to the start value
    Yoyo,         // play the next loop backwards, then forwards again (each way eased as usual)
    Incremental,  // carry on from the end value, adding (end - start) per loop
};

// One timed animation: a value tween or a sequence of them. Game code holds it through a TweenRef;
// the TweenManager (or the sequence it was placed in) owns and steps it.
//
// A tween ends exactly once, in one of three ways:
//  - it plays to the end:  OnComplete, then OnKill;
//  - Kill(false):          OnKill only;
//  - Kill(true)/Complete(): jumps to the end value, OnComplete, then OnKill.
// A tween whose target (or the object its values live on) is destroyed dies silently: no callbacks,
// and its getters and setters are never called again. A tween whose target's object is deactivated
// ends as a routine of that object does, for good, even if the object is activated again: at its
// next step it is killed as by Kill(false), so OnKill runs and OnComplete does not. Killing from
// inside its own callbacks is safe.
class Tween {
public:
    using Callback = std::function<void()>;

    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- setup (before the tween starts; a tween inside a sequence runs on the sequence's clock) ----
    // Elastic takes an amplitude and period, Back an overshoot, Flash a count (see Evaluate in Ease.h).
    void SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);
    // The curve maps the elapsed fraction of a loop (0..1) to the fraction of the way to the end value.
    void SetEase(AnimationCurve curve);
    void SetDelay(float seconds);
    // count -1 loops forever (and never completes by itself); 0 counts as 1.
    void SetLoops(int count, LoopType type = LoopType::Restart);
    // Unscaled tweens keep running while the game's time scale is 0 (pause menus).
    void SetUnscaled(bool unscaled);
    // Multiplies the frame time this tween (and, for a sequence, everything in it) advances by.
    void SetTimeScale(float scale);
    // KillAll(target) finds the tween through this; it also dies silently once the target is destroyed.
    void SetTarget(Handle<Object> target);
    // Value tweens only: the end value is an offset from the start value.
    virtual void SetRelative(bool relative);
    // Value tweens only: plays from the given value to the value found when the tween starts.
    virtual void SetFrom(bool from);

    void OnStart(Callback fn);     // once, when the delay is over and the start value is taken
    void OnUpdate(Callback fn);    // after each step that applied a value
    void OnComplete(Callback fn);  // once, on reaching the end (or Complete())
    void OnKill(Callback fn);      // once, last, however the tween ended (except a destroyed target)

    // ---- control ----
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    bool IsActive() const { return m_state == State::Alive; }
    bool IsPlaying() const { return IsActive() && !m_paused; }
    // Reached its end (naturally or through Complete); stays true after it is killed.
    bool IsComplete() const { return m_completed; }
    // Seconds played since the start, over all loops, not counting the delay.
    float Elapsed() const { return static_cast<float>(m_elapsed); }
    // One loop, without the delay.
    float Duration() const { return static_cast<float>(m_loopLength); }
    float Delay() const { return static_cast<float>(m_delay); }
    int Loops() const { return m_loops; }
    LoopType GetLoopType() const { return m_loopType; }
    int CompletedLoops() const;
    const Handle<Object>& Target() const { return m_target; }
    // Placed in a sequence, which then owns and drives it.
    bool IsNested() const { return m_nested; }

protected:
    explicit Tween(float loopLength, Ease defaultEase);

    // Takes the start value; called once, when the tween first reaches its start.
    virtual void CaptureStart() {}
    // Shows the tween at t seconds since its start (0 <= t <= TotalLength()).
    virtual void Render(double t);
    // Leaf tweens: writes the value `fraction` of the way from start to end, plus `increments` whole
    // (end - start) steps for incremental loops.
    virtual void ApplyFraction(float fraction, int increments);
    // Called once when the tween dies through Kill or by completing (not on a silent death).
    virtual void OnKilled() {}
    // Drops callbacks and accessors so that captured state (and reference cycles) go away.
    virtual void ReleaseResources();
    // Silent death: no callbacks.
    virtual void Abandon();
    // Kills this tween (and, for sequences, nested ones) when it targets `target`; the number killed.
    virtual int KillTargeting(const Object* target, bool complete);
    virtual bool Contains(const Tween* other) const { return other == this; }

    // Where in the loops a time falls.
    struct Placement {
        long long loop;  // 0-based
        double legTime;  // seconds into that loop
        bool backward;   // a Yoyo loop running from end to start
    };
    Placement Locate(double t) const;
    // Eased fraction of the way from start to end at a placement (Yoyo's backward loops mirrored).
    float EasedFraction(const Placement& placement) const;
    // All loops; infinity for endless loops.
    double TotalLength() const;
    // Seconds from the start of the first loop that belongs on a sequence's timeline.
    double SpanInSequence() const { return m_delay + TotalLength(); }

    // Plays up to `clock` seconds since this tween was first stepped (delay included): starts it when
    // the delay is over, renders it, fires OnUpdate, and finishes it on reaching the end.
    void Advance(double clock);
    // Root tweens: advances by the frame time that applies to this tween.
    void Update(float scaledDeltaTime, float unscaledDeltaTime);
    bool TargetLost() const;
    void SetBinding(Handle<Object> binding);
    // Whether a sequence may still take this tween.
    bool IsFresh() const { return IsActive() && !m_nested && !m_started && m_clock == 0.0; }
    bool HasStarted() const { return m_started; }
    void MarkNested();
    void SetLoopLength(double seconds) { m_loopLength = seconds; }

    static void Fire(Callback& slot);

private:
    friend class TweenManager;
    friend class Sequence;

    enum class State { Alive, Killed };

    // Advance without the liveness checks, which the caller has just made.
    void PlayTo(double clock);
    void Start();
    void Finish();
    bool WarnIfNested(const char* what) const;

    double m_loopLength = 0;
    double m_delay = 0;
    int m_loops = 1;
    LoopType m_loopType = LoopType::Restart;
    Ease m_ease;
    float m_overshoot = kDefaultOvershoot;
    float m_period = 0;
    std::optional<AnimationCurve> m_curve;
    float m_timeScale = 1;
    bool m_unscaled = false;

    // The object the tween is about (KillAll), and the one its accessors touch; either dying kills it.
    Handle<Object> m_target;
    Handle<Object> m_binding;
    // The game object of the target (else of the binding) and its activation epoch when set: a
    // later epoch means it was deactivated since.
    Handle<GameObject> m_owner;
    std::uint64_t m_ownerEpoch = 0;
    void WatchActivation(const Handle<Object>& object);
    bool OwnerDeactivated() const;

    Callback m_onStart, m_onUpdate, m_onComplete, m_onKill;

    double m_clock = 0;    // root tweens: seconds stepped, delay included
    double m_elapsed = 0;  // last rendered time since the start
    State m_state = State::Alive;
    bool m_started = false;
    bool m_completed = false;
    bool m_paused = false;
    bool m_nested = false;
};

}  // namespace Engine
