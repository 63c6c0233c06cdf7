/*
 * Wraps one EffectConfig in a component: Read fills it, creation turns its parent path into a
 * transform, and injection hands it the container's effect manager, if there is one.
 */
#include "effects/framework/EffectConfigComponent.h"

#include "effects/framework/EffectManager.h"
#include "engine/services/ServiceContainer.h"

namespace Quillmont::Core::Effects {

void EffectConfigComponent::Read(Engine::JsonReader& reader) {
    m_effect.Read(reader);
}

void EffectConfigComponent::OnCreated() {
    m_effect.ResolveParent(GetTransform());
}

void EffectConfigComponent::Inject(Engine::ServiceContainer& container) {
    m_effect.SetEffectManagerInstance(container.TryResolve<EffectManager>());
}

}  // namespace Quillmont::Core::Effects
