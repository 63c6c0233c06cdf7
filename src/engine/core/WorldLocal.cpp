#include "engine/core/WorldLocal.h"

#include <atomic>

namespace Engine::Detail {

WorldLocalTable::~WorldLocalTable() {
    // Newest first, as the runtime tears down its modules: a later value may refer to an earlier.
    while (!m_order.empty()) {
        const std::size_t slot = m_order.back();
        m_order.pop_back();
        std::shared_ptr<void> doomed = std::move(m_values[slot]);
    }
}

void* WorldLocalTable::Put(std::size_t slot, std::shared_ptr<void> value) {
    if (m_values.size() <= slot) m_values.resize(slot + 1);
    m_values[slot] = std::move(value);
    m_order.push_back(slot);
    return m_values[slot].get();
}

std::size_t NextWorldLocalSlot() {
    static std::atomic<std::size_t> next{1};
    return next++;
}

}  // namespace Engine::Detail
