/*
 * Runs the shop window where the player picks and unlocks pop-it skins and table backs. Init fills
 * the level label, locks touch and chooses the Skins tab; half a second later a routine wires the
 * unlock and crystal buttons. OnTabChanged is the hub: it throws away the old cells and builds new
 * ones from the catalogue, and an unlock goes back through it so the display matches the data.
 * m_shopItems holds the current cells, which selecting and random unlocking search. Button,
 * purchase and video callbacks hold a handle to the panel, since it may be gone when they run.
 */
#include "screens/CustomizePanel.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "core/game/DataManager.h"
#include "effects/CoinManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/routines/Routines.h"
#include "engine/routines/Wait.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceContainer.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/TouchLock.h"
#include "platform/AndroidManager.h"
#include "platform/AudioManager.h"
#include "platform/BriskoAdsType.h"
#include "platform/SDKManager.h"
#include "progression/PopItSkinData.h"
#include "progression/TableSkinData.h"
#include "screens/ShopItem.h"
#include "screens/TabManager.h"
#include "ui/ButtonController.h"
#include "ui/GameScenes.h"
#include "ui/UiManager.h"
#include "ui/UiTweenerComponent.h"

using Quillmont::Core::Ui::ButtonController;

namespace {

// Cells for a catalogue's skins in display order: for each index the first owned skin, else the
// first trial skin, else the first closed skin that carries it.
template <class Catalogue, class Add>
void BuildCells(const Catalogue& catalogue, Add&& add) {
    // The three lists are fetched once, before the loop. An index 3 present in both the open and
    // the closed list gives one cell, the open one; an index found in none of them gives no cell.
    const auto open = catalogue.GetOpenItems();
    const auto trial = catalogue.GetTryItems();
    const auto closed = catalogue.GetCloseItems();
    auto find = [](const auto& list, int index) -> BaseSkinItem* {
        for (auto* item : list) {
            if (item->Index == index) return item;
        }
        return nullptr;
    };
    for (int i = 0; i < catalogue.AllItemsNums(); ++i) {
        if (BaseSkinItem* skin = find(open, i)) {
            add(*skin, skin->IsSelect() ? ShopItemType::Active : ShopItemType::NonActive);
        } else if (BaseSkinItem* skin = find(trial, i)) {
            add(*skin, ShopItemType::Ads);
        } else if (BaseSkinItem* skin = find(closed, i)) {
            add(*skin, ShopItemType::Locked);
        }
    }
}

}  // namespace

void CustomizePanel::SetParts(const Parts& parts) {
    // A null part leaves the present handle as it is, so a caller may fill in just a few.
    if (parts.tabManager) m_tabManager = *parts.tabManager;
    if (parts.content) m_content = *parts.content;
    if (parts.currentLevel) m_currentLevel = *parts.currentLevel;
    if (parts.background) m_background = *parts.background;
    if (parts.randomUnlockBtn) m_randomUnlockBtn = *parts.randomUnlockBtn;
    if (parts.getCoinsBtn) m_getCoinsBtn = *parts.getCoinsBtn;
    if (parts.closeBtn) m_closeBtn = *parts.closeBtn;
    if (parts.unlockCost) m_unlockCost = *parts.unlockCost;
    if (parts.money) m_money = *parts.money;
    if (parts.diamonds) m_diamonds = *parts.diamonds;
    if (parts.coins) m_coins = *parts.coins;
    if (parts.coinPanel) m_coinPanel = *parts.coinPanel;
    if (parts.coinAnimation) m_coinAnimation = *parts.coinAnimation;
}

void CustomizePanel::Inject(Engine::ServiceContainer& container) {
    m_coinManager = container.TryResolve<CoinManager>();
}

CoinManager* CustomizePanel::Coins() {
    // Tries again when injection found nothing or has not run yet, so OnEnabled can call it either
    // way. A miss is not remembered: the next call looks again.
    if (!m_coinManager) {
        if (auto* container = GetRuntime().FindModule<Engine::ServiceContainer>())
            m_coinManager = container->TryResolve<CoinManager>();
    }
    return m_coinManager;
}

