#include "core/LoopHandleInstance.h"

#include <algorithm>

namespace Quillmont::Core {

void LoopHandleInstance::Execute() {
    // Over a copy: an action may add or remove actions, its own included.
    const auto actions = m_actions;
    for (const auto& [id, action] : actions) action();
}

LoopHandleInstance::ActionId LoopHandleInstance::AddHandle(Action action) {
    if (!action) return 0;
    const ActionId id = m_nextId++;
    m_actions.emplace_back(id, std::move(action));
    return id;
}

void LoopHandleInstance::RemoveHandle(ActionId id) {
    std::erase_if(m_actions, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace Quillmont::Core
