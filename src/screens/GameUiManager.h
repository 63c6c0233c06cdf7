#pragma once

#include <any>
#include <string>

#include "engine/events/Event.h"
#include "ui/UiManager.h"

// The game's panel manager: the panel manager that also knows the current and the last closed
// panel, tells who listens when a panel closes, and carries one panel's hand-over to the next in
// Data (a BonusPanelData while a bonus level is set up or played, a colour set after a colours
// reward). Bound once in the container, as itself and as the UiManager every panel gets.
class GameUiManager final : public Quillmont::Core::Ui::UiManager {
public:
    // Binds the one shared instance under both types.
    static void Bind(Engine::ServiceContainer& container);

    void ShowUiPanel(const std::string& panelName, bool unloadCurrentOtherPanels) override;
    void HidePanel(const std::string& panelName) override;
    // True while any shown panel plays an animation.
    bool IsInAnimation();

    const std::string& CurrentPanel() const { return m_currentPanel; }
    const std::string& LastPanel() const { return m_lastPanel; }
    std::any& Data() { return m_data; }
    const std::any& Data() const { return m_data; }
    void SetData(std::any data) { m_data = std::move(data); }
    Engine::Event<const std::string&>& OnPanelClose() { return m_onPanelClose; }

private:
    std::string m_currentPanel;
    std::string m_lastPanel;
    std::any m_data;
    Engine::Event<const std::string&> m_onPanelClose;
};