SDKManager* CustomizePanel::Sdk() const {
    auto* container = GetRuntime().FindModule<Engine::ServiceContainer>();
    return container ? container->TryResolve<SDKManager>() : nullptr;
}

void CustomizePanel::OnEnabled() {
    // The cells of the first tab come through this subscription, as Init builds none itself. Both
    // handlers capture this, so they have to end in OnDisabled.
    if (TabManager* tabs = m_tabManager.Get())
        m_subscriptions.Add(tabs->OnTabChanged.Subscribe([this](TabType type) { OnTabChanged(type); }));
    if (CoinManager* coins = Coins())
        m_subscriptions.Add(coins->OnAnyCoinEndFly().Subscribe([this] { OnCoinEndFly(); }));
}

void CustomizePanel::OnDisabled() {
    m_subscriptions.Clear();
}

void CustomizePanel::Init() {
    UiPanelBase::Init();
    CheckVideoAvailable();
    Game::DataManager* hub = Game::DataManager::Instance();
    ::PlayerData* player = hub ? hub->PlayerData() : nullptr;
    if (Engine::Text* level = m_currentLevel.Get(); level && player)
        level->SetText("关卡 " + std::to_string(player->Level()));
    m_curTabType = TabType::Skins;
    if (TabManager* tabs = m_tabManager.Get()) tabs->ChooseTab(TabType::Skins);
    // Paired with the UnlockTouch at the end of Hide; a panel that is initialised but not hidden
    // leaves touch locked.
    TouchLock::LockTouch();
    m_inAnimation = true;
    // The backdrop swallows no touch meant for the table while the window flies in.
    if (Engine::Image* background = m_background.Get()) background->SetRaycastTarget(false);
    if (ButtonController* close = m_closeBtn.Get()) {
        close->SetButtonLogic([self = Engine::Handle<CustomizePanel>(*this)] {
            if (CustomizePanel* p = self.Get()) p->Close();
        });
    }
    // The lambda captures nothing and takes the handle as a parameter: a coroutine copies its
    // parameters into its frame, whereas captures would sit in this temporary lambda, which is
    // destroyed before the wait is over.
    m_opening = Engine::StartRoutine(*this, [](Engine::Handle<CustomizePanel> self) -> Engine::Routine {
        co_await Engine::Wait::RealSeconds(0.5f);
        CustomizePanel* p = self.Get();
        if (!p) co_return;
        p->m_inAnimation = false;
        p->m_ready = true;
        if (Engine::Image* background = p->m_background.Get()) background->SetRaycastTarget(true);
        if (ButtonController* unlock = p->m_randomUnlockBtn.Get()) {
            unlock->SetButtonLogic([self] {
                if (CustomizePanel* q = self.Get()) q->RandomUnlockItem();
            });
        }
        if (ButtonController* coins = p->m_getCoinsBtn.Get()) {
            coins->SetButtonLogic([self] {
                if (CustomizePanel* q = self.Get()) q->WatchVideoGetCoins();
            });
        }
        p->ShowCrystals();
        if (CoinManager* coins = p->Coins()) {
            // Reset also drops start-of-flight listeners, so WaitForFlight has to come after it.
            coins->Reset();
            coins->SetCoinPanel(p->m_money ? &p->m_money->GetTransform() : nullptr);
        }
        p->WaitForFlight();
    }(Engine::Handle<CustomizePanel>(*this)));
}

void CustomizePanel::WaitForFlight() {
    CoinManager* coins = Coins();
    if (!coins) return;
    // One wait serves one flight: OnStartFly ends it, and a new call is needed before the counter
    // can open for the next.
    m_onStartFly = coins->OnStartFly().Subscribe([self = Engine::Handle<CustomizePanel>(*this)] {
        if (CustomizePanel* p = self.Get()) p->OnStartFly();
    });
}

void CustomizePanel::OnStartFly() {
    m_onStartFly.Reset();
    SetCoinPanelState(true);
}

