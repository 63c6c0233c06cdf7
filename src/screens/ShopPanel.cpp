/*
 * Runs the mini shop from opening to leaving. Init rebuilds and prices the cells, moves the reward
 * track and the level on, and starts two routines: one stages the cells in, the other fades in the
 * no-thanks text. A cell's event leads to OnItemClick, which takes payment where due, opens the
 * skin and has CreateClaimedItem swap the card. Skip raises m_leaving, which stops later clicks
 * and keeps the fade routine from waking a button that was just disabled.
 */
#include "screens/ShopPanel.h"

#include <algorithm>
#include <string>

#include "core/game/DataManager.h"
#include "effects/CoinManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routines.h"
#include "engine/routines/Wait.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceContainer.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "gameplay/LevelManager.h"
#include "platform/AudioManager.h"
#include "platform/GameAnalytics.h"
#include "platform/SDKManager.h"
#include "progression/BaseSkinItem.h"
#include "progression/LevelRewardData.h"
#include "progression/PopItSkinItem.h"
#include "progression/TypeVersion.h"
#include "screens/PickUpItem.h"
#include "screens/UiDataConfig.h"
#include "ui/ButtonController.h"
#include "ui/GameScenes.h"
#include "ui/UiManager.h"

using Quillmont::Core::Ui::ButtonController;

namespace {

bool IsPopIt(const BaseSkinItem* skin) {
    return dynamic_cast<const PopItSkinItem*>(skin) != nullptr;
}

// Takes a member function pointer so that each call site names only its sound; without an audio
// manager nothing plays.
void Play(void (AudioManager::*sound)()) {
    if (AudioManager* audio = AudioManager::Instance()) (audio->*sound)();
}

// Wait before each cell appears: the three come in at about 0.18, 0.36 and 0.54 seconds.
constexpr float kStageSeconds = 0.18f;

}  // namespace

// Scene parts are replaced only when given, but the four templates are copied even when null, so a
// second call must pass all of them again.
void ShopPanel::SetParts(const Parts& parts) {
    if (parts.coinPanel) m_coinPanel = *parts.coinPanel;
    if (parts.moneyImage) m_moneyImage = *parts.moneyImage;
    if (parts.money) m_money = *parts.money;
    m_coinItem = parts.coinItem;
    m_adsItem = parts.adsItem;
    m_claimedItem = parts.claimedItem;
    m_claimedItemGreen = parts.claimedItemGreen;
    if (parts.content) m_content = *parts.content;
    if (parts.nextButton) m_nextButton = *parts.nextButton;
    if (parts.noThanksButton) m_noThanksButton = *parts.noThanksButton;
}

void ShopPanel::OnCreated() {
    Game::DataManager* hub = Game::DataManager::Instance();
    ::LevelRewardData* track = hub ? hub->LevelRewardData() : nullptr;
    // The counter is hidden only when the track says this version has no currency. With no hub or
    // no track it stays visible.
    if (Engine::RectTransform* coins = m_coinPanel.Get())
        coins->GetGameObject().SetActive(!(track && track->IsVersionWithoutCurrency()));
}

void ShopPanel::OnDestroyed() {
    m_onCoinEndFly.Reset();
}

// Reads the balance anew on each call, so it serves opening, purchases and coin landings alike. If
// the text or the player is missing, the old text stays.
void ShopPanel::ShowMoney() {
    Game::DataManager* hub = Game::DataManager::Instance();
    ::PlayerData* player = hub ? hub->PlayerData() : nullptr;
    if (Engine::Text* money = m_money.Get(); money && player)
        money->SetText(std::to_string(player->Crystals()));
}

// Needs a live m_content and a non-null template, which both callers check beforehand. The new
// cell goes to the end of the list, and the caller moves it if it belongs elsewhere.
PickUpItem& ShopPanel::AddCell(CellTemplate cellTemplate, BaseSkinItem& skin) {
    PickUpItem& cell = cellTemplate(*m_content.Get());
    cell.Init(skin);
    // Each subscription is stored beside its cell's handle, so that one cell's can be dropped
    // without touching the others.
    m_cellSubscriptions.emplace_back(Engine::Handle<PickUpItem>(cell),
                                     cell.OnClickEvent.Subscribe([this](PickUpItem& c) { OnItemClick(c); }));
    m_pickUpItems.emplace_back(cell);
    return cell;
}

