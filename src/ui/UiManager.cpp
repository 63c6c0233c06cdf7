#include "ui/UiManager.h"

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Tasks.h"

namespace Quillmont::Core::Ui {

namespace {

constexpr int kLoadPollMilliseconds = 10;

Engine::SceneManager& Scenes() {
    return Engine::Runtime::Current().Scenes();
}

}  // namespace

UiManager::UiManager() : m_self(std::make_shared<UiManager*>(this)) {}

UiManager::~UiManager() = default;

UiPanelBase* UiManager::FindInitedUiPanel(const std::string& name) const {
    auto it = m_initedPanels.find(name);
    return it == m_initedPanels.end() ? nullptr : it->second.Get();
}

void UiManager::ShowUiPanel(const std::string& uiPanelType, bool unloadCurrentOtherPanels) {
    ShowRequest(m_self, uiPanelType, unloadCurrentOtherPanels).Forget();
}

Engine::Task<void> UiManager::ShowRequest(std::weak_ptr<UiManager*> self, std::string name,
                                          bool unloadCurrentOtherPanels) {
    auto alive = self.lock();
    if (!alive) co_return;
    UiManager* manager = *alive;
    if (name == manager->m_uiPanelType) co_return;
    // Still hiding, or its scene on the way out: kept and honoured once that has ended (from a
    // fresh load when the scene went), so a screen that hands back quickly to the panel it covered
    // does not leave the game with none.
    if (manager->IsLeaving(name)) {
        alive.reset();
        Engine::Task<bool> left = WaitWhile(self, name, &UiManager::IsLeaving);
        if (!co_await left) co_return;
        alive = self.lock();
        manager = *alive;
        if (name == manager->m_uiPanelType) co_return;
    }

    UiPanelBase* found = manager->FindInitedUiPanel(name);
    if (unloadCurrentOtherPanels) {
        for (const std::string& loading : manager->m_loadingUi) manager->m_targetUnloadPanels.insert(loading);
        for (const auto& [key, panel] : manager->m_initedPanels) manager->m_targetUnloadPanels.insert(key);
    }
    manager->m_targetUnloadPanels.erase(name);
    if (found) {
        manager->ShowUiPanelInternal(*found, unloadCurrentOtherPanels);
        co_return;
    }
    if (!manager->IsLoading(name)) manager->InitPanel(name);

    alive.reset();
    Engine::Task<bool> loaded = WaitWhile(self, name, &UiManager::IsLoading);
    if (!co_await loaded) co_return;
    alive = self.lock();
    manager = *alive;
    UiPanelBase* panel = manager->FindInitedUiPanel(name);
    // Gone, or marked for unloading by another request while this one waited: dropped.
    if (!panel) co_return;
    manager->ShowUiPanelInternal(*panel, unloadCurrentOtherPanels);
}

Engine::Task<bool> UiManager::WaitWhile(std::weak_ptr<UiManager*> self, std::string name,
                                        bool (UiManager::*busy)(const std::string&) const) {
    for (;;) {
        {
            // Not kept across the waits: the manager may go meanwhile.
            auto alive = self.lock();
            if (!alive) co_return false;
            if (!((*alive)->*busy)(name)) co_return true;
        }
        co_await Engine::Tasks::Delay(kLoadPollMilliseconds);
    }
}

void UiManager::ShowUiPanelInternal(UiPanelBase& panel, bool unloadCurrentOtherPanels) {
    const std::string name = panel.Scene();
    if (IsUnloading(name)) return;
    Engine::Handle<UiPanelBase> toShow(panel);
    if (unloadCurrentOtherPanels) {
        std::vector<std::string> toHide;
        for (const auto& [key, shown] : m_showedPanels) {
            if (m_targetUnloadPanels.count(key) != 0) toHide.push_back(key);
        }
        for (const std::string& key : toHide) {
            m_targetUnloadPanels.erase(key);
            HidePanel(key);
        }
    }
    if (!toShow) return;
    const std::string previous = m_uiPanelType;
    // Taken first: an overlay handler may hide or reload a panel, changing the map.
    std::vector<Engine::Handle<UiPanelBase>> others;
    for (const auto& [key, shown] : m_showedPanels) {
        if (key != name) others.push_back(shown);
    }
    // Shown already: under another panel, it comes back on top without a second show; on top
    // already (a second request that waited for the same load), nobody is told again.
    const bool shown = IsShowed(name);
    if (shown && name == previous) return;
    for (const auto& other : others) {
        if (UiPanelBase* p = other.Get()) p->ApplyOverlay(name);
    }
    if (shown) {
        m_uiPanelType = name;
        return;
    }
    if (!toShow) return;
    toShow->Show();
    if (toShow) toShow->ApplyOverlay(previous);
    m_showedPanels[name] = toShow;
    m_uiPanelType = name;
}

void UiManager::InitPanel(const std::string& uiPanelType) {
    if (IsInited(uiPanelType) || IsLoading(uiPanelType)) return;
    Engine::AsyncOperationPtr operation =
        Scenes().LoadSceneAsync(uiPanelType, Engine::LoadSceneMode::Additive);
    m_loadingUi.insert(uiPanelType);
    // The callback holds the operation weakly: the operation holds the callback, and a load the
    // runtime never finishes (it went first) must not keep both alive.
    std::weak_ptr<Engine::AsyncOperation> weakOperation = operation;
    operation->OnCompleted(
        [self = std::weak_ptr<UiManager*>(m_self), weakOperation, uiPanelType](Engine::AsyncOperation&) {
            if (auto alive = self.lock())
                (*alive)->OnUiPanelLoaded(AsyncLoadingSceneUi(weakOperation.lock(), uiPanelType));
        });
}

void UiManager::OnUiPanelLoaded(const AsyncLoadingSceneUi& record) {
    const std::string& name = record.UiPanelType();
    UiPanelBase* panel = nullptr;
    if (Engine::Scene* scene = Scenes().GetSceneByName(name)) {
        for (Engine::GameObject* root : scene->RootObjects()) {
            if ((panel = root->GetComponent<UiPanelBase>())) break;
        }
    }
    if (!panel) {
        // A failed load, or a scene without a panel: nothing to show; waiting requests give up.
        m_loadingUi.erase(name);
        m_targetUnloadPanels.erase(name);
        return;
    }
    Engine::Handle<UiPanelBase> handle(panel);
    panel->Init();
    m_initedPanels[name] = handle;
    m_loadingUi.erase(name);
    if (m_targetUnloadPanels.erase(name) != 0 && handle) TryDeinitAsync(*handle);
}

void UiManager::HidePanel(const std::string& hidePanelType) {
    if (IsHiding(hidePanelType) || !IsShowed(hidePanelType)) return;
    Engine::Handle<UiPanelBase> panel = m_showedPanels[hidePanelType];
    if (!panel) {
        m_showedPanels.erase(hidePanelType);
        return;
    }
    m_panelsToHide[hidePanelType] = panel;
    m_showedPanels.erase(hidePanelType);
    // Entered in the hiding map before the hide starts, so a hide that ends at once finds it there.
    panel->Hide([self = std::weak_ptr<UiManager*>(m_self)](UiPanelBase& hidden) {
        if (auto alive = self.lock()) (*alive)->TryDeinitAsync(hidden);
    });
    if (m_uiPanelType == hidePanelType) m_uiPanelType.clear();
}

void UiManager::TryDeinitAsync(UiPanelBase& panel) {
    if (panel.IsNotDeInitAsync()) {
        // Its scene stays, so nothing else would take it out of the hiding map: showable again.
        m_panelsToHide.erase(panel.Scene());
        return;
    }
    DeInitAsyncBasePanel(panel.Scene(), {});
}

void UiManager::DeInitAsyncBasePanel(const std::string& uiPanelType, UnloadCallback callback) {
    if (auto unloading = m_unloadingPanels.find(uiPanelType); unloading != m_unloadingPanels.end()) {
        // One unload serves every request made while it runs; each caller still hears of its end.
        if (callback) unloading->second.push_back(std::move(callback));
        return;
    }
    if (UiPanelBase* panel = FindInitedUiPanel(uiPanelType)) panel->DeInit();
    auto& callbacks = m_unloadingPanels[uiPanelType];
    if (callback) callbacks.push_back(std::move(callback));
    Engine::AsyncOperationPtr operation = Scenes().UnloadSceneAsync(uiPanelType);
    operation->OnCompleted([self = std::weak_ptr<UiManager*>(m_self), uiPanelType](Engine::AsyncOperation&) {
        auto alive = self.lock();
        if (!alive) return;
        UiManager* manager = *alive;
        Engine::Log::Info("Unload async operation " + uiPanelType);
        manager->m_initedPanels.erase(uiPanelType);
        manager->m_showedPanels.erase(uiPanelType);
        manager->m_panelsToHide.erase(uiPanelType);
        std::vector<UnloadCallback> waiting;
        if (auto it = manager->m_unloadingPanels.find(uiPanelType); it != manager->m_unloadingPanels.end()) {
            waiting = std::move(it->second);
            manager->m_unloadingPanels.erase(it);
        }
        for (const UnloadCallback& done : waiting) done(uiPanelType);
    });
}

void UiManager::ReloadPanel(const std::string& uiPanelType, bool unloadCurrentOtherPanels) {
    if (!IsShowed(uiPanelType)) {
        ShowUiPanel(uiPanelType, unloadCurrentOtherPanels);
        return;
    }
    if (UiPanelBase* panel = m_showedPanels[uiPanelType].Get()) panel->Hide({});
    DeInitAsyncBasePanel(uiPanelType, [self = std::weak_ptr<UiManager*>(m_self),
                                       unloadCurrentOtherPanels](const std::string& name) {
        if (auto alive = self.lock()) (*alive)->ShowUiPanel(name, unloadCurrentOtherPanels);
    });
    if (m_uiPanelType == uiPanelType) m_uiPanelType.clear();
}

}  // namespace Quillmont::Core::Ui
