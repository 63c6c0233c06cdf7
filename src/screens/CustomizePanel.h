#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/events/Subscription.h"
#include "engine/events/SubscriptionBag.h"
#include "engine/routines/RoutineHandle.h"
#include "engine/services/Injectable.h"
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
class UiTweenerComponent;
}  // namespace Quillmont::Core::Ui

class CoinManager;
class SDKManager;
class ShopItem;
class TabManager;

// The skin collection: a tab per catalogue with a cell per skin in display order. Owned skins are
// chosen, trial skins opened by an advert, and the random-unlock button buys a random closed skin
// of the tab at the tab's price; the get-coins button pays 50 crystals for an advert, credited at
// once, and flies ten crystals from the button to the counter, which opens for them and shows
// the new count from the first landing.
class CustomizePanel : public Quillmont::Core::Ui::UiPanelBase, public Engine::Injectable {
public:
    static constexpr int videoRewardCoins = 50;
    static constexpr int kVideoCrystalsFlying = 10;
    static constexpr int kVideoCrystalsSpacingMs = 30;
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
        // Where the crystals of the advert fly from; the counter's open and close (its Show and
        // Hide) and its bump at each landing (its Show).
        Engine::GameObject* coins = nullptr;
        Quillmont::Core::Ui::UiTweenerComponent* coinPanel = nullptr;
        Quillmont::Core::Ui::UiTweenerComponent* coinAnimation = nullptr;
    };
    void SetParts(const Parts& parts);
    // Builds one cell under `content` (the layout's cell template).
    using CellFactory = ShopItem& (*)(Engine::RectTransform& content);
    void SetCellFactory(CellFactory factory) { m_cellFactory = factory; }

    void Inject(Engine::ServiceContainer& container) override;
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
    // The first crystal of a flight leaves: the counter opens.
    void OnStartFly();
    void SetCoinPanelState(bool state);
    // A crystal landed: the count and a bump; the counter closes behind the last one.
    void OnCoinEndFly();
    // Bound to the close button; a second press while closing does nothing.
    void Close();
    // The cheat build's free unlock (the A key).
    void CheatUnlockItem();

    TabType CurTabType() const { return m_curTabType; }
    const std::vector<Engine::Handle<ShopItem>>& ShopItems() const { return m_shopItems; }
    // Whether the opening wait is over and the buttons act.
    bool IsReady() const { return m_ready; }
    bool IsCoinPanelOpened() const { return m_isCoinPanelOpened; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    SDKManager* Sdk() const;
    CoinManager* Coins();
    // Listens for the next flight's first crystal.
    void WaitForFlight();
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
    Engine::Handle<Engine::GameObject> m_coins;
    Engine::Handle<Quillmont::Core::Ui::UiTweenerComponent> m_coinPanel;
    Engine::Handle<Quillmont::Core::Ui::UiTweenerComponent> m_coinAnimation;
    CoinManager* m_coinManager = nullptr;
    CellFactory m_cellFactory = nullptr;
    std::vector<Engine::Handle<ShopItem>> m_shopItems;
    TabType m_curTabType = TabType::Skins;
    bool m_inAnimation = false;
    bool m_ready = false;
    bool m_closing = false;
    bool m_watchingCoins = false;
    bool m_isCoinPanelOpened = false;
    Engine::Subscription m_onStartFly;
    Engine::SubscriptionBag m_subscriptions;
    Engine::SubscriptionBag m_cellSubscriptions;
    Engine::RoutineHandle m_opening;
};