void ShopPanel::Init() {
    UiPanelBase::Init();
    m_pickUpItems.clear();
    m_cellSubscriptions.clear();
    Engine::RectTransform* content = m_content.Get();
    if (content) {
        Engine::Transform& parent = content->GetTransform();
        // Handles are gathered first, so that removing children cannot shift the indexes of a loop
        // still walking the parent.
        std::vector<Engine::Handle<Engine::GameObject>> children;
        for (int i = 0; i < parent.ChildCount(); ++i)
            children.emplace_back(parent.GetChild(i)->GetGameObject());
        for (const auto& child : children) {
            if (Engine::GameObject* object = child.Get()) {
                // Switched off first, so the old card is out of sight whenever the destruction
                // takes effect.
                object->SetActive(false);
                GetRuntime().Destroy(*object);
            }
        }
    }
    ShowMoney();
    // The counter's icon is where crystals land while the shop shows; each landing shows the count.
    auto* container = GetRuntime().FindModule<Engine::ServiceContainer>();
    if (CoinManager* coins = container ? container->TryResolve<CoinManager>() : nullptr) {
        coins->SetCoinPanel(m_moneyImage ? &m_moneyImage->GetTransform() : nullptr);
        // Assigning replaces the subscription from an earlier Init, so a landing does not call
        // ShowMoney twice.
        m_onCoinEndFly = coins->OnAnyCoinEndFly().Subscribe([self = Engine::Handle<ShopPanel>(*this)] {
            if (ShopPanel* p = self.Get()) p->ShowMoney();
        });
    }

    Game::DataManager* hub = Game::DataManager::Instance();
    const auto skins = hub ? hub->GetRandomItems() : std::nullopt;
    // If the skins, the content or a template is missing, no cells are made, but the steps below
    // still run and the player can leave through the buttons.
    if (skins && content && m_coinItem && m_adsItem) {
        for (std::size_t i = 0; i < skins->size(); ++i) {
            // The last skin gets the advert card: with three skins, cells 0 and 1 cost crystals
            // and cell 2 is the advert.
            PickUpItem& cell = AddCell(i + 1 == skins->size() ? m_adsItem : m_coinItem, *(*skins)[i]);
            cell.GetGameObject().GetTransform().SetLocalScale(glm::vec3(0.0f));  // staged in after the window
        }
        // Cell 0 costs its kind's price; cell 1 the same for the other kind, 100 more for the same.
        const BaseSkinItem* first = (*skins)[0];
        const BaseSkinItem* second = (*skins)[1];
        // The block reads entries 0 and 1, so a returned list needs at least two skins. If the
        // first kind costs 300, the cells cost 300 and 400 when both are of that kind, and 300
        // each when the kinds differ.
        const int price = IsPopIt(first) ? hub->GetCurSkinCost() : hub->GetCurBackCost();
        m_pickUpItems[0]->SetPrice(price);
        m_pickUpItems[1]->SetPrice(IsPopIt(first) == IsPopIt(second) ? price + 100 : price);
    }

    // The entry is used up on opening, not on buying, so leaving empty-handed moves the track on
    // as well.
    if (::LevelRewardData* track = hub ? hub->LevelRewardData() : nullptr) track->AddIndexLevelReward();
    // The level has to advance here, before Skip asks the level manager to build the current one.
    if (::PlayerData* player = hub ? hub->PlayerData() : nullptr) {
        player->Level();  // the counter from the store, which others may have moved
        player->NextLevel();
    }
    Play(&AudioManager::PlaySoundMiniShop);
    if (ButtonController* next = m_nextButton.Get()) {
        // Hidden until a cell is clicked; until then no thanks is the way out.
        next->GetGameObject().SetActive(false);
        next->SetButtonLogic([self = Engine::Handle<ShopPanel>(*this)] {
            if (ShopPanel* p = self.Get()) p->Skip();
        });
    }
    if (ButtonController* noThanks = m_noThanksButton.Get()) {
        noThanks->SetButtonLogic([self = Engine::Handle<ShopPanel>(*this)] {
            if (ShopPanel* p = self.Get()) p->Skip();
        });
    }
    // The panel's handle is passed as a parameter because a coroutine copies its parameters into
    // its own frame. A capture would live in the temporary lambda and be gone after the first
    // wait.
    m_staged = Engine::StartRoutine(*this, [](Engine::Handle<ShopPanel> panel) -> Engine::Routine {
        for (std::size_t i = 0; i < 3; ++i) {
            co_await Engine::Wait::RealSeconds(kStageSeconds);
            if (ShopPanel* p = panel.Get()) p->ShowItem(i);
        }
    }(Engine::Handle<ShopPanel>(*this)));
    ShowNoThanksButton();
}