void CustomizePanel::SetCoinPanelState(bool state) {
    if (m_isCoinPanelOpened == state) return;
    m_isCoinPanelOpened = state;
    if (auto* counter = m_coinPanel.Get())
        counter->PlayByType(state ? Quillmont::Core::Ui::AnimType::Show : Quillmont::Core::Ui::AnimType::Hide,
                            {});
}

void CustomizePanel::Hide(HideCompleted onCompleted) {
    // A flight that begins now must not open the counter on a panel that is leaving.
    m_onStartFly.Reset();
    m_inAnimation = true;
    UiPanelBase::Hide([onCompleted = std::move(onCompleted)](UiPanelBase& panel) {
        // Touch returns when the base class reports the hide as complete, and the caller's
        // callback comes last, once the flag and the lock are already cleared.
        static_cast<CustomizePanel&>(panel).m_inAnimation = false;
        TouchLock::UnlockTouch();
        if (onCompleted) onCompleted(panel);
    });
}

void CustomizePanel::OnTabChanged(TabType tabType) {
    m_curTabType = tabType;
    // Clicks are cut off before the cells go, so that none reaches the panel from a cell on its
    // way out.
    m_cellSubscriptions.Clear();
    m_shopItems.clear();
    if (Engine::RectTransform* content = m_content.Get()) {
        Engine::Transform& parent = content->GetTransform();
        // Children are gathered first: deactivating and destroying while walking the parent by
        // index could shift the list under the loop.
        std::vector<Engine::Handle<Engine::GameObject>> children;
        for (int i = 0; i < parent.ChildCount(); ++i)
            children.emplace_back(parent.GetChild(i)->GetGameObject());
        for (const auto& child : children) {
            // Out of the grid at once; gone at the end of the frame.
            if (Engine::GameObject* object = child.Get()) {
                object->SetActive(false);
                GetRuntime().Destroy(*object);
            }
        }
    }
    Game::DataManager* hub = Game::DataManager::Instance();
    if (!hub) return;
    Engine::RectTransform* content = m_content.Get();
    // Captures locals by reference, which holds because BuildCells calls it within this method and
    // keeps no copy.
    auto add = [&](BaseSkinItem& skin, ShopItemType type) {
        if (!content || !m_cellFactory) return;
        ShopItem& cell = m_cellFactory(*content);
        cell.Init(skin);
        switch (type) {
            case ShopItemType::Active:
                cell.SetSelectedGraphic();
                break;
            case ShopItemType::NonActive:
                cell.SetNonActiveGraphic();
                break;
            case ShopItemType::Ads:
                cell.SetAdsGraphic();
                break;
            case ShopItemType::Locked:
                cell.SetLockGraphic();
                break;
        }
        m_cellSubscriptions.Add(
            cell.OnClickEvent.Subscribe([this](ShopItem& item) { OnShopItemClick(item); }));
        m_shopItems.emplace_back(cell);
    };
    switch (tabType) {
        case TabType::Skins:
            if (hub->PopItSkinData()) BuildCells(*hub->PopItSkinData(), add);
            break;
        case TabType::Backs:
            if (hub->TableSkinData()) BuildCells(*hub->TableSkinData(), add);
            break;
        default:
            throw std::out_of_range("tabType");
    }
    SetUnlockText();
    bool anyLocked = false;
    for (const auto& handle : m_shopItems) {
        if (ShopItem* item = handle.Get(); item && item->GetShopItemType() == ShopItemType::Locked)
            anyLocked = true;
    }
    // With no locked cell on this tab there is nothing to draw from, so the button goes away; each
    // rebuild decides again.
    if (ButtonController* unlock = m_randomUnlockBtn.Get()) unlock->GetGameObject().SetActive(anyLocked);
}

void CustomizePanel::OnShopItemClick(ShopItem& item) {
    BaseSkinItem* skin = item.GetBaseSkinItem();
    if (!skin) return;
    switch (item.GetShopItemType()) {
        case ShopItemType::Active:
        case ShopItemType::Locked:
            return;
        case ShopItemType::NonActive:
            // The old selection is cleared first. DeSelectActiveItemGraphic stops at the first
            // active cell, so marking the new one beforehand could clear that one instead.
            DeSelectActiveItemGraphic();
            item.SetSelectedGraphic();
            skin->Select();
            return;
        case ShopItemType::Ads:
            DeSelectActiveItemGraphic();
            item.SetSelectedGraphic();
            skin->Open();
            return;
    }
}

