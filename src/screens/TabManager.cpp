/*
 * Routes tab clicks and ChooseTab through OnTabClick, which updates every live tab before it
 * announces the type.
 */
#include "screens/TabManager.h"

#include <string>

#include "engine/log/Log.h"
#include "screens/Tab.h"

void TabManager::AddTab(Tab& tab) {
    m_tabs.emplace_back(tab);
    // While disabled, the tab is only listed, and OnEnabled subscribes to it later; subscribing
    // here too would handle each click twice.
    if (IsActiveAndEnabled()) m_subscriptions.Add(tab.OnClick.Subscribe([this](Tab& t) { OnTabClick(t); }));
}

void TabManager::ChooseTab(TabType type) {
    for (const auto& handle : m_tabs) {
        if (Tab* tab = handle.Get(); tab && tab->GetTabType() == type) {
            OnTabClick(*tab);
            return;
        }
    }
    Engine::Log::Error("No availbale tab with type " + std::to_string(static_cast<int>(type)));
}

void TabManager::OnTabClick(Tab& tab) {
    for (const auto& handle : m_tabs) {
        // Choosing the tab that is already active still raises OnTabChanged.
        if (Tab* other = handle.Get()) other->SetState(other == &tab);
    }
    OnTabChanged.Invoke(tab.GetTabType());
}

void TabManager::OnEnabled() {
    for (const auto& handle : m_tabs) {
        if (Tab* tab = handle.Get())
            m_subscriptions.Add(tab->OnClick.Subscribe([this](Tab& t) { OnTabClick(t); }));
    }
}

void TabManager::OnDisabled() {
    m_subscriptions.Clear();
}
