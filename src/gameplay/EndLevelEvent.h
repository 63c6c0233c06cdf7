#pragma once

#include <functional>

#include "engine/events/Subscription.h"
#include "engine/events/WorldEvent.h"

// The end-of-level notification (LevelController::OnEndLevel), raised in two explicit stages:
// the settle stage as the level is won (the level's win effect, the panel hiding its counters),
// the end stage when the settle screen is left. A listener says which stages it takes, by the
// handler kinds the game has always had:
//   PlayLevelAnimation  the settle stage only
//   OnBeforeEndLevel    both stages
//   OnEndLevel          the end stage only (also what a plain Subscribe takes)
// Each stage runs its listeners in subscription order. It lives with its world, as WorldEvent does.
class EndLevelEvent {
public:
    enum class Listener { PlayLevelAnimation, OnBeforeEndLevel, OnEndLevel };
    enum class Stage { Settle, End };

    constexpr EndLevelEvent() noexcept = default;

    [[nodiscard]] Engine::Subscription Subscribe(Listener listener, std::function<void()> fn) const;
    [[nodiscard]] Engine::Subscription Subscribe(std::function<void()> fn) const {
        return Subscribe(Listener::OnEndLevel, std::move(fn));
    }

    // Runs the listeners of one stage; returns how many ran.
    int Invoke(Stage stage) const;

    int ListenerCount() const { return m_event.ListenerCount(); }

private:
    Engine::WorldEvent<> m_event;
};
