/*
 * Keeps one process-wide order per type; setting a type again replaces its order.
 */
#include "engine/core/ExecutionOrder.h"

#include <unordered_map>

namespace Engine {
namespace {
std::unordered_map<std::type_index, int>& Orders() {
    // Built on first use, so static initialisers elsewhere can call Set safely early.
    static std::unordered_map<std::type_index, int> orders;
    return orders;
}
}  // namespace

void ExecutionOrder::Set(std::type_index type, int order) {
    Orders()[type] = order;
}

int ExecutionOrder::Get(std::type_index type) {
    auto& orders = Orders();
    auto it = orders.find(type);
    return it == orders.end() ? 0 : it->second;
}

}  // namespace Engine
