/*
 * Passes each play, stop, fade and query call on to a list of EffectConfig entries, so one
 * component drives several effects. Read fills the list, OnCreated gives each entry this object's
 * transform to resolve its parent with, and Inject hands each the same effect manager.
 */
#include "effects/framework/MultiEffectConfigComponent.h"

#include "effects/framework/EffectManager.h"
#include "engine/assets/JsonReader.h"
#include "engine/services/ServiceContainer.h"

namespace Quillmont::Core::Effects {

void MultiEffectConfigComponent::Read(Engine::JsonReader& reader) {
    m_effects.clear();
    // Without an "effects" field the list stays empty: both play calls then return empty vectors
    // and IsPlaying is false.
    if (auto list = reader.Optional("effects")) {
        for (Engine::JsonReader entry : list->Array()) m_effects.emplace_back().Read(entry);
    }
}

void MultiEffectConfigComponent::OnCreated() {
    for (EffectConfig& config : m_effects) config.ResolveParent(GetTransform());
}

void MultiEffectConfigComponent::Inject(Engine::ServiceContainer& container) {
    EffectManager* manager = container.TryResolve<EffectManager>();
    for (EffectConfig& config : m_effects) config.SetEffectManagerInstance(manager);
}

std::vector<EffectPlayer*> MultiEffectConfigComponent::PlayEffectInPos() {
    std::vector<EffectPlayer*> players;
    // A null result is pushed too, so players[i] belongs to m_effects[i].
    for (EffectConfig& config : m_effects) players.push_back(config.PlayEffectInPos());
    return players;
}

std::vector<EffectPlayer*> MultiEffectConfigComponent::PlayEffectInParent() {
    std::vector<EffectPlayer*> players;
    for (EffectConfig& config : m_effects) players.push_back(config.PlayEffectInParent());
    return players;
}

void MultiEffectConfigComponent::StopEffect() {
    for (EffectConfig& config : m_effects) config.StopEffect();
}

void MultiEffectConfigComponent::FadeEffect() {
    for (EffectConfig& config : m_effects) config.FadeEffect();
}

bool MultiEffectConfigComponent::IsPlaying() const {
    for (const EffectConfig& config : m_effects) {
        if (config.IsPlaying()) return true;
    }
    return false;
}

}  // namespace Quillmont::Core::Effects
