#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/WorldLocal.h"
#include "engine/events/Event.h"

namespace Engine {

// A class-wide event that lives with its world: each Runtime has its own Event<Args...>, so a new
// runtime starts with no listeners and a test has no process state to clean up. Declared as a
// static member and used like an Event:
//   static inline Engine::WorldEvent<Engine::Transform&> OnPopItem;
//   m_sub = PopItItem::OnPopItem.Subscribe([this](Engine::Transform& t) { ... });
// Raising it in a runtime where nobody ever subscribed does nothing and allocates nothing.
template <class... Args>
class WorldEvent {
public:
    using Listener = typename Event<Args...>::Listener;

    constexpr WorldEvent() noexcept = default;

    // The current runtime's event, made on first use.
    Event<Args...>& Get() const { return m_event.Get(); }

    [[nodiscard]] Subscription Subscribe(Listener fn) const { return Get().Subscribe(std::move(fn)); }
    [[nodiscard]] Subscription Subscribe(std::string name, Listener fn) const {
        return Get().Subscribe(std::move(name), std::move(fn));
    }

    void Invoke(Args... args) const {
        if (const Event<Args...>* event = m_event.Find()) event->Invoke(std::forward<Args>(args)...);
    }
    int InvokeNamed(std::string_view name, Args... args) const {
        const Event<Args...>* event = m_event.Find();
        return event ? event->InvokeNamed(name, std::forward<Args>(args)...) : 0;
    }
    template <std::predicate<std::string_view> Pred>
    int InvokeWhere(const Pred& pred, Args... args) const {
        const Event<Args...>* event = m_event.Find();
        return event ? event->InvokeWhere(pred, std::forward<Args>(args)...) : 0;
    }

    int ListenerCount() const {
        const Event<Args...>* event = m_event.Find();
        return event ? event->ListenerCount() : 0;
    }
    void Clear() const {
        if (Event<Args...>* event = m_event.Find()) event->Clear();
    }

private:
    WorldLocal<Event<Args...>> m_event;
};

}  // namespace Engine