void CustomizePanel::RandomUnlockItem() {
    Game::DataManager* hub = Game::DataManager::Instance();
    if (!hub) return;
    const Engine::Handle<CustomizePanel> self(*this);
    // The purchase may answer after the panel has gone, hence the handles. The error sound needs
    // no panel and plays regardless; the tip does need one.
    auto succ = [self] {
        if (CustomizePanel* p = self.Get()) p->UnlockItem();
    };
    auto fail = [self] {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundErrorBuySkin();
        if (CustomizePanel* p = self.Get()) {
            if (SDKManager* sdk = p->Sdk()) sdk->ShowTips(kNotEnough);
        }
    };
    // Backs have their own price; any other tab buys at the skin price, the same choice
    // SetUnlockText makes for the label.
    if (m_curTabType == TabType::Backs) {
        hub->BuyBackConsumeCrystal(succ, fail);
    } else {
        hub->BuySkinConsumeCrystal(succ, fail);
    }
}

ShopItem* CustomizePanel::RandomLockedItem() const {
    std::vector<ShopItem*> locked;
    for (const auto& handle : m_shopItems) {
        if (ShopItem* item = handle.Get(); item && item->GetShopItemType() == ShopItemType::Locked)
            locked.push_back(item);
    }
    if (locked.empty()) return nullptr;
    // The upper end must be exclusive here: three locked cells give an index of 0, 1 or 2. An
    // empty list has already returned above, so there is at least one index to draw.
    return locked[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(locked.size())))];
}

void CustomizePanel::OpenLockedItem(ShopItem& item) {
    if (BaseSkinItem* skin = item.GetBaseSkinItem()) skin->Open();
    OnShopItemClick(item);
    // Rebuilds the tab so that the cells, the price and the unlock button follow the new state.
    // The rebuild destroys this very cell, so item is not to be used after it.
    OnTabChanged(m_curTabType);
}

void CustomizePanel::UnlockItem() {
    ShopItem* item = RandomLockedItem();
    if (!item) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundBuySkin();
    OpenLockedItem(*item);
    // The rebuild leaves the crystal count alone, so it is refreshed apart.
    ShowCrystals();
}

void CustomizePanel::CheatUnlockItem() {
    // No price and no sound, and so no refresh of the crystal count.
    if (ShopItem* item = RandomLockedItem()) OpenLockedItem(*item);
}

void CustomizePanel::CheckVideoAvailable() {
    SDKManager* sdk = Sdk();
    // The button shows only with an advert ready. A check that finds one also calls
    // CustomVideoEvents, so an extra check means an extra call.
    const bool ready = sdk && sdk->IsAdReady(BriskoAdsType::RewardShopCoins);
    if (ready) sdk->CustomVideoEvents(BriskoAdsType::RewardShopCoins);
    if (ButtonController* coins = m_getCoinsBtn.Get()) coins->GetGameObject().SetActive(ready);
}

void CustomizePanel::WatchVideoGetCoins() {
    SDKManager* sdk = Sdk();
    if (!sdk || m_watchingCoins) return;
    // Blocks a second tap while a video is up; both callbacks clear it, so the button works again
    // whichever of them comes.
    m_watchingCoins = true;
    const Engine::Handle<CustomizePanel> self(*this);
    sdk->ShowVideo(
        BriskoAdsType::RewardShopCoins,
        [self] {
            CustomizePanel* p = self.Get();
            if (!p) return;
            p->m_watchingCoins = false;
            CoinManager* coins = p->Coins();
            Engine::GameObject* from = p->m_coins.Get();
            if (coins && from) {
                // A new count: the reset drops every start-of-flight listener, this panel's too,
                // so it listens again for the counter to open for these crystals.
                coins->Reset();
                p->WaitForFlight();
                // Adds nothing to the player here: the amount goes to the coin manager together
                // with the flight. The other branch has no flight, so it credits the same amount
                // itself and calls OnCoinEndFly by hand to refresh the count.
                coins->SpawnCrystal2(*from, videoRewardCoins, kVideoCrystalsFlying, kVideoCrystalsSpacingMs);
            } else {
                Game::DataManager* hub = Game::DataManager::Instance();
                if (::PlayerData* player = hub ? hub->PlayerData() : nullptr)
                    player->AddCrystals(videoRewardCoins);
                p->OnCoinEndFly();
            }
            p->CheckVideoAvailable();
        },
        [self] {
            if (CustomizePanel* p = self.Get()) p->m_watchingCoins = false;
        });
}

