/*
 * Turns effect names into playing instances and recycles them. PlayEffect finds or makes the pool
 * for a name, takes an idle player, the longest-running one or a new instance from it, plays it
 * and lists it as active. Players report back through events: an ended one is deactivated and put
 * back under the registry, a destroyed one is dropped from its pool. OnFrame stops active players
 * whose content has run out, which sends them back the same way.
 */
#include "effects/framework/Effects.h"

#include <algorithm>

#include "effects/framework/AudioPlayer.h"
#include "effects/framework/CompositePlayer.h"
#include "effects/framework/EffectConfigComponent.h"
#include "effects/framework/EffectPlayer.h"
#include "effects/framework/MultiEffectConfigComponent.h"
#include "effects/framework/ParticlePlayer.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/UiComponentTypes.h"

namespace Quillmont::Core::Effects {

namespace {
// Initialising this constant does the registration; its value is not used. A template field added
// to one of these Read methods needs its key here too.
[[maybe_unused]] const bool kRegistered = [] {
    // The players and configs that effect templates carry register with the registry, which is
    // linked in wherever effects play.
    Engine::UiComponentTypes::Add<Effects>("Effects", {"effectsPath", "effects"});
    Engine::UiComponentTypes::Add<ParticlePlayer>("ParticlePlayer", {});
    Engine::UiComponentTypes::Add<AudioPlayer>(
        "AudioPlayer", {"fadeTime", "fadeRealTime", "startVolume", "endVolume", "withStop"});
    Engine::UiComponentTypes::Add<CompositePlayer>("CompositePlayer", {});
    Engine::UiComponentTypes::Add<EffectConfigComponent>("EffectConfigComponent", {"effectName", "parent"});
    Engine::UiComponentTypes::Add<MultiEffectConfigComponent>("MultiEffectConfigComponent", {"effects"});
    return true;
}();
}  // namespace

void Effects::Read(Engine::JsonReader& reader) {
    if (auto path = reader.Optional("effectsPath")) m_effectsPath = path->String();
    if (auto list = reader.Optional("effects")) {
        // A list in the template replaces the whole earlier one; without the field the current
        // list stays.
        m_effectsProperties.clear();
        for (Engine::JsonReader entry : list->Array()) {
            Engine::UiComponentTypes::CheckKeys(entry, {"name", "maxCount", "isStatic", "staticCount"});
            const std::string name = entry.Field("name").String();
            if (name.empty()) entry.Field("name").Fail("an effect name");
            const int maxCount = entry.Optional("maxCount") ? entry.Field("maxCount").Int() : 1;
            if (maxCount < 1) entry.Field("maxCount").Fail("a pool size of at least 1");
            const bool isStatic = entry.Optional("isStatic") ? entry.Field("isStatic").Bool() : false;
            const int staticCount = entry.Optional("staticCount") ? entry.Field("staticCount").Int() : 0;
            if (staticCount < 0) entry.Field("staticCount").Fail("a count of 0 or more");
            // An entry with only a name gets a pool size of 1, is not static and has a static
            // count of 0.
            m_effectsProperties.emplace_back(name, maxCount, isStatic, staticCount);
        }
    }
}

// The search runs in list order, so with duplicate names the first entry wins.
const EffectProperty* Effects::FindProperty(std::string_view name) const {
    for (const EffectProperty& property : m_effectsProperties) {
        if (property.EffectName() == name) return &property;
    }
    return nullptr;
}

std::shared_ptr<const Engine::Template> Effects::LoadTemplate(const EffectProperty& property) {
    if (auto it = m_templates.find(property.EffectName()); it != m_templates.end()) return it->second;
    // The two parts are joined without a separator, so the configured path has to end in its own:
    // "Fx/" and "Pulse" give "Fx/Pulse".
    const std::string path = m_effectsPath + property.EffectName();
    std::shared_ptr<const Engine::Template> tmpl = Engine::Assets::LoadTemplate(path);
    if (!tmpl) Engine::Log::Warning(std::string(kNotFound) + ": \"" + path + "\"");
    // A failed load is stored as null too, so a missing template is searched for and warned about
    // once, and later requests return at the lookup above.
    m_templates.emplace(property.EffectName(), tmpl);
    return tmpl;
}

EffectPlayer* Effects::CreateInstance(const EffectProperty& property, EffectPool& pool) {
    std::shared_ptr<const Engine::Template> tmpl = LoadTemplate(property);
    if (!tmpl) return nullptr;
    Engine::GameObject& object = GetRuntime().Instantiate(*tmpl, &GetTransform());
    // New instances wait inactive under the registry until Play places and activates them.
    object.SetActive(false);
    auto* player = object.GetComponent<EffectPlayer>();
    if (!player) {
        // Reported like a missing template, and remembered as one, so it is said once.
        Engine::Log::Warning(std::string(kNotFound) + ": \"" + tmpl->Path() +
                             "\" has no effect player on its root");
        m_templates[property.EffectName()] = nullptr;
        GetRuntime().Destroy(object);
        return nullptr;
    }
    auto instance = std::make_unique<Instance>();
    instance->player = Engine::Handle<EffectPlayer>(player);
    // The callbacks hold the registry by handle rather than by raw pointer, so an event that
    // arrives after it is gone does nothing.
    Engine::Handle<Effects> self(this);
    instance->onEnd = player->EndEffect.Subscribe([self](EffectPlayer& p) {
        if (Effects* effects = self.Get()) effects->OnInstanceEnded(p);
    });
    instance->onDestroy = player->DestroyEffect.Subscribe([self](EffectPlayer& p) {
        if (Effects* effects = self.Get()) effects->OnInstanceDestroyed(p);
    });
    pool.instances.push_back(std::move(instance));
    return player;
}

void Effects::ForgetDead(EffectPool& pool) {
    std::erase_if(pool.instances, [](const std::unique_ptr<Instance>& i) { return !i->player; });
}

EffectPlayer* Effects::TakeFromPool(std::string_view name, EffectPool*& poolOut) {
    auto it = m_createdEffects.find(name);
    if (it == m_createdEffects.end()) {
        const EffectProperty* property = FindProperty(name);
        if (!property) {
            // Each unknown name is remembered after its first warning, so an effect requested
            // every frame does not fill the log.
            if (std::find(m_reportedUnknown.begin(), m_reportedUnknown.end(), name) ==
                m_reportedUnknown.end()) {
                m_reportedUnknown.emplace_back(name);
                Engine::Log::Warning(std::string(kNotFound) + ": \"" + std::string(name) +
                                     "\" is not in the list of effects");
            }
            return nullptr;
        }
        it = m_createdEffects.emplace(std::string(name), EffectPool{*property, {}}).first;
    }
    EffectPool& pool = it->second;
    poolOut = &pool;
    // Entries whose player is gone are removed first; the loop below relies on this when it uses
    // the pointers without a null check.
    ForgetDead(pool);
    for (const auto& instance : pool.instances) {
        EffectPlayer* player = instance->player.Get();
        // The player itself is asked, so one whose content has just run out can be reused before
        // OnFrame has stopped it.
        if (!player->IsPlaying()) return player;
    }
    // With a pool size of 2 and A started before B, both still playing, a third request stops A
    // and uses it again. Below the limit, a busy pool grows by a new instance.
    if (!pool.instances.empty() && static_cast<int>(pool.instances.size()) >= pool.property.MaxCount()) {
        // The least recently started: stopping it hands it back before it plays again.
        EffectPlayer* oldest = pool.instances.front()->player.Get();
        oldest->Stop();
        if (oldest == pool.instances.front()->player.Get()) return oldest;
    }
    return CreateInstance(pool.property, pool);
}

EffectPlayer* Effects::PlayEffect(std::string_view name, Engine::Transform* parent, const glm::vec3& position,
                                  const glm::quat& rotation) {
    EffectPool* pool = nullptr;
    EffectPlayer* player = TakeFromPool(name, pool);
    if (!player || !pool) return nullptr;
    Engine::Handle<EffectPlayer> handle(player);
    player->Play(parent, position, rotation);
    // Activating the object can run other code, so the handle checks that the player still exists
    // before it is listed.
    if (!handle) return nullptr;
    // A player reused before OnFrame stopped it is still in the list, and must not be entered
    // twice.
    if (std::find(m_activeEffects.begin(), m_activeEffects.end(), handle) == m_activeEffects.end()) {
        m_activeEffects.push_back(handle);
    }
    auto at =
        std::find_if(pool->instances.begin(), pool->instances.end(),
                     [player](const std::unique_ptr<Instance>& i) { return i->player.Get() == player; });
    // Moves the player just started to the back and keeps the order of the rest: playing A turns
    // A, B, C into B, C, A. TakeFromPool relies on this when it recycles the front entry.
    if (at != pool->instances.end()) std::rotate(at, at + 1, pool->instances.end());
    return player;
}

void Effects::StopAllActiveEffects() {
    // Stop leads to OnInstanceEnded, which erases from m_activeEffects, so the loop runs over a
    // copy. The copy holds handles because stopping one effect may destroy another.
    const std::vector<Engine::Handle<EffectPlayer>> snapshot = m_activeEffects;
    for (const auto& handle : snapshot) {
        if (EffectPlayer* player = handle.Get()) player->Stop();
    }
    std::erase_if(m_activeEffects, [](const Engine::Handle<EffectPlayer>& h) { return !h; });
}

void Effects::CreateStaticEffects() {
    for (const EffectProperty& property : m_effectsProperties) {
        if (!property.IsStatic()) continue;
        auto it = m_createdEffects.find(property.EffectName());
        if (it == m_createdEffects.end()) {
            it = m_createdEffects.emplace(property.EffectName(), EffectPool{property, {}}).first;
        }
        for (int i = 0; i < property.StaticCount(); ++i) {
            // A null result means the template is missing or has no player on its root, so further
            // tries would fail as well. Only StaticCount limits this loop; MaxCount is not
            // consulted here.
            if (!CreateInstance(property, it->second)) break;
        }
    }
}

// Lists the live players of one effect, playing or idle, with the least recently started first. A
// name without a pool gives an empty list, and no pool is made for it.
std::vector<EffectPlayer*> Effects::Pool(std::string_view name) const {
    std::vector<EffectPlayer*> out;
    auto it = m_createdEffects.find(name);
    if (it == m_createdEffects.end()) return out;
    for (const auto& instance : it->second.instances) {
        if (EffectPlayer* player = instance->player.Get()) out.push_back(player);
    }
    return out;
}

void Effects::OnInstanceEnded(EffectPlayer& player) {
    Engine::GameObject& object = player.GetGameObject();
    object.SetActive(false);
    // The instance comes back under the registry so that it does not disappear with the parent it
    // was played on. The move is skipped while either object is being destroyed.
    if (object.GetTransform().Parent() != &GetTransform() && !IsDestroying() && !object.IsDestroying()) {
        object.GetTransform().SetParent(&GetTransform(), false);
    }
    // Handles that have gone empty are cleared out in the same pass.
    std::erase_if(m_activeEffects,
                  [&player](const Engine::Handle<EffectPlayer>& h) { return !h || h.Get() == &player; });
}

void Effects::OnInstanceDestroyed(EffectPlayer& player) {
    std::erase_if(m_activeEffects,
                  [&player](const Engine::Handle<EffectPlayer>& h) { return !h || h.Get() == &player; });
    // The event does not say which pool the player belongs to, so each one is searched.
    for (auto& [name, pool] : m_createdEffects) {
        // Dropping the entry drops its subscriptions with it.
        std::erase_if(pool.instances,
                      [&player](const std::unique_ptr<Instance>& i) { return i->player.Get() == &player; });
    }
}

void Effects::OnFrame() {
    if (m_activeEffects.empty()) return;
    m_finished.clear();
    for (const auto& handle : m_activeEffects) {
        // Audio and composite players derive IsPlaying from their content, so it can turn false
        // without a call to Stop. Such players are still active objects and have not yet fired
        // EndEffect.
        if (EffectPlayer* player = handle.Get(); player && !player->IsPlaying()) m_finished.push_back(player);
    }
    std::erase_if(m_activeEffects, [](const Engine::Handle<EffectPlayer>& h) { return !h; });
    if (m_finished.empty()) return;
    // The players are gathered first because Stop changes m_activeEffects through OnInstanceEnded.
    // They are then held by handle, so one destroyed while another is being stopped is skipped.
    std::vector<Engine::Handle<EffectPlayer>> snapshot(m_finished.begin(), m_finished.end());
    for (const auto& handle : snapshot) {
        if (EffectPlayer* player = handle.Get()) player->Stop();
    }
}

}  // namespace Quillmont::Core::Effects
