/*
 * Runs the game screen through one level after another: start screen, play, level end and
 * hand-over. Init starts a coroutine that resets the labels, subscribes to the level's events and
 * shows the start screen, or begins a bonus level if the UI manager holds open bonus data. A press
 * outside the UI, seen in OnFrame, begins play. OnEndLevelTask then hands over to a reward screen,
 * or waits for flying crystals, generates the next level and calls Init again, so state from the
 * last level has to be reset there. Coroutines and clip callbacks hold a handle and test it after
 * a wait, because the panel may be gone by then.
 */
#include "screens/GamePanel.h"

#include <stdexcept>

#include "core/PlayerData.h"
#include "core/SaveService.h"
#include "core/StoredFlags.h"
#include "core/StoredKeys.h"
#include "core/game/DataManager.h"
#include "effects/CoinManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldLocal.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceContainer.h"
#include "engine/tasks/Tasks.h"
#include "engine/time/Time.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiTweens.h"
#include "gameplay/ContainerPopIt.h"
#include "gameplay/ContainerZone.h"
#include "gameplay/LevelBonusController.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelManager.h"
#include "gameplay/LevelZone.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PopItController.h"
#include "gameplay/PopItItem.h"
#include "gameplay/ZoneItem.h"
#include "platform/AudioManager.h"
#include "platform/CheatPanel.h"
#include "platform/OrvCanvasRegistry.h"
#include "platform/PopupExitGame.h"
#include "platform/SDKManager.h"
#include "progression/LevelBonusItemInfo.h"
#include "progression/LevelColorsItemInfo.h"
#include "progression/LevelRewardData.h"
#include "progression/LevelRewardItem.h"
#include "progression/PopItSkinData.h"
#include "progression/TableSkinData.h"
#include "progression/TypeReward.h"
#include "progression/TypeVersion.h"
#include "screens/BonusLevelProgress.h"
#include "screens/GameUiManager.h"
#include "screens/RewardedAdverts.h"
#include "screens/TipPlacement.h"
#include "screens/UiDataConfig.h"
#include "sdk/Brisko.h"
#include "ui/ButtonController.h"
#include "ui/GameScenes.h"
#include "ui/StringUtils.h"
#include "ui/UiTweenerComponent.h"

using Quillmont::Core::Ui::AnimType;

namespace {

// The hub may be missing. The helpers below turn that into a null or a default, so their callers
// have one thing to test.
Game::DataManager* Hub() {
    return Game::DataManager::Instance();
}

::PlayerData* Player() {
    Game::DataManager* hub = Hub();
    return hub ? hub->PlayerData() : nullptr;
}

LevelRewardData* Track() {
    Game::DataManager* hub = Hub();
    return hub ? hub->LevelRewardData() : nullptr;
}

// Milliseconds between the end of a level and whatever follows it; without a config the wait is
// one second.
int AfterEndLevelTime() {
    Game::DataManager* hub = Hub();
    const UI::UiDataConfig* config = hub ? hub->UiDataConfig() : nullptr;
    return config ? config->AfterEndLevelTime() : 1000;
}

void SetText(const Engine::Handle<Engine::Text>& text, const std::string& value) {
    if (Engine::Text* t = text.Get()) t->SetText(Quillmont::Core::Ui::StringUtils::ToU8(value));
}

void ClickSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundClickedButton();
}

// Reward screens that are not in this build, warned about once a run each.
Engine::WorldLocal<std::vector<std::string>> s_missingScreensWarned;
// The try-out skins that were on offer when the customize button was last pressed, null before
// that. IsNewItemsAvailable compares them with the present offer by pointer, so they mark identity
// and are not read for their content.
Engine::WorldLocal<std::shared_ptr<std::vector<const TableSkinItem*>>> s_lastSkins;
Engine::WorldLocal<std::shared_ptr<std::vector<const PopItSkinItem*>>> s_lastBackSkins;

// A vector of T* does not convert to a vector of const T*, so the pointers are copied over; the
// items themselves stay shared.
template <class T>
std::vector<const T*> Const(const std::vector<T*>& items) {
    return std::vector<const T*>(items.begin(), items.end());
}

}  // namespace

std::shared_ptr<std::vector<const TableSkinItem*>>& GamePanel::LastSkins() {
    return s_lastSkins.Get();
}

std::shared_ptr<std::vector<const PopItSkinItem*>>& GamePanel::LastBackSkins() {
    return s_lastBackSkins.Get();
}

// Any of the three may stay null. Coins() and Overlay() try again when they are used, but the UI
// manager is looked up here alone, so its users test it first.
void GamePanel::Inject(Engine::ServiceContainer& container) {
    m_uiManager = container.TryResolve<GameUiManager>();
    m_coinManager = container.TryResolve<CoinManager>();
    m_overlay = container.TryResolve<OrvCanvasRegistry>();
}

// The handle turns empty when its level manager is destroyed, and the next call then searches the
// scene again. The result can still be null.
LevelManager* GamePanel::Levels() {
    if (!m_levelManager)
        m_levelManager = Engine::Handle<LevelManager>(GetRuntime().FindObjectOfType<LevelManager>());
    return m_levelManager.Get();
}

CoinManager* GamePanel::Coins() {
    if (!m_coinManager)
        m_coinManager = GetRuntime().Module<Engine::ServiceContainer>().TryResolve<CoinManager>();
    return m_coinManager;
}

OrvCanvasRegistry* GamePanel::Overlay() {
    if (!m_overlay)
        m_overlay = GetRuntime().Module<Engine::ServiceContainer>().TryResolve<OrvCanvasRegistry>();
    return m_overlay;
}

// ---- life cycle -----------------------------------------------------------------------------

void GamePanel::OnCreated() {
    if (SDKManager* sdk = SDKManager::Find()) sdk->HomeEvents();
    const TypeVersion version = Brisko::gameConfig().TypeVersion();
    // An undefined version fails at creation; the switches further down throw for it as well and
    // can rely on the known values.
    if (!IsDefined(version)) throw std::out_of_range("GamePanel: TypeVersion " + ToString(version));
    const bool currency = version != TypeVersion::WithoutCurrency;
    if (auto* c = coinPanel.Get()) c->GetGameObject().SetActive(currency);
    if (auto* b = customizeButton.Get()) b->GetGameObject().SetActive(currency);
}

