/*
 * Extends the base panel manager with a record of the panel last shown in place of the others and
 * of the last one hidden, and announces each hide to listeners.
 */
#include "screens/GameUiManager.h"

#include "engine/core/Runtime.h"
#include "engine/services/ServiceContainer.h"
#include "ui/UiPanelBase.h"

void GameUiManager::Bind(Engine::ServiceContainer& container) {
    container.BindSingle<GameUiManager>().NonLazy();
    container.BindInterface<Quillmont::Core::Ui::UiManager, GameUiManager>();
}

void GameUiManager::ShowUiPanel(const std::string& panelName, bool unloadCurrentOtherPanels) {
    UiManager::ShowUiPanel(panelName, unloadCurrentOtherPanels);
    // A panel shown on top of the others leaves the current one as it was.
    if (unloadCurrentOtherPanels) m_currentPanel = panelName;
}

void GameUiManager::HidePanel(const std::string& panelName) {
    UiManager::HidePanel(panelName);
    // Stored before the event, so a listener that reads LastPanel gets this name.
    m_lastPanel = panelName;
    m_onPanelClose.Invoke(panelName);
}

bool GameUiManager::IsInAnimation() {
    for (auto* panel : Engine::Runtime::Current().FindObjectsOfType<Quillmont::Core::Ui::UiPanelBase>()) {
        if (IsShowed(panel->Scene()) && panel->IsInAnimation()) return true;
    }
    return false;
}
