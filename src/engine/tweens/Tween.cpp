#include "engine/tweens/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace Engine {

Tween::Tween(float loopLength, Ease defaultEase)
    : m_loopLength(std::max(0.0f, loopLength)), m_ease(defaultEase) {}

Tween::~Tween() = default;

// ---- setup -----------------------------------------------------------------------------------

bool Tween::WarnIfNested(const char* what) const {
    if (!m_nested) return false;
    Log::Warning(std::string("Tween::") + what +
                 ": ignored on a tween inside a sequence; it runs on the sequence's clock");
    return true;
}

void Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (!IsActive()) return;
    m_ease = ease;
    m_overshoot = overshootOrAmplitude;
    m_period = period;
    m_curve.reset();
}

void Tween::SetEase(AnimationCurve curve) {
    if (!IsActive()) return;
    m_ease = Ease::INTERNAL_Custom;
    m_curve = std::move(curve);
}

void Tween::SetDelay(float seconds) {
    if (!IsActive() || WarnIfNested("SetDelay")) return;
    m_delay = std::max(0.0f, seconds);
}

void Tween::SetLoops(int count, LoopType type) {
    if (!IsActive() || WarnIfNested("SetLoops")) return;
    m_loops = count < 0 ? -1 : std::max(1, count);
    m_loopType = type;
}

void Tween::SetUnscaled(bool unscaled) {
    if (!IsActive() || WarnIfNested("SetUnscaled")) return;
    m_unscaled = unscaled;
}

void Tween::SetTimeScale(float scale) {
    if (!IsActive() || WarnIfNested("SetTimeScale")) return;
    m_timeScale = std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f;
}

void Tween::SetTarget(Handle<Object> target) {
    if (!IsActive()) return;
    m_target = std::move(target);
    WatchActivation(m_target);
}

void Tween::SetBinding(Handle<Object> binding) {
    m_binding = std::move(binding);
    if (!m_target.TokenPtr()) WatchActivation(m_binding);
}

void Tween::WatchActivation(const Handle<Object>& object) {
    GameObject* owner = nullptr;
    if (Object* o = object.Get()) {
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            owner = go;
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            owner = &c->GetGameObject();
        }
    }
    m_owner = Handle<GameObject>(owner);
    m_ownerEpoch = owner ? owner->ActivationEpoch() : 0;
}

bool Tween::OwnerDeactivated() const {
    const GameObject* owner = m_owner.Get();
    return owner && owner->ActivationEpoch() != m_ownerEpoch;
}

void Tween::SetRelative(bool) {
    Log::Warning("Tween::SetRelative: only value tweens have an end value to offset");
}

void Tween::SetFrom(bool) {
    Log::Warning("Tween::SetFrom: only value tweens can play from a value");
}

void Tween::OnStart(Callback fn) {
    if (IsActive()) m_onStart = std::move(fn);
}
void Tween::OnUpdate(Callback fn) {
    if (IsActive()) m_onUpdate = std::move(fn);
}
void Tween::OnComplete(Callback fn) {
    if (IsActive()) m_onComplete = std::move(fn);
}
void Tween::OnKill(Callback fn) {
    if (IsActive()) m_onKill = std::move(fn);
}

void Tween::MarkNested() {
    m_nested = true;
    // A sequence has one timeline; an endless child would hide everything after it.
    if (m_loops < 0) {
        Log::Warning("Sequence: a tween that loops forever plays its loop once inside a sequence");
        m_loops = 1;
    }
}

// ---- control ---------------------------------------------------------------------------------

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (TargetLost()) {
        Abandon();
        return;
    }
    if (complete && !m_completed) {
        if (!m_started) {
            Start();
            if (!IsActive()) return;
        }
        double end = TotalLength();
        if (std::isinf(end)) {
            // Endless loops end where the current loop ends.
            const Placement p = Locate(m_elapsed);
            end = static_cast<double>(p.loop + 1) * m_loopLength;
        }
        m_elapsed = end;
        Render(end);
        if (!IsActive()) return;
        m_completed = true;
        Fire(m_onComplete);
        if (!IsActive()) return;
    }
    Finish();
}

void Tween::Pause() {
    if (!IsActive() || WarnIfNested("Pause")) return;
    m_paused = true;
}

void Tween::Play() {
    if (!IsActive() || WarnIfNested("Play")) return;
    m_paused = false;
}

int Tween::CompletedLoops() const {
    if (!m_started) return 0;
    if (!(m_loopLength > 0)) return m_completed ? std::max(1, m_loops) : 0;
    const double done = std::floor(m_elapsed / m_loopLength);
    const double cap = m_loops < 0 ? static_cast<double>(std::numeric_limits<int>::max()) : m_loops;
    return static_cast<int>(std::min(done, cap));
}

// ---- timing ----------------------------------------------------------------------------------

double Tween::TotalLength() const {
    if (m_loops < 0) return std::numeric_limits<double>::infinity();
    return m_loopLength * m_loops;
}