void GamePanel::OnEnabled() {
    // These subscriptions last from enabling to disabling and so span many levels. The ones in
    // SubscribeLevel are renewed for each level and dropped as it ends. They capture this
    // directly, which holds because OnDisabled resets them.
    m_onEndLevel =
        LevelController::OnEndLevel.Subscribe(EndLevelEvent::Listener::OnEndLevel, [this] { OnEndLevel(); });
    m_onBeforeEndLevel = LevelController::OnEndLevel.Subscribe(EndLevelEvent::Listener::OnBeforeEndLevel,
                                                               [this] { OnBeforeEndLevel(); });
    if (CoinManager* coins = Coins())
        m_onCoinEndFly = coins->OnAnyCoinEndFly().Subscribe([this] { OnCoinEndFly(); });
    if (BonusLevelProgress* bar = bonusLevelProgress.Get())
        m_onFullProgressBar = bar->OnFullProgressBar.Subscribe([this] { OnFullProgressBar(); });
}

void GamePanel::OnDisabled() {
    m_onEndLevel.Reset();
    m_onBeforeEndLevel.Reset();
    m_onCoinEndFly.Reset();
    m_onFullProgressBar.Reset();
}

void GamePanel::OnDestroyed() {
    UnsubscribeLevel();
    m_onStartFly.Reset();
    OnHidePanel.Invoke();
}

void GamePanel::Init() {
    UiPanelBase::Init();
    // The task runs on by itself and Init returns at its first wait, so the start screen may not
    // be up yet when Init is done.
    InitTask(Engine::Handle<GamePanel>(this)).Forget();
}

// Prepares one level. After the common reset there are three ways out: a bonus level starts at
// once, a normal level shows its start screen at once, and a level with a single reward due shows
// it after a delay.
Engine::Task<void> GamePanel::InitTask(Engine::Handle<GamePanel> self) {
    self->SetLevelLabel();
    if (::PlayerData* player = Player()) SetText(self->diamonds, std::to_string(player->Crystals()));
    if (auto* anim = self->levelTextAnimation.Get()) anim->PlayByType(AnimType::Show, {});
    if (Engine::GameObject* badge = self->newCollectionIcon.Get())
        badge->SetActive(self->IsNewItemsAvailable());
    if (Engine::Canvas* canvas = self->raycaster.Get()) OnInitGraphicRaycatser.Invoke(*canvas);
    if (Engine::Transform* combo = self->GetTransform().Find("dummy/Combo")) {
        for (int i = 0; i < 3 && i < combo->ChildCount(); ++i)
            self->m_objCombos[static_cast<std::size_t>(i)] =
                Engine::Handle<Engine::GameObject>(&combo->GetChild(i)->GetGameObject());
    }
    // The counter listens for the first crystal of this level. OnStartFly drops the subscription
    // again, so it is made anew here for each level; assigning it also replaces one that never
    // fired.
    if (CoinManager* coins = self->Coins()) {
        coins->Reset();
        coins->SetCoinPanel(self->money ? &self->money->GetTransform() : nullptr);
        Engine::Handle<GamePanel> weak = self;
        self->m_onStartFly = coins->OnStartFly().Subscribe([weak] {
            if (GamePanel* p = weak.Get()) p->OnStartFly();
        });
    }
    // The search includes inactive objects, as the exit popup is normally switched off. When it
    // closes, the small video advert comes back, provided ShowMiniVideo finds the start screen
    // still up.
    if (auto* exitPopup = self->GetRuntime().FindObjectOfType<PopupExitGame>(true)) {
        Engine::Handle<GamePanel> weak = self;
        self->m_onExitHide = exitPopup->OnSpecialHideEvent.Subscribe([weak] {
            if (GamePanel* p = weak.Get()) p->ShowMiniVideo();
        });
    }
    // False means the start screen is up. PlaceTip and ShowMiniVideo both go by this flag, so it
    // has to be cleared before either can do its work for the new level.
    self->m_isStartGame = false;
    if (OrvCanvasRegistry* overlay = self->Overlay()) overlay->HideBanner();
    self->m_hasGetComboReward = {};
    self->HideCombos();
    self->SubscribeLevel();

    if (self->IsBonusMode()) {
        // A bonus level has no start screen, so it counts as started right away; this keeps the
        // tip and the small video advert from coming back.
        self->m_isStartGame = true;
        if (Engine::GameObject* t = self->tip.Get()) t->SetActive(false);
        self->StartBonusLevel();
        if (OrvCanvasRegistry* overlay = self->Overlay()) {
            overlay->HideMiniVideo();
            overlay->HideBanner();
        }
        Engine::Handle<GamePanel> weak = self;
        // Has to come after SubscribeLevel, which begins by dropping the level's subscriptions,
        // this one included.
        self->m_onUpdatePopIt = LevelBonusController::OnUpdatePopIt.Subscribe([weak] {
            if (GamePanel* p = weak.Get()) p->ShowBonusPopCount();
        });
        co_return;
    }
    if (Engine::GameObject* t = self->tip.Get()) t->SetActive(true);
    // The start screen carries the banner and the small video advert.
    if (OrvCanvasRegistry* overlay = self->Overlay()) {
        overlay->ShowBanner();
        ShowStartMiniVideo(self).Forget();
    }
    LevelRewardData* track = Track();
    LevelRewardItem* rewardItem = track ? track->GetLevelRewardItem() : nullptr;
    if (self->ProcessStartAnimation(rewardItem)) {
        self->ShowObjectsState(true);
        co_return;
    }
    co_await Engine::Tasks::Delay(kSingleRewardStartDelayMs);
    if (!self) co_return;
    // Closed first because SetCoinPanelState ignores a state it is already in; the opening inside
    // ShowObjectsState would otherwise play nothing if the counter were still open.
    self->SetCoinPanelState(false);
    self->ShowObjectsState(true);
}

Engine::Task<void> GamePanel::ShowStartMiniVideo(Engine::Handle<GamePanel> self) {
    // Waits until the panel's content is really visible. The condition also holds when the panel
    // or its dummy is gone, so the task ends and does not wait for ever.
    Engine::TaskWait shown = Engine::Tasks::WaitUntil([self] {
        const Engine::GameObject* dummy = self ? self->Dummy() : nullptr;
        return !self || !dummy || dummy->ActiveInHierarchy();
    });
    co_await std::move(shown);
    if (!self) co_return;
    // Placed afresh for every level: a window can change its shape between two levels.
    if (OrvCanvasRegistry* overlay = self->Overlay()) {
        overlay->SetTargetMiniRect(self->miniRect.Get());
        overlay->ResetRect();
    }
    self->ShowMiniVideo();
}

void GamePanel::SetLevelLabel() {
    if (::PlayerData* player = Player())
        SetText(currentLevel, "\xe5\x85\xb3\xe5\x8d\xa1 " + std::to_string(player->Level()));  // 关卡 N
}

