#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"

namespace Engine {

namespace Detail {

// The values of every WorldLocal in one runtime, by slot; destroyed with the runtime, newest first.
class WorldLocalTable final : public RuntimeModule {
public:
    explicit WorldLocalTable(Runtime&) {}
    ~WorldLocalTable() override;
    WorldLocalTable(const WorldLocalTable&) = delete;
    WorldLocalTable& operator=(const WorldLocalTable&) = delete;

    void* Find(std::size_t slot) const { return slot < m_values.size() ? m_values[slot].get() : nullptr; }
    void* Put(std::size_t slot, std::shared_ptr<void> value);

private:
    std::vector<std::shared_ptr<void>> m_values;
    std::vector<std::size_t> m_order;  // slots, oldest first
};

// Numbers a WorldLocal the first time it is used; 0 is never handed out.
std::size_t NextWorldLocalSlot();

}  // namespace Detail

// A value that each Runtime has its own of: made (value-initialised) the first time the current
// runtime asks for it, destroyed with that runtime. A class-wide value declared as
//   static inline Engine::WorldLocal<bool> m_isActive;
// so lives with its world: a new runtime starts with a fresh one, and nothing one test leaves
// there reaches the next. The object itself only names its slot. Main thread only.
template <class T>
class WorldLocal {
public:
    constexpr WorldLocal() noexcept = default;
    WorldLocal(const WorldLocal&) = delete;
    WorldLocal& operator=(const WorldLocal&) = delete;

    // The current runtime's value, made on first use.
    T& Get() const {
        Detail::WorldLocalTable& table = Runtime::Current().Module<Detail::WorldLocalTable>();
        const std::size_t slot = Slot();
        if (void* found = table.Find(slot)) return *static_cast<T*>(found);
        return *static_cast<T*>(table.Put(slot, std::make_shared<T>()));
    }

    // The current runtime's value, or none when it has not made one yet (or there is no runtime).
    T* Find() const {
        Runtime* runtime = Runtime::TryCurrent();
        if (!runtime || m_slot == 0) return nullptr;
        const auto* table = runtime->FindModule<Detail::WorldLocalTable>();
        return table ? static_cast<T*>(table->Find(m_slot)) : nullptr;
    }

private:
    std::size_t Slot() const {
        if (m_slot == 0) m_slot = Detail::NextWorldLocalSlot();
        return m_slot;
    }

    mutable std::size_t m_slot = 0;
};

}  // namespace Engine