// The animation flag drops before the caller's callback runs, so that callback already sees the
// panel as still.
void ShopPanel::Hide(HideCompleted onCompleted) {
    m_inAnimation = true;
    UiPanelBase::Hide([onCompleted = std::move(onCompleted)](UiPanelBase& panel) {
        static_cast<ShopPanel&>(panel).m_inAnimation = false;
        if (onCompleted) onCompleted(panel);
    });
}

// An index past the end or a cell already destroyed is ignored, so the staging routine can count
// to three whatever Init built.
void ShopPanel::ShowItem(std::size_t index) {
    if (index < m_pickUpItems.size()) {
        if (PickUpItem* cell = m_pickUpItems[index].Get()) cell->Show();
    }
}

void ShopPanel::ShowNoThanksButton() {
    ButtonController* button = m_noThanksButton.Get();
    if (!button) return;
    Engine::Text* text = button->GetGameObject().GetComponentInChildren<Engine::Text>(true);
    if (text) {
        text->SetColor({noThanksColor.r, noThanksColor.g, noThanksColor.b, 0.0f});
    }
    // Stays unpressable until the fade is over, so the text cannot be clicked while invisible.
    button->SetInteractable(false);
    Game::DataManager* hub = Game::DataManager::Instance();
    UI::UiDataConfig* tuning = hub ? hub->UiDataConfig() : nullptr;
    // The setting is in milliseconds: 1000 becomes 1.0 second, and with the 0.25 second fade the
    // button can be pressed after about 1.25 seconds.
    const float delay = static_cast<float>(tuning ? tuning->NoThanksButtonShowDelay() : 1000) / 1000.0f;
    // Owned by the panel: an unloaded shop fades nothing in.
    m_noThanksFade = Engine::StartRoutine(
        *this,
        [](Engine::Handle<ShopPanel> panel, Engine::Handle<Engine::Text> label, float seconds,
           glm::vec4 color) -> Engine::Routine {
            co_await Engine::Wait::RealSeconds(seconds);
            // A button without a text passes an empty handle; the colour tween is skipped, but the
            // button still becomes pressable on time.
            if (Engine::Text* t = label.Get()) Engine::Tweens::Color(*t, color, 0.25f);
            co_await Engine::Wait::RealSeconds(0.25f);
            ShopPanel* p = panel.Get();
            ButtonController* b = p ? p->m_noThanksButton.Get() : nullptr;
            // Skip may have disabled the button during the waits, and this check keeps it
            // disabled.
            if (b && !p->m_leaving) b->SetInteractable(true);
        }(Engine::Handle<ShopPanel>(*this),
                            text ? Engine::Handle<Engine::Text>(*text) : Engine::Handle<Engine::Text>(),
                            delay, noThanksColor));
}