void GamePanel::SubscribeLevel() {
    // Dropping the old set first means a repeated call leaves one subscription of each kind, and a
    // pop or combo is not handled twice.
    UnsubscribeLevel();
    m_onCombo = LevelController::OnCombo.Subscribe([this](int grade) { ShowCombo(grade); });
    m_onExitCombo = LevelController::OnExitCombo.Subscribe([this] { ExitCombo(); });
    m_onCompleteMerge = PlayerController::OnCompleteMerge.Subscribe(
        [this](ContainerPopIt&, bool isEnd) { MergeComplete(isEnd); });
    m_onPopItem = PopItItem::OnPopItem.Subscribe([this](Engine::Transform&) { ShowPopCount(); });
}

void GamePanel::UnsubscribeLevel() {
    m_onCombo.Reset();
    m_onExitCombo.Reset();
    m_onCompleteMerge.Reset();
    m_onPopItem.Reset();
    m_onUpdatePopIt.Reset();
}

void GamePanel::Hide(HideCompleted onCompleted) {
    UiPanelBase::Hide(std::move(onCompleted));
    // A flight that starts while the panel is away no longer opens this counter. Init subscribes
    // again for the next level.
    m_onStartFly.Reset();
    // The banner belongs to the start screen too: the customize panel opened from there is not to
    // sit under it.
    if (OrvCanvasRegistry* overlay = Overlay()) {
        overlay->HideMiniVideo();
        overlay->HideBanner();
    }
    UnsubscribeLevel();
}

// ---- animations -----------------------------------------------------------------------------

void GamePanel::PlayClip(int index, std::function<void()> atEnd) {
    // Contract of atEnd: it runs when the clip ends, or at once if there is no clip player, so a
    // flow that continues in it does not stall. It is dropped if the panel is destroyed meanwhile.
    auto* player = animation.Get();
    if (!player) {
        if (atEnd) atEnd();
        return;
    }
    // The clip player does not play again the clip it played last; every level hides its start
    // screen with the same clip, so an empty clip goes in between.
    if (index != kClipNone &&
        player->LastPlayedTween() == player->Tweeners()[static_cast<std::size_t>(index)].Get())
        player->PlayByIndex(kClipNone, {});
    Engine::Handle<GamePanel> self(this);
    // The state passed in is a step: added up, it gives the number of clips in play, and a
    // negative one marks the end of this clip.
    player->PlayByIndex(index, [self, atEnd = std::move(atEnd)](int state) {
        GamePanel* p = self.Get();
        if (!p) return;
        p->m_animationsPlaying += state;
        if (state < 0 && atEnd) atEnd();
    });
}

// As PlayClip, but chosen by kind. Playing by kind does not refuse a repeat of the last clip, so
// no empty clip is needed in between.
void GamePanel::PlayShow(std::function<void()> atEnd) {
    auto* player = animation.Get();
    if (!player) {
        if (atEnd) atEnd();
        return;
    }
    Engine::Handle<GamePanel> self(this);
    player->PlayByType(AnimType::Show, [self, atEnd = std::move(atEnd)](int state) {
        GamePanel* p = self.Get();
        if (!p) return;
        p->m_animationsPlaying += state;
        if (state < 0 && atEnd) atEnd();
    });
}

// ---- start screen ---------------------------------------------------------------------------

bool GamePanel::IsNormalLevel(LevelRewardItem* rewardItem) const {
    // Normal means that no single reward is due: a missing entry or track, a finished reward list,
    // a failed track check or an entry of another kind is each enough.
    LevelRewardData* track = Track();
    return !rewardItem || !track || track->IsEndListBaseLevelReward() || !track->IsCheckLevelReward() ||
           !rewardItem->IsTypeRewardSingle();
}

// True lets InitTask show the start screen at once, false makes it wait first. Without currency
// the answer is always true, whatever the track holds.
bool GamePanel::ProcessStartAnimation(LevelRewardItem* rewardItem) const {
    switch (Brisko::gameConfig().TypeVersion()) {
        case TypeVersion::Base:
        case TypeVersion::WithBonus:
            return IsNormalLevel(rewardItem);
        case TypeVersion::WithoutCurrency:
            return true;
    }
    throw std::out_of_range("GamePanel: TypeVersion");
}

// Shows or hides the start screen together with the crystal counter. While m_objectsHide is set,
// OnFrame ignores presses: it is set as the showing starts and cleared when that clip ends, and
// after hiding it stays set until the next showing.
void GamePanel::ShowObjectsState(bool state) {
    if (state) {
        m_objectsHide = true;
        Engine::Handle<GamePanel> self(this);
        auto shown = [self] {
            GamePanel* p = self.Get();
            if (!p) return;
            p->m_objectsHide = false;
            // The tip breathes on its own player, below it, once it is up: switching the tip or
            // the panel off since the last time ended that loop.
            Engine::GameObject* t = p->tip.Get();
            if (auto* breathing =
                    t ? t->GetComponentInChildren<Quillmont::Core::Ui::UiTweenerComponent>() : nullptr)
                breathing->PlayByType(AnimType::Show, {});
        };
        // Coming back from the customize panel has its own clip; any other way in uses the normal
        // Show.
        if (m_uiManager && m_uiManager->LastPanel() == Game::GameScenes::CustomizePanel) {
            PlayClip(kClipShowAfterCustomize, shown);
        } else {
            PlayShow(shown);
        }
        SetCoinPanelState(true);
    } else {
        PlayClip(kClipHideStart);
        SetCoinPanelState(false);
        m_objectsHide = true;
    }
}

// Calls that ask for the present state are ignored, so the open or close animation does not start
// over when several callers want the same thing.
void GamePanel::SetCoinPanelState(bool state) {
    if (m_isCoinPanelOpened == state) return;
    m_isCoinPanelOpened = state;
    if (auto* c = coinPanel.Get()) c->PlayByType(state ? AnimType::Show : AnimType::Hide, {});
}

// True when the pointer is over anything touchable in the panel's canvas. Without a canvas nothing
// counts as hit, so a press goes to the game.
bool GamePanel::RaycastToUI() const {
    Engine::Canvas* canvas = raycaster.Get();
    if (!canvas) return false;
    std::vector<Engine::RaycastResult> hits;
    Engine::UiRaycaster::RaycastCanvas(*canvas, Engine::Input::Get().PointerPosition(), hits);
    return !hits.empty();
}