void CustomizePanel::SetUnlockText() {
    Game::DataManager* hub = Game::DataManager::Instance();
    Engine::Text* cost = m_unlockCost.Get();
    if (!hub || !cost) return;
    cost->SetText(
        std::to_string(m_curTabType == TabType::Backs ? hub->GetCurBackCost() : hub->GetCurSkinCost()));
}

void CustomizePanel::DeSelectActiveItemGraphic() {
    for (const auto& handle : m_shopItems) {
        if (ShopItem* item = handle.Get(); item && item->GetShopItemType() == ShopItemType::Active) {
            item->SetNonActiveGraphic();
            return;
        }
    }
    Engine::Log::Warning("No exists active items");
}

void CustomizePanel::ShowCrystals() {
    Game::DataManager* hub = Game::DataManager::Instance();
    ::PlayerData* player = hub ? hub->PlayerData() : nullptr;
    if (Engine::Text* text = m_diamonds.Get(); text && player)
        text->SetText(std::to_string(player->Crystals()));
}

void CustomizePanel::OnCoinEndFly() {
    ShowCrystals();
    // Played by its kind: a clip player does not play the same index twice in a row.
    if (auto* bump = m_coinAnimation.Get()) {
        bump->PlayByType(Quillmont::Core::Ui::AnimType::Show, {});
    } else if (Engine::RectTransform* money = m_money.Get()) {
        Engine::Transform& transform = money->GetTransform();
        // Jumps to 1.15 first so the tween has a way back to 1; a second landing starts again from
        // 1.15 rather than adding to the scale.
        transform.SetLocalScale(glm::vec3(1.15f));
        Engine::Tweens::LocalScale(transform, 1.0f, 0.3f).SetEase(Engine::Ease::OutBack);
    }
    CoinManager* coins = Coins();
    // Runs per landing, so the counter closes only when no flight is left; with no coin manager it
    // closes at once.
    if (!coins || !coins->IsFlight()) SetCoinPanelState(false);
}

void CustomizePanel::Close() {
    // A second tap while the panel is leaving is ignored, and OnFrame stops answering its key as
    // well.
    if (m_closing) return;
    m_closing = true;
    if (ButtonController* close = m_closeBtn.Get()) close->SetInteractable(false);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundClickedButton();
    auto* container = GetRuntime().FindModule<Engine::ServiceContainer>();
    auto* ui = container ? container->TryResolve<Quillmont::Core::Ui::UiManager>() : nullptr;
    if (!ui) return;
    // GamePanel is shown when its scene is registered; otherwise the panel hides itself, naming
    // its own scene.
    if (Engine::SceneManager::IsRegistered(Game::GameScenes::GamePanel)) {
        ui->ShowUiPanel(Game::GameScenes::GamePanel, true);
    } else {
        ui->HidePanel(Scene());
    }
}

void CustomizePanel::OnFrame() {
    // The key test comes before the lookups, so an ordinary frame costs no search of the
    // container. m_ready keeps the cheat out until the opening half second is over.
    if (!m_ready || m_closing || !Engine::Input::Get().KeyDown(Engine::Key::A)) return;
    auto* container = GetRuntime().FindModule<Engine::ServiceContainer>();
    AndroidManager* android = container ? container->TryResolve<AndroidManager>() : nullptr;
    if (android && android->PcgMode() == PackageMode::cheat) CheatUnlockItem();
}