Tween::Placement Tween::Locate(double t) const {
    const long long lastLoop = m_loops < 0 ? std::numeric_limits<long long>::max() : m_loops - 1;
    Placement p{0, 0.0, false};
    if (t < m_loopLength) {
        // Most tweens spend their life here: no division needed.
        p.legTime = std::max(0.0, t);
        return p;
    }
    if (!(m_loopLength > 0)) {
        // Zero-length loops all finish at once.
        p.loop = m_loops < 0 ? 0 : lastLoop;
    } else {
        const double loop = std::floor(std::max(0.0, t) / m_loopLength);
        if (loop > static_cast<double>(lastLoop)) {
            p.loop = lastLoop;
            p.legTime = m_loopLength;
        } else if (loop >= 1 && t - loop * m_loopLength <= 0) {
            // Exactly on a boundary: the end of the loop that just finished, so that landing on a
            // loop's end (or completing an endless tween) shows that end rather than the next start.
            p.loop = static_cast<long long>(loop) - 1;
            p.legTime = m_loopLength;
        } else {
            p.loop = static_cast<long long>(loop);
            p.legTime = std::clamp(t - loop * m_loopLength, 0.0, m_loopLength);
        }
    }
    p.backward = m_loopType == LoopType::Yoyo && (p.loop % 2) == 1;
    return p;
}

float Tween::EasedFraction(const Placement& placement) const {
    const float time = static_cast<float>(placement.legTime);
    const float length = static_cast<float>(m_loopLength);
    float f;
    if (m_curve) {
        f = m_curve->Evaluate(length > 0 ? time / length : 1.0f);
    } else {
        f = Evaluate(m_ease, time, length, m_overshoot, m_period);
    }
    // Each Yoyo leg eases as usual, towards the start value on the way back.
    return placement.backward ? 1.0f - f : f;
}

void Tween::Render(double t) {
    const Placement p = Locate(t);
    const int increments = m_loopType == LoopType::Incremental ? static_cast<int>(p.loop) : 0;
    ApplyFraction(EasedFraction(p), increments);
}

void Tween::ApplyFraction(float, int) {}

bool Tween::TargetLost() const {
    // A handle that was never bound has no token; one whose object was deleted reads as none.
    return (m_target.TokenPtr() && !m_target.Get()) || (m_binding.TokenPtr() && !m_binding.Get());
}

// ---- stepping --------------------------------------------------------------------------------

void Tween::Update(float scaledDeltaTime, float unscaledDeltaTime) {
    if (!IsActive()) return;
    if (TargetLost()) {
        Abandon();
        return;
    }
    if (OwnerDeactivated()) {
        Kill(false);
        return;
    }
    if (m_paused) return;
    const double dt = static_cast<double>(m_unscaled ? unscaledDeltaTime : scaledDeltaTime) * m_timeScale;
    // Nothing moves; skip the redundant render and OnUpdate (a time scale of 0 pauses scaled tweens).
    if (dt <= 0 && m_started) return;
    m_clock += std::max(0.0, dt);
    PlayTo(m_clock);
}

void Tween::Advance(double clock) {
    if (!IsActive()) return;
    if (TargetLost()) {
        Abandon();
        return;
    }
    if (OwnerDeactivated()) {
        Kill(false);
        return;
    }
    PlayTo(clock);
}

void Tween::PlayTo(double clock) {
    const double t = clock - m_delay;
    if (t < 0) {
        // Only a sequence moves a tween back into its delay: show the start value again.
        if (m_started && m_elapsed > 0) {
            m_elapsed = 0;
            Render(0);
        }
        return;
    }
    if (!m_started) {
        Start();
        if (!IsActive()) return;
    }
    const double total = TotalLength();
    const bool reachedEnd = t >= total;
    m_elapsed = std::min(t, total);
    Render(m_elapsed);
    if (!IsActive()) return;
    Fire(m_onUpdate);
    if (!IsActive() || !reachedEnd || m_completed) return;
    m_completed = true;
    Fire(m_onComplete);
    // A nested tween stays alive: its sequence may loop back over it, and ends it when it ends.
    if (IsActive() && !m_nested) Finish();
}

void Tween::Start() {
    m_started = true;
    CaptureStart();
    Fire(m_onStart);
}

void Tween::Finish() {
    m_state = State::Killed;
    OnKilled();
    Fire(m_onKill);
}

void Tween::Abandon() {
    m_state = State::Killed;
}

int Tween::KillTargeting(const Object* target, bool complete) {
    if (!IsActive() || m_target.Get() != target) return 0;
    Kill(complete);
    return 1;
}

void Tween::ReleaseResources() {
    // Moved out first: destroying a callback may drop the last reference to this tween's handle.
    Callback start = std::move(m_onStart), update = std::move(m_onUpdate);
    Callback complete = std::move(m_onComplete), kill = std::move(m_onKill);
    m_onStart = m_onUpdate = m_onComplete = m_onKill = nullptr;
    m_curve.reset();
}

void Tween::Fire(Callback& slot) {
    if (!slot) return;
    // Run from a local so the callback may replace itself (or be dropped) while it runs.
    Callback fn = std::move(slot);
    slot = nullptr;
    fn();
    if (!slot) slot = std::move(fn);
}

}  // namespace Engine
