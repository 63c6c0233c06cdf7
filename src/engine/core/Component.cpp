/*
 * Forwards a component's queries to its game object, so they work only once GameObject::Attach has
 * set m_gameObject.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"

namespace Engine {

Runtime& Component::GetRuntime() const {
    return m_gameObject->GetRuntime();
}
const std::string& Component::Name() const {
    return m_gameObject->Name();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    // Stored before the call, so SyncComponent sees the new state.
    m_enabled = enabled;
    GetRuntime().SyncComponent(*this);
}

std::uint64_t Component::ActivationEpoch() const {
    return m_gameObject->ActivationEpoch();
}

}  // namespace Engine