void GamePanel::OnFrame() {
    PlaceTip();
    // The timer fires once: with 0.010 s left and a frame of 0.016 s it falls to -0.006, the
    // banner is sent away, and from then on the outer test fails until ShowCombo sets the time
    // again.
    if (m_curShowComboTime > 0.0f) {
        m_curShowComboTime -= Engine::Time::DeltaTime();
        if (m_curShowComboTime <= 0.0f) PlayCombosAway();
    }
    // From here on a press starts the level, unless the start screen is still moving or already
    // gone, the press hit the UI, or the exit popup or settings panel is open.
    if (m_objectsHide || !Engine::Input::Get().PointerDown()) return;
    if (RaycastToUI()) return;
    if (auto* exitPopup = GetRuntime().FindObjectOfType<PopupExitGame>(true);
        exitPopup && exitPopup->IsActive())
        return;
    if (Engine::GameObject* s = settingPanel.Get(); s && s->ActiveSelf()) return;
    // Set before the adverts are hidden, so that a later ShowMiniVideo, for instance from the
    // closing exit popup, does nothing during play.
    m_isStartGame = true;
    OrvCanvasRegistry* overlay = Overlay();
    if (overlay) overlay->HideMiniVideo();
    ShowObjectsState(false);
    if (overlay) overlay->HideBanner();
    if (Engine::GameObject* t = tip.Get()) t->SetActive(false);
}

// ---- crystals -------------------------------------------------------------------------------

void GamePanel::OnStartFly() {
    // Unsubscribing at the first crystal makes the counter open once per level; the crystals that
    // follow in the flight do not come here.
    m_onStartFly.Reset();
    SetCoinPanelState(true);
}

void GamePanel::OnCoinEndFly() {
    if (::PlayerData* player = Player()) SetText(diamonds, std::to_string(player->Crystals()));
    // Played by its kind: a clip player does not play the same index twice in a row.
    if (auto* bump = coinAnimation.Get()) bump->PlayByType(AnimType::Show, {});
}

// ---- combos ---------------------------------------------------------------------------------

int GamePanel::ComboShown() const {
    // Returns the index of the first active banner, or -1 for none. A banner that is shrinking
    // away still counts, since it is switched off when its tween completes.
    for (std::size_t i = 0; i < m_objCombos.size(); ++i) {
        if (const Engine::GameObject* o = m_objCombos[i].Get(); o && o->ActiveSelf())
            return static_cast<int>(i);
    }
    return -1;
}

// Moves the start screen's tip clear of the pieces and below the toy. It runs every frame while
// the tip is up, so it follows growing pieces and a resized window. Everything is turned into
// rectangles in the tip's anchored coordinates, and TipPlacement::Choose picks the spot.
void GamePanel::PlaceTip() {
    Engine::GameObject* tipObject = tip.Get();
    if (!tipObject || !tipObject->ActiveInHierarchy() || m_isStartGame) return;
    auto* rect = tipObject->GetComponent<Engine::RectTransform>();
    Engine::RectTransform* parent = rect ? rect->ParentRect() : nullptr;
    LevelManager* levels = Levels();
    LevelController* level = levels ? levels->CurrentLevel() : nullptr;
    Engine::Camera* camera = Engine::Camera::Main();
    if (!parent || !level || !camera) return;
    // Kept from the first pass, before the tip has been moved. Starting from the current position
    // would let each choice build on the last one, and the tip would wander.
    if (!m_tipHome) m_tipHome = rect->AnchoredPosition();
    // The tip's anchored coordinates: the parent's plane, from the tip's anchor point.
    const Engine::UiRect area = parent->Rect();
    // For a parent reaching from -500 to 500, an anchor of 0.5 gives 0 and an anchor of 0 gives
    // -500. Subtracting this turns a point of the parent into an anchored position.
    const glm::vec2 anchor = area.Min() + rect->AnchorMin() * area.Size();
    // Adds the box around some world points, as seen by the camera. With no points lo stays above
    // hi, and nothing is added; the same goes for corners that cannot be projected onto the
    // parent's plane.
    auto bounds = [&](const std::vector<glm::vec3>& world, std::vector<Engine::UiRect>& into) {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const glm::vec3& p : world) {
            const glm::vec2 screen(camera->WorldToScreenPoint(p));
            lo = glm::min(lo, screen), hi = glm::max(hi, screen);
        }
        glm::vec2 a, b;
        if (lo.x > hi.x || !parent->ScreenPointToLocalPoint(lo, a) || !parent->ScreenPointToLocalPoint(hi, b))
            return;
        // The corners are sorted again after the conversion, so width and height cannot come out
        // negative.
        const glm::vec2 min = glm::min(a, b) - anchor, max = glm::max(a, b) - anchor;
        into.push_back({min.x, min.y, max.x - min.x, max.y - min.y});
    };
    std::vector<Engine::UiRect> covered;
    for (const auto& piece : level->ContainerPopIts()) {
        if (!piece || piece->IsUse()) continue;
        // A piece still growing in is measured at the size it grows to.
        const Engine::Transform& t = piece->GetTransform();
        // Gives up for this frame, not just for this piece: the scale is the divisor below, and
        // near zero it would blow up the measured size. The tip stays put until the piece has
        // grown a little.
        if (t.LocalScale().x < 0.05f) return;
        // With a final scale of 1 and a present one of 0.25 the factor is 4, so a vertex now 0.5
        // from the piece's origin is measured at 2, where it will end up.
        const float grow = piece->StartScale().x / t.LocalScale().x;
        std::vector<glm::vec3> world;
        for (const auto& part : piece->PopItControllers()) {
            const auto* collider = part ? part->GetComponent<Engine::MeshCollider>() : nullptr;
            if (!collider || !collider->GetMesh()) continue;
            for (const glm::vec3& p : collider->GetMesh()->positions)
                world.push_back(t.Position() +
                                grow * (part->GetTransform().TransformPoint(p) - t.Position()));
        }
        bounds(world, covered);
    }
    // The toy's outline: the tip stays below it.
    std::vector<glm::vec3> cells;
    if (const LevelZone* zones = level->GetComponentInChildren<LevelZone>()) {
        for (const auto& zone : zones->ContainerZones()) {
            for (const auto& cell : zone ? zone->ZoneItems() : std::vector<Engine::Handle<ZoneItem>>{}) {
                const Engine::BoxCollider* box = cell ? cell->BoxCollider() : nullptr;
                if (!box) continue;
                // Four corners of the box, taken at the depth of its centre, are enough for the
                // outline on screen.
                const glm::vec3 half = 0.5f * box->Size();
                for (const float sx : {-1.0f, 1.0f})
                    for (const float sy : {-1.0f, 1.0f})
                        cells.push_back(cell->GetTransform().TransformPoint(
                            box->Center() + glm::vec3(sx * half.x, sy * half.y, 0)));
            }
        }
    }
    std::vector<Engine::UiRect> toy;
    bounds(cells, toy);
    Engine::UiRect within{area.x - anchor.x, area.y - anchor.y, area.width, area.height};
    // Cuts the allowed area off at the toy's lower edge: with its bottom at -800 and the toy's at
    // -100, a height of 700 is left. A toy reaching below the area leaves 0, and without a toy the
    // whole area remains.
    if (!toy.empty()) within.height = std::max(0.0f, toy[0].y - within.y);
    // Breathing, the tip grows by up to a tenth.
    const glm::vec2 size = 1.1f * rect->SizeDelta();
    const glm::vec2 at = TipPlacement::Choose(*m_tipHome, size, within, covered);
    if (at != rect->AnchoredPosition()) rect->SetAnchoredPosition(at);
}

