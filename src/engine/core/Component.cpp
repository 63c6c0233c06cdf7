#include "engine/core/Component.h"

#include "engine/core/Runtime.h"

namespace Engine {

Transform& Component::GetTransform() const {
    return m_gameObject->GetTransform();
}
Runtime& Component::GetRuntime() const {
    return m_gameObject->GetRuntime();
}
const std::string& Component::Name() const {
    return m_gameObject->Name();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    GetRuntime().SyncComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && m_gameObject->ActiveInHierarchy();
}

std::uint64_t Component::ActivationEpoch() const {
    return m_gameObject->ActivationEpoch();
}

}  // namespace Engine
