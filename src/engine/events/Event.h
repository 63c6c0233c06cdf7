#pragma once

#include <algorithm>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/events/ListenerRegistry.h"
#include "engine/events/Subscription.h"

namespace Engine {

// A multicast callback. Listeners run in the order they subscribed, and may carry a name so a
// caller can pick them by handler name.
//
// Listeners may subscribe, unsubscribe, clear, invoke the same event again, or destroy it while it
// is being invoked. A listener added during an invocation first runs in the next one; a listener
// removed before its turn is skipped; once the event is destroyed nothing more of it runs. An
// exception from a listener propagates and leaves the event usable.
//
// Main thread only. Construction is constexpr and allocates nothing until the first Subscribe, so
// static events are constant-initialised and widgets pay nothing for events nobody listens to.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    constexpr Event() noexcept = default;
    ~Event() { Release(); }

    Event(Event&& other) noexcept : m_state(std::move(other.m_state)) {}
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            Release();
            m_state = std::move(other.m_state);
        }
        return *this;
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // An empty function is not registered; the returned subscription is then empty.
    [[nodiscard]] Subscription Subscribe(Listener fn) { return Subscribe(std::string(), std::move(fn)); }
    [[nodiscard]] Subscription Subscribe(std::string name, Listener fn) {
        if (!fn) return {};
        if (!m_state) m_state = std::make_shared<State>();
        const std::uint64_t id = m_state->Add(std::move(name), std::move(fn));
        return Subscription(m_state, id);
    }

    void Invoke(Args... args) const {
        if (m_state) m_state->Run([](std::string_view) { return true; }, args...);
    }

    // Calls only the listeners subscribed under exactly this name; returns how many ran, so a caller
    // can report a handler nobody provides. Unnamed listeners never match, not even an empty name.
    int InvokeNamed(std::string_view name, Args... args) const {
        if (!m_state || name.empty()) return 0;
        return m_state->Run([name](std::string_view own) { return own == name; }, args...);
    }

    // Calls the listeners whose name (empty if unnamed) satisfies pred; returns how many ran.
    template <std::predicate<std::string_view> Pred>
    int InvokeWhere(const Pred& pred, Args... args) const {
        return m_state ? m_state->Run(pred, args...) : 0;
    }

    int ListenerCount() const noexcept { return m_state ? m_state->LiveCount() : 0; }

    // Removes every listener; their subscriptions become inactive.
    void Clear() noexcept {
        if (m_state) m_state->Clear();
    }