// Gives the text of the bubble counter as the player sees it, and an empty string while the
// counter is hidden or absent.
std::string GamePanel::LeftPopText() const {
    const Engine::Text* text = leftPopCount.Get();
    const Engine::GameObject* counter = leftPop.Get();
    if (!text || !counter || !counter->ActiveInHierarchy()) return {};
    return text->GetText();
}

void GamePanel::HideCombos() {
    for (auto& combo : m_objCombos) {
        if (Engine::GameObject* o = combo.Get()) o->SetActive(false);
    }
}

void GamePanel::PlayCombosAway() {
    for (auto& combo : m_objCombos) {
        Engine::GameObject* banner = combo.Get();
        if (!banner || !banner->ActiveSelf()) continue;
        // Shrinks away rather than blinking out; a banner shown again meanwhile is switched off
        // first, which ends this tween before its completion.
        Engine::Handle<Engine::GameObject> weak(banner);
        Engine::Tweens::LocalScale(banner->GetTransform(), 0.0f, kComboAwaySeconds)
            .SetEase(Engine::Ease::InBack)
            .OnComplete([weak] {
                if (Engine::GameObject* b = weak.Get()) b->SetActive(false);
            });
    }
}

// Shows the banner of a combo grade and pays its crystals. A grade counts once per combo: its flag
// blocks repeats until ExitCombo or the next Init clears it. Indices without a banner slot are
// ignored.
void GamePanel::ShowCombo(int index) {
    if (index < 0 || index >= static_cast<int>(m_objCombos.size())) return;
    if (m_hasGetComboReward[static_cast<std::size_t>(index)]) return;
    m_curShowComboTime = kComboShowSeconds;
    // The previous banner goes off before the new one comes on, so two grades are not shown over
    // one another.
    HideCombos();
    m_hasGetComboReward[static_cast<std::size_t>(index)] = true;
    if (Engine::GameObject* banner = m_objCombos[static_cast<std::size_t>(index)].Get()) {
        banner->SetActive(true);
        // The banner's own player pops it in afresh.
        if (auto* anim = banner->GetComponent<Quillmont::Core::Ui::UiTweenerComponent>()) {
            anim->Stop();
            anim->PlayByType(AnimType::Show, {});
        }
    }
    // The grade counts from zero and the reward from one: grade 0 passes 1 to the coin manager,
    // grade 2 passes 3.
    const int n = index + 1;
    if (CoinManager* coins = Coins(); coins && comboCoin) coins->SpawnCrystal2(*comboCoin, n, n, 50);
}

// Makes all grades payable again for the next combo. A banner still on screen stays until its own
// time has run out.
void GamePanel::ExitCombo() {
    m_hasGetComboReward = {};
}

// ---- bubbles left ---------------------------------------------------------------------------

bool GamePanel::HoldsBonusData() const {
    // Tests the stored type exactly. The casts to BonusPanelData elsewhere depend on this, since
    // std::any_cast to a reference throws on any other content, an empty one included.
    return m_uiManager && m_uiManager->Data().type() == typeid(BonusPanelData);
}

bool GamePanel::IsBonusMode() const {
    return HoldsBonusData() && std::any_cast<const BonusPanelData&>(m_uiManager->Data()).isOpened;
}

// Writes the number of unpopped bubbles from one of three sources: the bonus count while bonus
// data is held, the manager's count during a pop, and the level's own count otherwise. With five
// bubbles left, the pop of one must show 4, but the last merge must show 5.
void GamePanel::WriteLeftPopCount(bool popping) {
    Engine::Text* text = leftPopCount.Get();
    LevelManager* levels = Levels();
    if (!text || !levels) return;
    int count = 0;
    if (HoldsBonusData()) {
        count = levels->BonusLeftPopCount();
    } else if (popping) {
        // The manager's count already leaves out the bubble being popped.
        count = levels->LeftPopCount();
    } else {
        // At the last merge nothing is being popped: every unpopped bubble is left.
        LevelController* level = levels->CurrentLevel();
        count = level ? level->LeftPopCount() : 0;
    }
    text->SetText(Quillmont::Core::Ui::StringUtils::ToU8(std::to_string(count)));
}

// Merges before the last one are ignored, so the bubble counter appears once the toy is whole and
// can be popped.
void GamePanel::MergeComplete(bool isEnd) {
    if (!isEnd) return;
    if (Engine::GameObject* o = popTips.Get()) o->SetActive(true);
    if (Engine::GameObject* o = leftPop.Get()) o->SetActive(true);
    WriteLeftPopCount(false);
}

void GamePanel::ShowPopCount() {
    WriteLeftPopCount(true);
}

void GamePanel::ShowBonusPopCount() {
    Engine::Text* text = leftPopCount.Get();
    LevelManager* levels = Levels();
    if (text && levels)
        text->SetText(Quillmont::Core::Ui::StringUtils::ToU8(std::to_string(levels->BonusLeftPopCount())));
}

// ---- bonus levels ---------------------------------------------------------------------------

