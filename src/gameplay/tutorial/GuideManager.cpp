/*
 * Keeps a handle to one guide object and switches it active or inactive; with no live guide,
 * showing and hiding do nothing.
 */
#include "gameplay/tutorial/GuideManager.h"

#include "engine/assets/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/UiComponentTypes.h"

namespace Tutorial {

void GuideManager::ShowFirstGuide() {
    if (Engine::GameObject* guide = firstGuide.Get()) guide->SetActive(true);
}

void GuideManager::HideFirstGuide() {
    if (Engine::GameObject* guide = firstGuide.Get()) guide->SetActive(false);
}

void GuideManager::SetFirstGuide(Engine::GameObject* guide) {
    firstGuide = Engine::Handle<Engine::GameObject>(guide);
}

// Only stores the path. OnCreated looks it up, so this must run before then to have an effect.
void GuideManager::Read(Engine::JsonReader& reader) {
    if (auto path = reader.Optional("firstGuide")) m_firstGuidePath = path->String();
}

void GuideManager::OnCreated() {
    s_instance.Set(this);
    if (!m_firstGuidePath) return;
    // The path is resolved from this object's transform. A failed lookup is logged and leaves the
    // handle as it was.
    if (Engine::Transform* guide =
            Engine::UiComponentTypes::FindRelative(GetTransform(), *m_firstGuidePath)) {
        firstGuide = Engine::Handle<Engine::GameObject>(guide->GetGameObject());
    } else {
        Engine::Log::Error(GetGameObject().Name() + ": firstGuide \"" + *m_firstGuidePath +
                           "\" leads to no object");
    }
}

}  // namespace Tutorial
