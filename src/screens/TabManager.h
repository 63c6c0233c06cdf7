#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/events/Event.h"
#include "engine/events/SubscriptionBag.h"
#include "screens/TabType.h"

class Tab;

// Keeps one of its tabs chosen: a click on a tab raises that tab and lowers the others, then
// OnTabChanged tells the type. Listens to the tabs only while enabled.
class TabManager : public Engine::Component {
public:
    void AddTab(Tab& tab);
    // Clicks the first tab of that type; logs an error when there is none.
    void ChooseTab(TabType type);
    void OnTabClick(Tab& tab);

    Engine::Event<TabType> OnTabChanged;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    std::vector<Engine::Handle<Tab>> m_tabs;
    Engine::SubscriptionBag m_subscriptions;
};