void GamePanel::StartBonusLevel() {
    // May be called only after IsBonusMode has returned true: the manager is used untested here,
    // and the cast throws if it holds other data.
    const auto& data = std::any_cast<const BonusPanelData&>(m_uiManager->Data());
    const LevelBonusItemInfo* info = data.levelBonusItemInfo;
    if (info) SetText(currentLevel, info->TitlePanelName());
    PlayClip(kClipBonusStart);
    // No press is needed to start a bonus level, so OnFrame is kept from taking one as the start.
    m_objectsHide = true;
    OnStartBonusLevel.Invoke(data);
    if (Brisko::gameConfig().IsEnablePuzzleBonus()) {
        // The bar comes once the toy is whole, as the label fades over to the toy's name.
        Engine::Handle<GamePanel> self(this);
        // The callback keeps the info pointer and not the reference to the data, which the manager
        // may replace. The info itself has to outlive the merge and the fade.
        m_onBonusMerge =
            PlayerController::OnCompleteMerge.Subscribe([self, info](ContainerPopIt&, bool isEnd) {
                GamePanel* p = self.Get();
                if (!p || !isEnd) return;
                p->m_onBonusMerge.Reset();
                Engine::Text* label = p->currentLevel.Get();
                if (!label) return;
                // The colour is kept before the fade, because the label's alpha is 0 by the time
                // the name has been swapped. Fading out and back in takes 0.2 s each.
                const glm::vec4 shown = label->Color();
                Engine::Tweens::Color(*label, glm::vec4(glm::vec3(shown), 0.0f), 0.2f)
                    .OnComplete([self, info, shown] {
                        GamePanel* panel = self.Get();
                        if (!panel) return;
                        if (info) SetText(panel->currentLevel, info->LevelNameAfterMerge());
                        if (BonusLevelProgress* bar = panel->bonusLevelProgress.Get()) bar->Show();
                        if (Engine::Text* text = panel->currentLevel.Get())
                            Engine::Tweens::Color(*text, shown, 0.2f);
                    });
            });
    } else {
        // Nothing waits for a merge here, so the name for the finished toy replaces the title at
        // once and the bar appears with it.
        if (info) SetText(currentLevel, info->LevelNameAfterMerge());
        if (BonusLevelProgress* bar = bonusLevelProgress.Get()) bar->Show();
    }
}

void GamePanel::OnFullProgressBar() {
    // A Base-stress bonus level ends on the next-level button, offered once the bar is full.
    if (auto* next = useNextBonusLevelButton.Get()) {
        next->GetGameObject().SetActive(true);
        next->PlayByType(AnimType::Show, {});
    }
}

// Sends the button away and reports the end of the level as an event; the panel does not end the
// level itself here.
void GamePanel::UserClickNextLevel() {
    if (auto* next = useNextBonusLevelButton.Get()) next->PlayByType(AnimType::Hide, {});
    LevelController::OnEndBonusLevelBaseStress.Invoke();
}

// ---- settings, customize, legal pages --------------------------------------------------------

void GamePanel::SettingsButtonClick() {
    ClickSound();
    if (Engine::GameObject* s = settingPanel.Get()) s->SetActive(true);
    if (OrvCanvasRegistry* overlay = Overlay()) overlay->HideMiniVideo();
}

void GamePanel::HideSettingPanel() {
    ClickSound();
    // The settings go off before the advert is asked for, since ShowMiniVideo refuses while they
    // are open.
    if (Engine::GameObject* s = settingPanel.Get()) s->SetActive(false);
    ShowMiniVideo();
}

void GamePanel::ShowMiniVideo() {
    // Only on the start screen, and not under the settings panel.
    if (m_isStartGame || !GetGameObject().ActiveInHierarchy()) return;
    if (Engine::GameObject* s = settingPanel.Get(); s && s->ActiveSelf()) return;
    if (OrvCanvasRegistry* overlay = Overlay()) overlay->ShowMiniVideo();
}

void GamePanel::Privacy() {
    if (SDKManager* sdk = SDKManager::Find()) sdk->OpenPrivacy();
}

void GamePanel::UserAgreement() {
    if (SDKManager* sdk = SDKManager::Find()) sdk->OpenUserAgree();
}

void GamePanel::CustomizeButtonClick() {
    ClickSound();
    Engine::Handle<GamePanel> self(this);
    // The customize panel opens when the hide clip has ended, so the two screens do not overlap.
    PlayClip(kClipHideStart, [self] {
        GamePanel* p = self.Get();
        if (!p || !p->m_uiManager) return;
        if (Engine::SceneManager::IsRegistered(Game::GameScenes::CustomizePanel)) {
            p->m_uiManager->ShowUiPanel(Game::GameScenes::CustomizePanel, true);
        } else {
            // Not in this build yet: the start screen comes back.
            Engine::Log::Warning("GamePanel: no \"CustomizePanel\" in this build");
            p->ShowObjectsState(true);
            if (auto* b = p->customizeButton.Get()) b->SetInteractable(true);
        }
    });
    SetCoinPanelState(false);
    // Switched off for the length of the clip, so that a second press cannot start the hand-over
    // again.
    if (auto* b = customizeButton.Get()) b->SetInteractable(false);
    Game::DataManager* hub = Hub();
    // The present offer becomes the last one seen, which puts out the new-items badge at the next
    // Init unless the offer has changed by then.
    if (hub && hub->TableSkinData())
        LastSkins() = std::make_shared<std::vector<const TableSkinItem*>>(
            Const(hub->TableSkinData()->GetTryTableSkinItems()));
    if (hub && hub->PopItSkinData())
        LastBackSkins() = std::make_shared<std::vector<const PopItSkinItem*>>(
            Const(hub->PopItSkinData()->GetTryPopItSkinItems()));
}

// Decides whether the badge shows. An empty offer never lights it. Otherwise it stays dark only if
// both remembered lists exist and equal the present ones in length, order and items, so it is lit
// before the first visit.
bool GamePanel::IsNewItemsAvailable() const {
    Game::DataManager* hub = Hub();
    if (!hub || !hub->TableSkinData() || !hub->PopItSkinData()) return false;
    const auto tables = Const(hub->TableSkinData()->GetTryTableSkinItems());
    const auto popIts = Const(hub->PopItSkinData()->GetTryPopItSkinItems());
    if (tables.empty() && popIts.empty()) return false;
    const auto& lastTables = s_lastSkins.Get();
    const auto& lastPopIts = s_lastBackSkins.Get();
    return !(lastTables && lastPopIts && *lastTables == tables && *lastPopIts == popIts);
}

// ---- the end of a level ---------------------------------------------------------------------

void GamePanel::OnBeforeEndLevel() {
    if (Engine::GameObject* o = leftPop.Get()) o->SetActive(false);
    if (Engine::GameObject* o = popTips.Get()) o->SetActive(false);
    // Pops and combos that arrive after this no longer change the counter or pay crystals through
    // this panel.
    UnsubscribeLevel();
}

void GamePanel::OnEndLevel() {
    OnEndLevelTask(Engine::Handle<GamePanel>(this)).Forget();
}

// A missing coin manager counts as no flight, so the waiting loops end at once without one.
bool GamePanel::FlightsLeft() {
    CoinManager* coins = Coins();
    return coins && coins->IsFlight();
}

