/*
 * Passes play and stop requests on to the Effects registry, which it holds by handle: without a
 * registry the calls do nothing and PlayEffect returns null.
 */
#include "effects/framework/EffectManager.h"

#include "effects/framework/Effects.h"
#include "engine/services/ServiceContainer.h"

namespace Quillmont::Core::Effects {

void EffectManager::Inject(Engine::ServiceContainer& container) {
    m_effects = container.Resolve<Effects>();
}

void EffectManager::SetEffects(Effects* effects) {
    m_effects = effects;
}

Effects* EffectManager::GetEffects() const {
    return m_effects.Get();
}

void EffectManager::Init() {
    // The registry does not count the instances a pool already has, so a second Init adds another
    // set of start-up instances.
    if (Effects* effects = m_effects.Get()) effects->CreateStaticEffects();
}

EffectPlayer* EffectManager::PlayEffect(std::string_view name, Engine::Transform* parent,
                                        const glm::vec3& position, const glm::quat& rotation) {
    Effects* effects = m_effects.Get();
    return effects ? effects->PlayEffect(name, parent, position, rotation) : nullptr;
}

void EffectManager::StopAllActiveEffects() {
    if (Effects* effects = m_effects.Get()) effects->StopAllActiveEffects();
}

}  // namespace Quillmont::Core::Effects