void ShopPanel::OnItemClick(PickUpItem& cell) {
    if (m_leaving) return;
    // Happens before the outcome is known, so even a refused purchase swaps no thanks for next.
    if (ButtonController* noThanks = m_noThanksButton.Get()) noThanks->GetGameObject().SetActive(false);
    if (ButtonController* next = m_nextButton.Get()) next->GetGameObject().SetActive(true);
    // Fetched before the switch because CreateClaimedItem destroys the cell; the coin branch
    // copies the price early for the same reason.
    BaseSkinItem* skin = cell.GetBaseSkinItem();
    switch (cell.pickUpItemType) {
        case PickUpItemType::Claimed:
            Play(&AudioManager::PlaySoundErrorBuySkin);
            break;
        case PickUpItemType::Ads:
            Play(&AudioManager::PlaySoundBuySkin);
            CreateClaimedItem(cell, m_claimedItemGreen);
            if (skin) {
                skin->Open();
                GameAnalytics::AnalyticsMiniShopSelectCell(3, *skin);
            }
            break;
        case PickUpItemType::Coin: {
            Game::DataManager* hub = Game::DataManager::Instance();
            ::PlayerData* player = hub ? hub->PlayerData() : nullptr;
            const int price = cell.Price();
            // Tested before anything changes, so a refusal leaves the balance, the card and the
            // skin as they were.
            if (!player || !player->IsSubtractCrystal(price)) {
                Play(&AudioManager::PlaySoundErrorBuySkin);
                if (SDKManager* sdk = SDKManager::Find()) sdk->ShowTips(kNotEnough);
                break;
            }
            Play(&AudioManager::PlaySoundBuySkin);
            // The lower balance is saved before the card is swapped and the skin opened.
            player->SubtractCrystals(price);
            player->SaveCrystal();
            CreateClaimedItem(cell, m_claimedItem);
            if (skin) skin->Open();
            ShowMoney();
            // The event reports 1 when the price paid equals the configured first price, and 2
            // otherwise or without a config. With a first price of 300, paying 300 reports 1 and
            // paying 400 reports 2. The advert branch passes 3.
            UI::UiDataConfig* tuning = hub->UiDataConfig();
            if (skin)
                GameAnalytics::AnalyticsMiniShopSelectCell(
                    tuning && price == tuning->FirstItemPrice() ? 1 : 2, *skin);
            break;
        }
    }
    // Runs after whichever branch was taken, since a purchase changes what the remaining crystals
    // can buy.
    for (const auto& handle : m_pickUpItems) {
        if (PickUpItem* item = handle.Get()) item->CheckForegroundImage();
    }
}

void ShopPanel::CreateClaimedItem(PickUpItem& cell, CellTemplate cellTemplate) {
    if (!cellTemplate) cellTemplate = m_claimedItem;
    BaseSkinItem* skin = cell.GetBaseSkinItem();
    // Gives up without touching the old card. The caller still opens the skin, so a missing
    // template costs only the claimed look.
    if (!cellTemplate || !skin || !m_content.Get()) return;
    // The row lays its cards out in sibling order, so without this index a claimed first card
    // would reappear at the right end.
    const int sibling = cell.GetGameObject().GetTransform().GetSiblingIndex();
    const auto at = std::find_if(m_pickUpItems.begin(), m_pickUpItems.end(),
                                 [&cell](const Engine::Handle<PickUpItem>& h) { return h.Get() == &cell; });
    const auto place = at - m_pickUpItems.begin();
    PickUpItem& claimed = AddCell(cellTemplate, *skin);
    // The claimed cell takes the old one's place in the list and among its siblings.
    m_pickUpItems.pop_back();
    if (at != m_pickUpItems.end())
        m_pickUpItems[static_cast<std::size_t>(place)] = Engine::Handle<PickUpItem>(claimed);
    claimed.GetGameObject().GetTransform().SetSiblingIndex(sibling);
    // Entries are matched by the old cell's address, so the claimed card's new subscription stays.
    std::erase_if(m_cellSubscriptions, [&cell](const auto& entry) { return entry.first.Get() == &cell; });
    cell.GetGameObject().SetActive(false);
    GetRuntime().Destroy(cell.GetGameObject());
}

void ShopPanel::Skip() {
    if (m_leaving) return;
    m_leaving = true;
    for (ButtonController* button : {m_nextButton.Get(), m_noThanksButton.Get()}) {
        if (button) button->SetInteractable(false);
    }
    Play(&AudioManager::PlaySoundClickedButton);
    Engine::Runtime& rt = GetRuntime();
    // The level manager is looked up by object name; if there is none, leaving goes on without
    // building a level.
    if (Engine::GameObject* object = rt.Find("LevelManager")) {
        if (auto* levels = object->GetComponent<LevelManager>()) levels->GenerateCurrentLevel();
    }
    auto* container = rt.FindModule<Engine::ServiceContainer>();
    auto* ui = container ? container->TryResolve<Quillmont::Core::Ui::UiManager>() : nullptr;
    // With no UI manager the panel hides itself. With one, the game panel is shown if its scene is
    // registered, and otherwise this scene alone is hidden.
    if (!ui) {
        Hide({});
        return;
    }
    if (Engine::SceneManager::IsRegistered(Game::GameScenes::GamePanel)) {
        ui->ShowUiPanel(Game::GameScenes::GamePanel, true);
    } else {
        ui->HidePanel(Scene());
    }
}
