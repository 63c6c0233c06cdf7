#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/tasks/Task.h"
#include "ui/UiPanelBase.h"

namespace Engine {
class Runtime;
}

namespace Quillmont::Core::Ui {

// Loads, initialises, shows, hides and unloads the panels, each kept in a scene named like it and
// loaded additively next to the game scene. One shared instance lives in the service container.
// Runs on the runtime current when it is used.
class UiManager {
public:
    // One scene load in flight.
    class AsyncLoadingSceneUi {
    public:
        AsyncLoadingSceneUi(Engine::AsyncOperationPtr operation, std::string panelType)
            : m_operation(std::move(operation)), m_panelType(std::move(panelType)) {}
        const Engine::AsyncOperationPtr& AsyncOperation() const { return m_operation; }
        const std::string& UiPanelType() const { return m_panelType; }

    private:
        Engine::AsyncOperationPtr m_operation;
        std::string m_panelType;
    };

    using UnloadCallback = std::function<void(const std::string&)>;

    UiManager();
    virtual ~UiManager();
    UiManager(const UiManager&) = delete;
    UiManager& operator=(const UiManager&) = delete;

    // Starts hiding a shown panel; its scene is unloaded once the hide animation has ended, unless
    // the panel keeps it.
    virtual void HidePanel(const std::string& hidePanelType);
    // Unloads a shown panel and shows it again from a fresh load; otherwise the same as ShowUiPanel.
    virtual void ReloadPanel(const std::string& uiPanelType, bool unloadCurrentOtherPanels);
    // A loaded panel is shown before the call returns; one that must load first is shown once its
    // load completes. With unloadCurrentOtherPanels every other loaded or loading panel is hidden
    // and unloaded. The current panel is not shown again; a panel still hiding (its animation or
    // its unload) is shown once the hide has ended, from a fresh load when its scene went.
    virtual void ShowUiPanel(const std::string& uiPanelType, bool unloadCurrentOtherPanels);
    // Starts loading the panel's scene without showing it.
    virtual void InitPanel(const std::string& uiPanelType);

    // DeInit, then unloads the scene; `callback` (may be empty) gets the name after the unload.
    void DeInitAsyncBasePanel(const std::string& uiPanelType, UnloadCallback callback);

    // The panel shown last; empty once it has been hidden, or before any show.
    const std::string& UiPanelType() const { return m_uiPanelType; }

    // For screens and tests: where a name stands.
    bool IsInited(const std::string& name) const { return m_initedPanels.count(name) != 0; }
    bool IsShowed(const std::string& name) const { return m_showedPanels.count(name) != 0; }
    bool IsLoading(const std::string& name) const { return m_loadingUi.count(name) != 0; }
    bool IsHiding(const std::string& name) const { return m_panelsToHide.count(name) != 0; }
    UiPanelBase* FindInitedUiPanel(const std::string& name) const;

private:
    using PanelMap = std::map<std::string, Engine::Handle<UiPanelBase>>;

    // Polls every few milliseconds while `busy(name)` holds; false once the manager has gone.
    static Engine::Task<bool> WaitWhile(std::weak_ptr<UiManager*> self, std::string name,
                                        bool (UiManager::*busy)(const std::string&) const);
    static Engine::Task<void> ShowRequest(std::weak_ptr<UiManager*> self, std::string name,
                                          bool unloadCurrentOtherPanels);
    void ShowUiPanelInternal(UiPanelBase& panel, bool unloadCurrentOtherPanels);
    void TryDeinitAsync(UiPanelBase& panel);
    void OnUiPanelLoaded(const AsyncLoadingSceneUi& record);
    bool IsUnloading(const std::string& name) const { return m_unloadingPanels.count(name) != 0; }
    bool IsLeaving(const std::string& name) const { return IsHiding(name) || IsUnloading(name); }

    PanelMap m_showedPanels;
    PanelMap m_panelsToHide;
    PanelMap m_initedPanels;
    std::set<std::string> m_loadingUi;
    std::set<std::string> m_targetUnloadPanels;
    // Panels whose scene unload has started and not completed: not to be shown in the meantime.
    // Scenes being unloaded, with the callbacks of every request for that unload.
    std::map<std::string, std::vector<UnloadCallback>> m_unloadingPanels;
    std::string m_uiPanelType;
    // Pending loads, unloads and show requests hold it weakly, so they stop once the manager is gone.
    std::shared_ptr<UiManager*> m_self;
};

}  // namespace Quillmont::Core::Ui