// Chooses what follows a level. Each Process method returns true when it has taken over and will
// move on by itself; false lets this task wait for the delay and the crystals and then generate
// the next level. Both at once would advance two levels.
Engine::Task<void> GamePanel::OnEndLevelTask(Engine::Handle<GamePanel> self) {
    if (auto* anim = self->levelTextAnimation.Get()) anim->PlayByType(AnimType::Hide, {});
    if (self->IsBonusMode()) {
        co_await EndBonusLevelTask(self);
        co_return;
    }
    LevelRewardData* track = Track();
    LevelRewardItem* rewardItem = track ? track->GetLevelRewardItem() : nullptr;
    const CheatPanel* cheat = self->GetRuntime().FindObjectOfType<CheatPanel>(true);
    // Routes 1 to 3 of the cheat panel force the shop, the single reward or the bonus, whatever
    // the track says. Any other value leaves the choice to the track.
    const int cheatRoute = cheat ? cheat->RewardLevel : 0;
    bool taken = false;
    if (cheatRoute == 1) {
        taken = self->ProcessShopPanel(rewardItem);
    } else if (cheatRoute == 2) {
        taken = self->ProcessSingleRewardPanel();
    } else if (cheatRoute == 3) {
        taken = self->ProcessBonusPanel();
    } else if (rewardItem) {
        switch (rewardItem->TypeReward()) {
            case TypeReward::Single:
                taken = self->ProcessSingleRewardPanel();
                break;
            case TypeReward::Shop:
                taken = self->ProcessShopPanel(rewardItem);
                break;
            case TypeReward::Bonus:
                taken = self->ProcessBonusPanel();
                break;
            case TypeReward::Colors:
                taken = self->ProcessColors(rewardItem);
                break;
            // Crystals have no screen of their own here, so the level simply goes on.
            case TypeReward::Crystal:
                break;
            default:
                throw std::out_of_range("GamePanel: a track entry of kind " +
                                        std::string(ToString(rewardItem->TypeReward())));
        }
    }
    if (taken) co_return;
    co_await Engine::Tasks::Delay(AfterEndLevelTime());
    while (self && self->FlightsLeft()) co_await Engine::Tasks::Delay(kFlightPollMs);
    if (!self) co_return;
    // A false answer means that no teaser clip is playing and the next level has to be started
    // here; otherwise the end of the clip does it.
    if (!self->ProcessNextLevelAnimation()) self->GenerateNextLevel();
}

// Without this test a track entry for an absent screen would leave the game waiting for a panel
// that cannot open. The warning is given once per name, however many levels ask.
bool GamePanel::HasRewardScreen(const char* panelName) {
    if (Engine::SceneManager::IsRegistered(panelName)) return true;
    auto& warned = s_missingScreensWarned.Get();
    if (std::find(warned.begin(), warned.end(), panelName) == warned.end()) {
        warned.emplace_back(panelName);
        Engine::Log::Warning(std::string("GamePanel: no \"") + panelName +
                             "\" in this build; the level goes on as if no reward were due");
    }
    return false;
}

bool GamePanel::ProcessSingleRewardPanel() {
    Game::DataManager* hub = Hub();
    // No advert ready or no reward to show: the level goes on, and the track stays on this entry
    // so it can be offered later.
    if (!RewardedAdverts::IsRewardedAvailable(RewardedAdverts::kRewardSingleReward) || !hub ||
        !hub->CanShowSingleReward())
        return false;
    switch (Brisko::gameConfig().TypeVersion()) {
        case TypeVersion::Base:
        case TypeVersion::WithBonus:
            if (!HasRewardScreen(Game::GameScenes::SingleRewardPanel)) return false;
            HandOver(Engine::Handle<GamePanel>(this), Game::GameScenes::SingleRewardPanel, true).Forget();
            return true;
        case TypeVersion::WithoutCurrency:
            // This version has no single rewards, so the entry is stepped over; left in place, it
            // would come up again after every level.
            if (LevelRewardData* track = Track()) track->AddIndexLevelReward();
            return false;
    }
    Engine::Log::Error("No exist type check with " + ToString(Brisko::gameConfig().TypeVersion()));
    throw std::out_of_range("GamePanel: TypeVersion");
}

bool GamePanel::ProcessShopPanel(LevelRewardItem* rewardItem) {
    Game::DataManager* hub = Hub();
    LevelRewardData* track = Track();
    bool canOpen = false;
    switch (Brisko::gameConfig().TypeVersion()) {
        case TypeVersion::Base:
            // The entry can be null when the cheat panel forces the shop, and a shop with nothing
            // in it is not opened.
            canOpen = rewardItem && !rewardItem->GetMiniShopReward().empty();
            break;
        case TypeVersion::WithBonus:
            canOpen = hub && hub->CanShowShop();
            break;
        case TypeVersion::WithoutCurrency:
            if (track) track->AddIndexLevelReward();
            return false;
        default:
            Engine::Log::Error("No exist type check with " + ToString(Brisko::gameConfig().TypeVersion()));
            throw std::out_of_range("GamePanel: TypeVersion");
    }
    if (!canOpen) {
        Engine::Log::Warning("No available items in shop");
        // An empty shop is skipped for good: the track moves to its next entry and the level goes
        // on.
        if (track) track->AddIndexLevelReward();
        return false;
    }
    if (!HasRewardScreen(Game::GameScenes::ShopPanel)) return false;
    // Unlike the other two reward screens, the shop leaves the crystal counter as it is during the
    // hand-over.
    HandOver(Engine::Handle<GamePanel>(this), Game::GameScenes::ShopPanel, false).Forget();
    return true;
}

bool GamePanel::ProcessBonusPanel() {
    const bool firstBonus = StoredFlags::ReadInverted(StoredKeys::kFirstBonus);
    // The first bonus opens even with no advert ready. Later ones need an advert, and without one
    // the track does not move, so the bonus stays due.
    if (!RewardedAdverts::IsRewardedAvailable(RewardedAdverts::kRewardSimpleDimpleLevel) && !firstBonus)
        return false;
    switch (Brisko::gameConfig().TypeVersion()) {
        case TypeVersion::Base:
            if (LevelRewardData* track = Track()) track->AddIndexLevelReward();
            return false;
        case TypeVersion::WithBonus:
        case TypeVersion::WithoutCurrency:
            if (!HasRewardScreen(Game::GameScenes::BonusLevelPanel)) return false;
            HandOver(Engine::Handle<GamePanel>(this), Game::GameScenes::BonusLevelPanel, true).Forget();
            return true;
    }
    throw std::out_of_range("GamePanel: TypeVersion");
}

