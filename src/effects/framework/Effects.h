#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "effects/framework/EffectProperty.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/events/Subscription.h"

namespace Engine {
class JsonReader;
class Template;
class Transform;
}  // namespace Engine

namespace Quillmont::Core::Effects {

class EffectPlayer;

// The registry of named effects, on the object the container instantiates. Each effect's
// template is loaded once from the effects folder ("Prefabs/Effects/" + name); each name keeps a
// pool of instances in least-recently-started-first order. A request takes the first instance
// that is not playing, else recycles the least recently started one once the pool holds the
// effect's MaxCount, else makes a new one. Pooled instances wait inactive under this object; an
// instance goes back there when it stops, when the every-frame check finds it finished, or when
// it is recycled. Pools never destroy their instances; one destroyed with its parent is forgotten.
//
// A name that is not in the list, or whose template is missing or carries no EffectPlayer on its
// root, is reported once (the warning "Effect prefab not found") and plays nothing.
class Effects final : public Engine::Component {
public:
    static constexpr const char* kDefaultEffectsPath = "Prefabs/Effects/";
    static constexpr const char* kNotFound = "Effect prefab not found";

    // Template fields: "effectsPath" (default "Prefabs/Effects/"), "effects": a list of
    // {"name", "maxCount" (default 1), "isStatic", "staticCount"}.
    void Read(Engine::JsonReader& reader);

    void SetEffectsPath(std::string path) { m_effectsPath = std::move(path); }
    const std::string& EffectsPath() const { return m_effectsPath; }
    void SetEffectsProperties(std::vector<EffectProperty> properties) {
        m_effectsProperties = std::move(properties);
    }
    const std::vector<EffectProperty>& EffectsProperties() const { return m_effectsProperties; }

    // An instance of the named effect, playing under `parent` (none: where it is) at the local
    // position and rotation; null when the effect cannot be made.
    EffectPlayer* PlayEffect(std::string_view name, Engine::Transform* parent, const glm::vec3& position,
                             const glm::quat& rotation);
    void StopAllActiveEffects();
    // Makes the start-up instances of the static effects.
    void CreateStaticEffects();

    int ActiveCount() const { return static_cast<int>(m_activeEffects.size()); }
    // The named effect's pool, least recently started first (empty when it has none).
    std::vector<EffectPlayer*> Pool(std::string_view name) const;

protected:
    void OnFrame() override;

private:
    struct Instance {
        Engine::Handle<EffectPlayer> player;
        Engine::Subscription onEnd;
        Engine::Subscription onDestroy;
    };
    struct EffectPool {
        EffectProperty property;
        std::vector<std::unique_ptr<Instance>> instances;
    };

    const EffectProperty* FindProperty(std::string_view name) const;
    std::shared_ptr<const Engine::Template> LoadTemplate(const EffectProperty& property);
    EffectPlayer* CreateInstance(const EffectProperty& property, EffectPool& pool);
    EffectPlayer* TakeFromPool(std::string_view name, EffectPool*& pool);
    void OnInstanceEnded(EffectPlayer& player);
    void OnInstanceDestroyed(EffectPlayer& player);
    void ForgetDead(EffectPool& pool);

    std::string m_effectsPath = kDefaultEffectsPath;
    std::vector<EffectProperty> m_effectsProperties;
    std::map<std::string, EffectPool, std::less<>> m_createdEffects;
    // Loaded templates by effect name; a failed load is kept as null, so it is reported once.
    std::map<std::string, std::shared_ptr<const Engine::Template>, std::less<>> m_templates;
    std::vector<std::string> m_reportedUnknown;
    std::vector<Engine::Handle<EffectPlayer>> m_activeEffects;
    std::vector<EffectPlayer*> m_finished;  // scratch of the every-frame check
};

}  // namespace Quillmont::Core::Effects
