#pragma once

#include <optional>
#include <string>

#include "engine/core/Handle.h"

namespace Engine {
class JsonReader;
class ServiceContainer;
class Transform;
}  // namespace Engine

namespace Quillmont::Core::Effects {

class EffectManager;
class EffectPlayer;

// A named effect attached to a scene object: played at the object's place or under it, stopped or
// faded again. Starting it again stops the instance it started last. The manager comes from the
// component that embeds the config when that one is injected, else from the runtime's container
// on first use.
class EffectConfig {
public:
    EffectConfig() = default;
    EffectConfig(std::string effectName, Engine::Transform* parent);

    // Fields: "effectName" and "parent" (a path from the owning object: "" is the object itself,
    // the default), found when the owner is created (ResolveParent).
    void Read(const Engine::JsonReader& reader);
    void ResolveParent(Engine::Transform& owner);

    const std::string& EffectName() const { return m_effectName; }
    Engine::Transform* Parent() const { return m_parent.Get(); }
    void SetParent(Engine::Transform* parent) { m_parent = parent; }
    void SetEffectManagerInstance(EffectManager* manager) { m_effectManager = manager; }
    EffectManager* GetEffectManager();

    // With no parent set, at the world origin. Null with an empty name.
    EffectPlayer* PlayEffectInPos();
    EffectPlayer* PlayEffectInParent();
    void StopEffect();
    void FadeEffect();
    bool IsPlaying() const;
    EffectPlayer* CurrentEffectPlayer() const { return m_currentEffectPlayer.Get(); }

private:
    EffectPlayer* Start(bool underParent);

    std::string m_effectName;
    Engine::Handle<Engine::Transform> m_parent;
    std::optional<std::string> m_parentPath;
    Engine::Handle<EffectPlayer> m_currentEffectPlayer;
    EffectManager* m_effectManager = nullptr;  // shared, owned by the container
};

}  // namespace Quillmont::Core::Effects
