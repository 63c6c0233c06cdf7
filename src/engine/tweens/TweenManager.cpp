#include "engine/tweens/TweenManager.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace Engine {

TweenManager::TweenManager(Runtime& runtime) : m_runtime(runtime) {
    m_hookId = m_runtime.AddPhaseHook(FramePhase::Tweens, [this] {
        const TimeState& time = m_runtime.GetTime();
        Step(time.deltaTime, time.unscaledDeltaTime);
    });
}

TweenManager::~TweenManager() {
    m_runtime.RemovePhaseHook(m_hookId);
    // The world is going away: nothing may call back into it.
    auto tweens = std::move(m_tweens);
    auto added = std::move(m_added);
    for (auto* list : {&tweens, &added}) {
        for (auto& tween : *list) {
            if (tween->IsNested()) continue;
            tween->Abandon();
            tween->ReleaseResources();
        }
    }
}

void TweenManager::Add(std::shared_ptr<Tween> tween) {
    if (tween) m_added.push_back(std::move(tween));
}

void TweenManager::Reserve(std::size_t count) {
    m_tweens.reserve(m_tweens.size() + m_added.size() + count);
    m_added.reserve(m_added.size() + count);
}

void TweenManager::TakeAdded() {
    if (m_added.empty()) return;
    m_tweens.insert(m_tweens.end(), std::make_move_iterator(m_added.begin()),
                    std::make_move_iterator(m_added.end()));
    m_added.clear();
}

void TweenManager::DropEnded() {
    // Ended tweens let go of their callbacks here, outside any callback, which also breaks cycles
    // through handles captured by their own callbacks. Nested ones belong to their sequence now.
    for (auto& tween : m_tweens) {
        if (!tween->IsActive() && !tween->IsNested()) tween->ReleaseResources();
    }
    auto gone = [](const std::shared_ptr<Tween>& t) { return !t->IsActive() || t->IsNested(); };
    m_tweens.erase(std::remove_if(m_tweens.begin(), m_tweens.end(), gone), m_tweens.end());
}

void TweenManager::Step(float scaledDeltaTime, float unscaledDeltaTime) {
    if (m_stepping) return;
    m_stepping = true;
    TakeAdded();
    // Tweens added from here on wait in m_added, so this walk never sees the list change.
    const std::size_t count = m_tweens.size();
    bool anyGone = false;
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tween = *m_tweens[i];
        if (!tween.IsNested()) tween.Update(scaledDeltaTime, unscaledDeltaTime);
        // Also catches tweens killed between steps, which Update skips.
        anyGone = anyGone || !tween.IsActive() || tween.IsNested();
    }
    m_stepping = false;
    if (anyGone) DropEnded();
}

template <class F>
int TweenManager::ForEachRoot(F&& fn) {
    int total = 0;
    // By index with a copy held: callbacks may add tweens (growing m_added) while this runs.
    for (auto* list : {&m_tweens, &m_added}) {
        const std::size_t count = list->size();
        for (std::size_t i = 0; i < count && i < list->size(); ++i) {
            std::shared_ptr<Tween> tween = (*list)[i];
            if (tween->IsActive() && !tween->IsNested()) total += fn(*tween);
        }
    }
    return total;
}

int TweenManager::KillAll(const Object* target, bool complete) {
    if (!target) return 0;
    return ForEachRoot([&](Tween& t) { return t.KillTargeting(target, complete); });
}

int TweenManager::KillAll(bool complete) {
    return ForEachRoot([&](Tween& t) {
        t.Kill(complete);
        return 1;
    });
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t count = 0;
    for (const auto* list : {&m_tweens, &m_added}) {
        for (const auto& t : *list) count += t->IsActive() && !t->IsNested() ? 1 : 0;
    }
    return count;
}

}  // namespace Engine
