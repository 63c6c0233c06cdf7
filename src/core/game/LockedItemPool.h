#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/random/Random.h"

namespace Game {

// The skins a reward pop-up or the shop may offer: the pop-it catalogue's locked items followed by
// the table catalogue's, in catalogue order. Made fresh for every question, since buying or
// winning a skin changes the lists.
template <class Item>
class LockedItemPool {
public:
    LockedItemPool(const std::vector<Item*>& popItLocked, const std::vector<Item*>& tableLocked) {
        m_items.reserve(50);
        m_items.insert(m_items.end(), popItLocked.begin(), popItLocked.end());
        m_items.insert(m_items.end(), tableLocked.begin(), tableLocked.end());
    }

    std::size_t Size() const { return m_items.size(); }
    const std::vector<Item*>& Items() const { return m_items; }

    bool CanShowSingleReward() const { return !m_items.empty(); }
    // The shop shows three distinct skins.
    bool CanShowShop() const { return m_items.size() > 2; }

    // One item at a uniformly random place; none when the pool is empty.
    Item* GetRandomItem() const {
        if (m_items.empty()) return nullptr;
        return m_items[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(m_items.size())))];
    }

    // Three distinct items in the order drawn, each taken out of what is left; none when fewer
    // than three are locked.
    std::optional<std::vector<Item*>> GetRandomItems() const {
        if (m_items.size() < 3) return std::nullopt;
        std::vector<Item*> left = m_items;
        std::vector<Item*> drawn;
        drawn.reserve(3);
        for (int i = 0; i < 3; ++i) {
            const auto index =
                static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(left.size())));
            drawn.push_back(left[index]);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(index));
        }
        return drawn;
    }

private:
    std::vector<Item*> m_items;
};

}  // namespace Game
