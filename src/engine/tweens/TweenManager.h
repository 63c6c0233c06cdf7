#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tweens/Tween.h"

namespace Engine {

// Owns the tweens that are not inside a sequence and steps them in the Tweens phase, each with the
// scaled or unscaled frame time. Tweens added while a step runs start with the next frame's step.
// Stepping allocates nothing once the set of tweens stops changing.
class TweenManager final : public RuntimeModule {
public:
    explicit TweenManager(Runtime& runtime);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Takes a new tween (Tweens:: creation functions do this).
    void Add(std::shared_ptr<Tween> tween);

    // One step of every live tween; the runtime calls it each frame.
    void Step(float scaledDeltaTime, float unscaledDeltaTime);

    // Kills every tween (root or nested) whose target is `target`; the number killed.
    int KillAll(const Object* target, bool complete = false);
    // Kills every tween; the number of root tweens killed (a sequence takes its items with it).
    int KillAll(bool complete = false);

    // Room for `count` more root tweens at once in the lists, so adding them allocates nothing.
    void Reserve(std::size_t count);

    // Live tweens owned here (tweens inside sequences are not counted).
    std::size_t ActiveCount() const;

private:
    template <class F>
    int ForEachRoot(F&& fn);
    void TakeAdded();
    void DropEnded();

    Runtime& m_runtime;
    int m_hookId = 0;
    std::vector<std::shared_ptr<Tween>> m_tweens;
    std::vector<std::shared_ptr<Tween>> m_added;  // since the last step started
    bool m_stepping = false;
};

}  // namespace Engine
