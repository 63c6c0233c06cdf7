#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/services/ServiceContainer.h"
#include "ui/AnimTypeEvent.h"

namespace Engine {
class GameObject;
}

namespace Quillmont::Core::Ui {

// Base of every panel. A panel is the root object of a scene named like it; UiManager loads that
// scene, calls Init once, then Show/ApplyOverlay/Hide over its shows, and DeInit before unloading.
class UiPanelBase : public Engine::Component {
public:
    using HideCompleted = std::function<void(UiPanelBase&)>;

    // Once, right after the panel's scene has loaded: puts the main camera on the panel's own canvas.
    virtual void Init();
    // Just before the panel's scene is unloaded.
    virtual void DeInit() {}
    // Never called by the manager.
    virtual void Reset() {}
    // `panelType` has just come up over this shown panel; a panel being shown is told the panel that
    // was current before it (possibly empty).
    virtual void ApplyOverlay(const std::string& panelType) { (void)panelType; }
    // Activates the content root and plays the show animation.
    virtual void Show();
    // Plays the hide animation; once everything it started has ended, deactivates the content root
    // and calls `onCompleted` (when set) with the panel.
    virtual void Hide(HideCompleted onCompleted);
    virtual bool IsInAnimation() { return false; }

    // The name of the scene holding the panel: its key in the manager.
    const std::string& Scene() const;
    // The scene stays loaded after the panel has hidden.
    bool IsNotDeInitAsync() const { return m_isNotDeInitAsync; }
    void SetNotDeInitAsync(bool keep) { m_isNotDeInitAsync = keep; }
    // The content root; may be none.
    Engine::GameObject* Dummy() const { return m_dummy.Get(); }
    void SetDummy(Engine::GameObject* dummy);
    // Layouts attach the show/hide players here.
    AnimTypeEvent& ShowHideEvent() { return m_showHide; }

protected:
    // The object the game's service container holds of type T under `key` (null, logged, when none).
    template <class T>
    T* GetParam(std::string_view key) {
        return GetRuntime().template Module<Engine::ServiceContainer>().template Resolve<T>(key);
    }

private:
    bool m_isNotDeInitAsync = false;
    Engine::Handle<Engine::GameObject> m_dummy;
    AnimTypeEvent m_showHide;
};

}  // namespace Quillmont::Core::Ui