private:
    struct Entry {
        std::uint64_t id;
        bool alive;
        std::string name;
        Listener fn;
    };

    // Entries live in a deque so references stay valid while listeners subscribe mid-invoke, and are
    // ordered by id so a subscription finds its entry by binary search. Removal marks an entry dead;
    // dead entries are dropped only while no invoke is walking the list.
    class State final : public Detail::ListenerRegistry {
    public:
        std::uint64_t Add(std::string name, Listener fn) {
            const std::uint64_t id = m_nextId++;
            m_entries.push_back(Entry{id, true, std::move(name), std::move(fn)});
            return id;
        }

        template <class Pred>
        int Run(const Pred& pred, Args&... args) {
            const InvokeScope scope(*this);
            // Listeners added from here on sit past this end and wait for the next invoke.
            const std::size_t end = m_entries.size();
            int called = 0;
            for (std::size_t i = 0; i < end; ++i) {
                Entry& entry = m_entries[i];
                if (!entry.alive || !pred(std::string_view(entry.name))) continue;
                ++called;
                entry.fn(args...);
            }
            return called;
        }

        void Unsubscribe(std::uint64_t id) noexcept override {
            Entry* entry = Find(id);
            if (entry == nullptr || !entry->alive) return;
            entry->alive = false;
            ++m_dead;
            if (m_depth > 0) return;  // the outermost invoke compacts on its way out
            Listener doomed;
            doomed.swap(entry->fn);
            TrimDead();
        }  // the listener's captures die here, once the list is consistent again

        bool IsSubscribed(std::uint64_t id) const noexcept override {
            const std::size_t index = IndexOf(id);
            return index != kMissing && m_entries[index].alive;
        }

        void Clear() noexcept {
            if (m_depth > 0) {
                for (Entry& entry : m_entries) {
                    if (!entry.alive) continue;
                    entry.alive = false;
                    ++m_dead;
                }
                return;
            }
            std::deque<Entry> doomed;
            doomed.swap(m_entries);
            m_dead = 0;
        }

        int LiveCount() const noexcept { return static_cast<int>(m_entries.size() - m_dead); }
        bool Invoking() const noexcept { return m_depth > 0; }

        // The event was destroyed mid-invoke: the invoke still walking this state keeps it until it
        // unwinds.
        void KeepAliveUntilIdle(std::shared_ptr<State> self) noexcept { m_keepAlive = std::move(self); }

    private:
        class InvokeScope {
        public:
            explicit InvokeScope(State& state) noexcept : m_state(state) { ++m_state.m_depth; }
            ~InvokeScope() { m_state.LeaveInvoke(); }
            InvokeScope(const InvokeScope&) = delete;
            InvokeScope& operator=(const InvokeScope&) = delete;

        private:
            State& m_state;
        };

        void LeaveInvoke() noexcept {
            if (--m_depth > 0) return;
            if (m_dead > 0) Compact();
            if (m_keepAlive) {
                const std::shared_ptr<State> last = std::move(m_keepAlive);
            }  // *this may be gone now; touch nothing after
        }

        static constexpr std::size_t kMissing = static_cast<std::size_t>(-1);

        std::size_t IndexOf(std::uint64_t id) const noexcept {
            const auto it =
                std::lower_bound(m_entries.begin(), m_entries.end(), id,
                                 [](const Entry& entry, std::uint64_t key) { return entry.id < key; });
            if (it == m_entries.end() || it->id != id) return kMissing;
            return static_cast<std::size_t>(it - m_entries.begin());
        }

        Entry* Find(std::uint64_t id) noexcept {
            const std::size_t index = IndexOf(id);
            return index == kMissing ? nullptr : &m_entries[index];
        }

        // Releases the functions of entries removed during an invoke, then drops all dead entries.
        void Compact() noexcept {
            // Dying captures may unsubscribe or clear more listeners; with the depth raised those
            // only mark entries dead, and the next pass releases them.
            ++m_depth;
            for (bool released = true; released;) {
                released = false;
                for (std::size_t i = 0; i < m_entries.size(); ++i) {
                    if (m_entries[i].alive || !m_entries[i].fn) continue;
                    Listener doomed;
                    doomed.swap(m_entries[i].fn);
                    released = true;
                }
            }
            --m_depth;
            EraseDead();
        }

        // Outside an invoke dead entries no longer hold functions, so dropping them runs no listener code.
        // Removing from either end is cheap; a sweep of the middle waits until half the list is dead.
        void TrimDead() noexcept {
            while (!m_entries.empty() && !m_entries.back().alive) {
                m_entries.pop_back();
                --m_dead;
            }
            while (!m_entries.empty() && !m_entries.front().alive) {
                m_entries.pop_front();
                --m_dead;
            }
            if (m_dead * 2 > m_entries.size()) EraseDead();
        }

        void EraseDead() noexcept {
            assert(std::none_of(m_entries.begin(), m_entries.end(),
                                [](const Entry& entry) { return !entry.alive && entry.fn; }) &&
                   "a dead listener's function must be released before its entry is erased");
            std::erase_if(m_entries, [](const Entry& entry) { return !entry.alive; });
            m_dead = 0;
        }

        std::deque<Entry> m_entries;
        std::size_t m_dead = 0;
        int m_depth = 0;
        std::uint64_t m_nextId = 1;
        std::shared_ptr<State> m_keepAlive;
    };

    void Release() noexcept {
        if (!m_state) return;
        std::shared_ptr<State> state = std::move(m_state);
        state->Clear();
        if (state->Invoking()) {
            State& invoking = *state;
            invoking.KeepAliveUntilIdle(std::move(state));
        }
    }

    std::shared_ptr<State> m_state;
};

}  // namespace Engine