bool GamePanel::ProcessColors(LevelRewardItem* rewardItem) {
    switch (Brisko::gameConfig().TypeVersion()) {
        case TypeVersion::Base:
        case TypeVersion::WithBonus:
            return false;
        case TypeVersion::WithoutCurrency:
            break;
        default:
            throw std::out_of_range("GamePanel: TypeVersion");
    }
    // The colour set goes over once every crystal has landed, then clip 8 moves on.
    Engine::Handle<GamePanel> self(this);
    // Read before the wait, while the track still stands on this entry; the index moves on at the
    // end of the task.
    const LevelColorsItemInfo* colors = rewardItem ? rewardItem->ColorsReward() : nullptr;
    // Handle and colours are parameters and not captures on purpose: the lambda object dies at the
    // end of this statement, while the coroutine goes on and keeps copies of its parameters.
    [](Engine::Handle<GamePanel> self, const LevelColorsItemInfo* colors) -> Engine::Task<void> {
        co_await Engine::Tasks::Delay(AfterEndLevelTime());
        while (self && self->FlightsLeft()) co_await Engine::Tasks::Delay(kFlightPollMs);
        if (!self) co_return;
        // Leaves the colour set in the UI manager, where GenerateNextLevelTask finds it by type,
        // applies it and clears it.
        if (self->m_uiManager && colors) self->m_uiManager->SetData(colors);
        self->PlayClip(kClipColors, [self] {
            if (GamePanel* p = self.Get()) p->GenerateNextLevel();
        });
        if (LevelRewardData* track = Track()) track->AddIndexLevelReward();
    }(self, colors)
                                                                                 .Forget();
    return true;
}

// Opens a reward screen once the delay is over and no crystal is in flight. The name is taken by
// value because the coroutine outlives the call. The next level is not generated here.
Engine::Task<void> GamePanel::HandOver(Engine::Handle<GamePanel> self, std::string panel, bool hideCoins) {
    if (hideCoins) self->SetCoinPanelState(false);
    co_await Engine::Tasks::Delay(AfterEndLevelTime());
    while (self && self->FlightsLeft()) co_await Engine::Tasks::Delay(kFlightPollMs);
    if (!self) co_return;
    if (self->m_uiManager) self->m_uiManager->ShowUiPanel(panel, true);
}

// Looks one level ahead: for a reward that needs level 5, a player on level 4 passes, as 4 + 1 >=
// 5, and one on level 3 does not.
bool GamePanel::NextLevelRewardAvailable() {
    LevelRewardData* track = Track();
    ::PlayerData* player = Player();
    LevelRewardItem* next = track ? track->GetNextRewardToSingleLevelReward() : nullptr;
    if (!next || !player || !next->TryNewReward()) return false;
    return player->Level() + 1 >= next->NeedLevel();
}

// Plays the teaser for a single reward that comes due with the next level. True means that the end
// of the clip carries the flow on, so the caller must not generate a level too.
bool GamePanel::ProcessNextLevelAnimation() {
    switch (Brisko::gameConfig().TypeVersion()) {
        case TypeVersion::Base:
        case TypeVersion::WithBonus:
            if (!NextLevelRewardAvailable()) return false;
            {
                Engine::Handle<GamePanel> self(this);
                PlayClip(kClipTeaser, [self] {
                    if (GamePanel* p = self.Get()) p->ContinueAfterClip();
                });
            }
            return true;
        case TypeVersion::WithoutCurrency:
            return false;
    }
    throw std::out_of_range("GamePanel: TypeVersion");
}

void GamePanel::ContinueAfterClip() {
    // The rating screen is reached from here alone, so it appears after a level that ended with
    // the teaser clip.
    if (IsLevelToShowRateUs()) {
        ShowRateUsPanel();
    } else {
        GenerateNextLevel();
    }
}

bool GamePanel::IsLevelToShowRateUs() const {
    Game::DataManager* hub = Hub();
    const UI::UiDataConfig* config = hub ? hub->UiDataConfig() : nullptr;
    ::PlayerData* player = Player();
    // An exact match, so the question is put at one level and not at all the later ones.
    return config && player && player->Level() == config->LevelToShowRateUs();
}

void GamePanel::ShowRateUsPanel() {
    // If the screen cannot be shown, the next level starts directly; otherwise nothing would ever
    // close and the game would stop here.
    if (!m_uiManager || !HasRewardScreen(Game::GameScenes::RateUsPanel)) {
        GenerateNextLevel();
        return;
    }
    Engine::Handle<GamePanel> self(this);
    // Subscribed before the panel is shown, so its closing cannot be missed. Other panels closing
    // are passed over by name, and the subscription ends with the first match, so one level is
    // generated.
    m_onRateUsClose = m_uiManager->OnPanelClose().Subscribe([self](const std::string& name) {
        GamePanel* p = self.Get();
        if (!p || name != Game::GameScenes::RateUsPanel) return;
        p->m_onRateUsClose.Reset();
        p->GenerateNextLevel();
    });
    m_uiManager->ShowUiPanel(Game::GameScenes::RateUsPanel, false);
}

void GamePanel::GenerateNextLevel() {
    GenerateNextLevelTask(Engine::Handle<GamePanel>(this)).Forget();
}

Engine::Task<void> GamePanel::GenerateNextLevelTask(Engine::Handle<GamePanel> self) {
    if (LevelManager* levels = self->Levels()) levels->GenerateNextLevel();
    if (self->IsBonusMode()) {
        OnEndBonusLevel.Invoke();
        // Cleared after the bonus listeners have been told and before Init runs; with the data
        // still held, IsBonusMode would stay true and Init would start the same bonus again.
        self->m_uiManager->SetData({});
        co_await Engine::Tasks::Delay(kBonusHandOverMs);
        if (!self) co_return;
    }
    // The type has to match what ProcessColors stored, a pointer to const; a pointer to non-const
    // would be another type to std::any and would be passed over.
    if (self->m_uiManager && self->m_uiManager->Data().type() == typeid(const LevelColorsItemInfo*)) {
        if (const auto* colors = std::any_cast<const LevelColorsItemInfo*>(self->m_uiManager->Data()))
            colors->SelectColorsConfig();
        self->m_uiManager->SetData({});
        co_await Engine::Tasks::Delay(kBonusHandOverMs);
        if (!self) co_return;
    }
    // Closes the circle: the same panel object sets itself up for the level just generated.
    self->Init();
}

// A bonus level skips the reward track: the bar and button go, the crystals land, and the end clip
// leads to the next level. The bonus data stays in place until GenerateNextLevelTask clears it.
Engine::Task<void> GamePanel::EndBonusLevelTask(Engine::Handle<GamePanel> self) {
    if (auto* next = self->useNextBonusLevelButton.Get()) next->GetGameObject().SetActive(false);
    if (BonusLevelProgress* bar = self->bonusLevelProgress.Get()) bar->Hide();
    co_await Engine::Tasks::Delay(AfterEndLevelTime());
    while (self && self->FlightsLeft()) co_await Engine::Tasks::Delay(kFlightPollMs);
    if (!self) co_return;
    self->PlayClip(kClipBonusEnd, [self] {
        if (GamePanel* p = self.Get()) p->GenerateNextLevel();
    });
}
