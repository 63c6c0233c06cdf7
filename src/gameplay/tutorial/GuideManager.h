#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldInstance.h"

namespace Engine {
class GameObject;
class JsonReader;
}  // namespace Engine

namespace Tutorial {

// Shows or hides one designer-made guide object on request. The last one created is Instance().
//
// In data templates: { "type": "GuideManager", "firstGuide": "Guide" } (a path to the object).
class GuideManager final : public Engine::Component {
public:
    // None until one is created, and again once it is destroyed.
    static GuideManager* Instance() { return s_instance.Get(); }

    void ShowFirstGuide();
    void HideFirstGuide();

    Engine::GameObject* FirstGuide() const { return firstGuide.Get(); }
    void SetFirstGuide(Engine::GameObject* guide);

    void Read(Engine::JsonReader& reader);

protected:
    void OnCreated() override;

private:
    static inline Engine::WorldInstance<GuideManager> s_instance;

    Engine::Handle<Engine::GameObject> firstGuide;
    std::optional<std::string> m_firstGuidePath;
};

}  // namespace Tutorial
