#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/events/SubscriptionBag.h"
#include "engine/routines/RoutineHandle.h"
#include "screens/TabType.h"
#include "ui/UiPanelBase.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Quillmont::Core::Ui {
class ButtonController;
}

class SDKManager;
class ShopItem;
class TabManager;

// The skin collection: a tab per catalogue with a cell per skin in display order. Owned skins are
// chosen, trial skins opened by an advert, and the random-unlock button buys a random closed skin
// of the tab at the tab's price; the get-coins button pays 50 crystals for an advert.
class CustomizePanel : public Quillmont::Core::Ui::UiPanelBase {
public:
    static constexpr int videoRewardCoins = 50;
    static constexpr const char* kNotEnough = "金币不足";

    // Layout wiring.
    struct Parts {
        TabManager* tabManager = nullptr;
        Engine::RectTransform* content = nullptr;
        Engine::Text* currentLevel = nullptr;
        Engine::Image* background = nullptr;
        Quillmont::Core::Ui::ButtonController* randomUnlockBtn = nullptr;
        Quillmont::Core::Ui::ButtonController* getCoinsBtn = nullptr;
        Quillmont::Core::Ui::ButtonController* closeBtn = nullptr;
        Engine::Text* unlockCost = nullptr;
        Engine::RectTransform* money = nullptr;
        Engine::Text* diamonds = nullptr;
    };
    void SetParts(const Parts& parts);
    // Builds one cell under `content` (the layout's cell template).
    using CellFactory = ShopItem& (*)(Engine::RectTransform& content);
    void SetCellFactory(CellFactory factory) { m_cellFactory = factory; }

    void Init() override;
    void Hide(HideCompleted onCompleted) override;
    bool IsInAnimation() override { return m_inAnimation; }

    void OnTabChanged(TabType tabType);
    void OnShopItemClick(ShopItem& item);
    void RandomUnlockItem();
    void UnlockItem();
    void WatchVideoGetCoins();
    void CheckVideoAvailable();
    void SetUnlockText();
    void DeSelectActiveItemGraphic();
    void OnCoinEndFly();
    // Bound to the close button; a second press while closing does nothing.
    void Close();
    // The cheat build's free unlock (the A key).
    void CheatUnlockItem();

    TabType CurTabType() const { return m_curTabType; }
    const std::vector<Engine::Handle<ShopItem>>& ShopItems() const { return m_shopItems; }
    // Whether the opening wait is over and the buttons act.
    bool IsReady() const { return m_ready; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    SDKManager* Sdk() const;
    // A uniformly random Locked cell; none when there is none.
    ShopItem* RandomLockedItem() const;
    void OpenLockedItem(ShopItem& item);
    void ShowCrystals();

    Engine::Handle<TabManager> m_tabManager;
    Engine::Handle<Engine::RectTransform> m_content;
    Engine::Handle<Engine::Text> m_currentLevel;
    Engine::Handle<Engine::Image> m_background;
    Engine::Handle<Quillmont::Core::Ui::ButtonController> m_randomUnlockBtn;
    Engine::Handle<Quillmont::Core::Ui::ButtonController> m_getCoinsBtn;
    Engine::Handle<Quillmont::Core::Ui::ButtonController> m_closeBtn;
    Engine::Handle<Engine::Text> m_unlockCost;
    Engine::Handle<Engine::RectTransform> m_money;
    Engine::Handle<Engine::Text> m_diamonds;
    CellFactory m_cellFactory = nullptr;
    std::vector<Engine::Handle<ShopItem>> m_shopItems;
    TabType m_curTabType = TabType::Skins;
    bool m_inAnimation = false;
    bool m_ready = false;
    bool m_closing = false;
    bool m_watchingCoins = false;
    Engine::SubscriptionBag m_subscriptions;
    Engine::SubscriptionBag m_cellSubscriptions;
    Engine::RoutineHandle m_opening;
};
