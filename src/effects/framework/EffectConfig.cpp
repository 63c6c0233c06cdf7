/*
 * Keeps an effect name, a parent and the one player last started from them. Read stores the parent
 * only as a path, because the owner is needed to follow it; ResolveParent turns it into a
 * transform, and should run before the first play. Start then asks the manager for a player and
 * keeps a handle to it, which stopping, fading and IsPlaying use.
 */
#include "effects/framework/EffectConfig.h"

#include "effects/framework/EffectManager.h"
#include "effects/framework/EffectPlayer.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/services/ServiceContainer.h"
#include "engine/ui/UiComponentTypes.h"

namespace Quillmont::Core::Effects {

EffectConfig::EffectConfig(std::string effectName, Engine::Transform* parent)
    : m_effectName(std::move(effectName)), m_parent(parent) {}

void EffectConfig::Read(const Engine::JsonReader& reader) {
    Engine::UiComponentTypes::CheckKeys(reader, {"effectName", "parent"});
    if (auto name = reader.Optional("effectName")) m_effectName = name->String();
    // Set even when the field is missing, which tells ResolveParent that this config was read and
    // needs a parent. A config built in code has no path and keeps the parent it was given.
    m_parentPath = std::string();
    if (auto parent = reader.Optional("parent")) m_parentPath = parent->String();
}

void EffectConfig::ResolveParent(Engine::Transform& owner) {
    if (!m_parentPath) return;
    Engine::Transform* found = Engine::UiComponentTypes::FindRelative(owner, *m_parentPath);
    if (!found) {
        Engine::Log::Error(owner.GetGameObject().Name() + ": the effect parent \"" + *m_parentPath +
                           "\" leads to no object; \"" + m_effectName + "\" plays at the object itself");
    }
    m_parent = found ? found : &owner;
    // With the path gone a second call does nothing, so it cannot undo a later SetParent.
    m_parentPath.reset();
}

EffectManager* EffectConfig::GetEffectManager() {
    // A failed lookup leaves the pointer null, so the next call tries again.
    if (!m_effectManager) {
        m_effectManager =
            Engine::Runtime::Current().Module<Engine::ServiceContainer>().TryResolve<EffectManager>();
    }
    return m_effectManager;
}

EffectPlayer* EffectConfig::Start(bool underParent) {
    if (m_effectName.empty()) return nullptr;
    // The previous player is stopped before a new one is requested, so its pool can hand it out
    // again: with a pool size of 1, the same instance restarts.
    StopEffect();
    EffectManager* manager = GetEffectManager();
    if (!manager) return nullptr;
    Engine::Transform* parent = m_parent.Get();
    EffectPlayer* player = nullptr;
    if (underParent) {
        player = manager->PlayEffect(m_effectName, parent, glm::vec3(0.0f));
    } else {
        // The parent's position is read once here, so the effect does not follow the parent when
        // it moves later.
        player = manager->PlayEffect(m_effectName, nullptr, parent ? parent->Position() : glm::vec3(0.0f));
    }
    m_currentEffectPlayer = player;
    return player;
}

EffectPlayer* EffectConfig::PlayEffectInPos() {
    return Start(false);
}

EffectPlayer* EffectConfig::PlayEffectInParent() {
    return Start(true);
}

void EffectConfig::StopEffect() {
    if (EffectPlayer* player = m_currentEffectPlayer.Get()) player->Stop();
    m_currentEffectPlayer.Reset();
}

void EffectConfig::FadeEffect() {
    if (EffectPlayer* player = m_currentEffectPlayer.Get()) player->Fade();
    // Forgotten while it may still be fading: IsPlaying is false from here on, and a later
    // StopEffect does not cut the fade short.
    m_currentEffectPlayer.Reset();
}

bool EffectConfig::IsPlaying() const {
    const EffectPlayer* player = m_currentEffectPlayer.Get();
    return player && player->IsPlaying();
}

}  // namespace Quillmont::Core::Effects
