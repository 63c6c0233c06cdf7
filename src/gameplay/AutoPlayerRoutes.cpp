/*
 * Answers the screens that come up after a won level, and visits the settings and customize panels
 * from the start screen. A tap on an answer leaves one pending entry, a route with a condition;
 * later looks test that condition first, and the route counts as taken only once it holds.
 * Progress on the current screen sits in a single visit record, which starts afresh when another
 * screen shows, when none shows or when a new level begins. What to accept comes from the options
 * or, when all routes are wanted, from the routes not yet taken. A panel visit has to be opened
 * before it is stepped, because opening it decides which of the two panels the steps drive.
 */
#include "gameplay/AutoPlayerRoutes.h"

#include <utility>

#include "core/PlayerData.h"
#include "core/game/DataManager.h"
#include "effects/CoinManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/ServiceContainer.h"
#include "engine/ui/RectTransform.h"
#include "platform/AudioManager.h"
#include "progression/BaseSkinItem.h"
#include "progression/PopItSkinData.h"
#include "progression/TableSkinData.h"
#include "screens/BonusLevelPanel.h"
#include "screens/CustomizePanel.h"
#include "screens/GamePanel.h"
#include "screens/PickUpItem.h"
#include "screens/RateUsPanel.h"
#include "screens/SettlePanel.h"
#include "screens/ShopItem.h"
#include "screens/ShopPanel.h"
#include "screens/SingleRewardPanel.h"
#include "sdk/BriskoRatePopup.h"
#include "sdk/OrvSdk.h"
#include "ui/ButtonController.h"

using Quillmont::Core::Ui::ButtonController;
using Quillmont::Core::Ui::UiPanelBase;

namespace {

// Looks (one every few frames) a screen is given for an advert button to come up before the
// screen is skipped, and advert taps before a screen whose adverts keep failing is skipped.
constexpr int kPatienceLooks = 40;
// Also limits the tries to buy a shop skin for crystals and the tries of each customize action.
constexpr int kMaxAdvertTaps = 3;
// Looks a tap may take to act (an advert's reward to arrive once no advert shows) before it
// counts as missed and the screen is answered again.
constexpr int kActLooks = 5;
// Looks before the mini shop's staged cells have all popped in.
constexpr int kShopStagedLooks = 14;
// Looks a customize visit may take from the HUD's tap to the start screen's return.
constexpr int kCustomizeLooks = 600;
// Looks the customize panel may take to come up after the HUD's tap. A whole settings visit, from
// its opening to its closing, has to fit into the same number.
constexpr int kCustomizeOpenLooks = 100;

// A panel object can exist while its screen is hidden, so finding one is not enough: it counts as
// showing only while its dummy object is active together with its parents. Null means not found or
// not showing.
template <class Panel>
Panel* Showing(Engine::Runtime& runtime) {
    Panel* panel = runtime.FindObjectOfType<Panel>();
    Engine::GameObject* dummy = panel ? panel->Dummy() : nullptr;
    return dummy && dummy->ActiveInHierarchy() ? panel : nullptr;
}

bool Active(const ButtonController* button) {
    return button && button->GetGameObject().ActiveInHierarchy();
}

// The handle is empty when the path leads nowhere or the object has no button. Callers keep a
// handle and not a pointer because their conditions run on later looks, when the button may have
// gone with its screen.
Engine::Handle<ButtonController> ButtonAt(const Engine::GameObject& root, const char* path) {
    const Engine::Transform* t = root.GetTransform().Find(path);
    ButtonController* button = t ? t->GetGameObject().GetComponent<ButtonController>() : nullptr;
    return button ? Engine::Handle<ButtonController>(button) : Engine::Handle<ButtonController>();
}

// A guarded button acted when it took itself out of play (or went with its screen).
std::function<bool()> Disabled(Engine::Handle<ButtonController> button) {
    // An empty handle reads as acted too, so make sure the button was found before watching it, as
    // TapButton does.
    return [button] {
        return !button || !button->IsInteractable() || !button->GetGameObject().ActiveInHierarchy();
    };
}

}  // namespace

const char* AutoPlayerRoutes::Name(Route route) {
    switch (route) {
        case Route::SettleFree:
            return "settle free";
        case Route::SettleAdvert:
            return "settle advert";
        case Route::SettleNoThanks:
            return "settle no thanks";
        case Route::SingleAdvert:
            return "single reward advert";
        case Route::SingleNoThanks:
            return "single reward no thanks";
        case Route::RateUsRate:
            return "rate us rate";
        case Route::RateUsClose:
            return "rate us close";
        case Route::ShopCrystals:
            return "shop crystals";
        case Route::ShopAdvert:
            return "shop advert";
        case Route::ShopNext:
            return "shop next";
        case Route::ShopNoThanks:
            return "shop no thanks";
        case Route::BonusFree:
            return "bonus free";
        case Route::BonusAdvert:
            return "bonus advert";
        case Route::BonusNoThanks:
            return "bonus no thanks";
        case Route::CustomizeOpen:
            return "customize open";
        case Route::CustomizeCoins:
            return "customize coins advert";
        case Route::CustomizeUnlock:
            return "customize random unlock";
        case Route::CustomizeTrial:
            return "customize trial";
        case Route::CustomizeChoose:
            return "customize choose";
        case Route::CustomizeTab:
            return "customize tab";
        case Route::CustomizeClose:
            return "customize close";
        case Route::SettingsOpen:
            return "settings open";
        case Route::SettingsSound:
            return "settings sound";
        case Route::SettingsClose:
            return "settings close";
        case Route::Count:
            break;
    }
    return "?";
}

AutoPlayerRoutes::AutoPlayerRoutes(Engine::Runtime& runtime, Engine::UiTapper& tapper, Options options)
    : m_runtime(runtime), m_tapper(tapper), m_options(options) {}

// Route values double as indices into m_taken, so the enumerators must run from 0 without gaps,
// with Count last. Two routes taken come out as, say, "settle free 1, shop next 2".
std::string AutoPlayerRoutes::TakenSummary() const {
    std::string out;
    for (int i = 0; i < kRouteCount; ++i) {
        if (m_taken[static_cast<std::size_t>(i)] == 0) continue;
        if (!out.empty()) out += ", ";
        out += std::string(Name(static_cast<Route>(i))) + " " +
               std::to_string(m_taken[static_cast<std::size_t>(i)]);
    }
    return out.empty() ? "none" : out;
}

// Unlike TakenSummary, this gives an empty string when there is nothing to list, which means that
// every route has been taken.
std::string AutoPlayerRoutes::NotTakenSummary() const {
    std::string out;
    for (int i = 0; i < kRouteCount; ++i) {
        if (m_taken[static_cast<std::size_t>(i)] != 0) continue;
        if (!out.empty()) out += ", ";
        out += Name(static_cast<Route>(i));
    }
    return out;
}

// With allRoutes, a fresh pair gives Accept, then Skip once the accepting route is recorded, then
// the configured answer once both are. A tap that missed records nothing, so the next look or the
// next such screen tries the same side again.
AutoPlayerRoutes::Answer AutoPlayerRoutes::Choose(Route accept, Route skip) const {
    if (m_options.allRoutes) {
        if (Taken(accept) == 0) return Answer::Accept;
        if (Taken(skip) == 0) return Answer::Skip;
    }
    return m_options.answer;
}

// Calling this counts a look, so an answer method must call it exactly once per look. The record
// is cleared when the handle no longer points at this screen. A screen that closes and reopens as
// the same object would keep its old record here, which is why AnswerAfterWin and NewLevel clear
// it as well.
AutoPlayerRoutes::ScreenVisit& AutoPlayerRoutes::VisitOf(UiPanelBase& screen) {
    if (m_visit.screen.Get() != &screen) {
        m_visit = {};
        m_visit.screen = Engine::Handle<UiPanelBase>(screen);
    }
    ++m_visit.looks;
    return m_visit;
}

// There is room for one pending tap, and a second call replaces the first, whose route then goes
// unrecorded. Call it only after a tap was made and while nothing else is awaited. `ends` marks
// the visit as answered once the condition holds, so the screen is left alone while it closes.
void AutoPlayerRoutes::Await(Route route, std::function<bool()> acted, bool ends) {
    m_pending = {route, std::move(acted), 0, ends};
}

// True means the last tap may still act and nothing new should be tapped. False means there is
// nothing to wait for: no tap was pending, it has just acted and its route was recorded, or it was
// given up.
bool AutoPlayerRoutes::Awaiting() {
    if (!m_pending.acted) return false;
    // The condition is tested before the advert check, so an effect that arrives while the advert
    // still shows is recorded at once.
    if (m_pending.acted()) {
        Take(m_pending.route);
        if (m_pending.ends) m_visit.answered = true;
        m_pending = {};
        return false;
    }
    // While an advert runs, and a moment after (its reward comes as it closes), the screen waits.
    if (AdvertShowing()) {
        m_pending.looks = 0;
        return true;
    }
    // With a limit of 5, five looks in a row without effect keep waiting; the sixth drops the
    // entry and returns false, so that same look can already tap again. An advert sets the count
    // back to 0, so its length does not use up the wait.
    if (++m_pending.looks > kActLooks) {
        // The tap missed (its button was still moving in) or the advert failed: answer again.
        m_pending = {};
        return false;
    }
    return true;
}

bool AutoPlayerRoutes::AdvertShowing() const {
    const auto* ads = m_runtime.FindModule<OrvSdk>();
    return ads && ads->Showing();
}

bool AutoPlayerRoutes::TapPath(const Engine::GameObject& root, const char* path) {
    return static_cast<bool>(m_tapper.TapPath(root, path));
}

// The button is looked up before the tap so that the condition watches the very button that was
// pressed. False means nothing was tapped and nothing is pending, and the caller can try again on
// a later look.
bool AutoPlayerRoutes::TapButton(const Engine::GameObject& root, const char* path, Route route, bool ends) {
    Engine::Handle<ButtonController> button = ButtonAt(root, path);
    if (!button || !TapPath(root, path)) return false;
    Await(route, Disabled(button), ends);
    return true;
}

bool AutoPlayerRoutes::TapObject(Engine::GameObject& object) {
    auto* rect = object.GetComponent<Engine::RectTransform>();
    return rect && static_cast<bool>(m_tapper.Tap(*rect));
}

// Without the service container or the coin manager this is false, so a scene that lacks them does
// not hold up the customize visit.
bool AutoPlayerRoutes::FlightsLeft() const {
    auto* container = m_runtime.FindModule<Engine::ServiceContainer>();
    const CoinManager* coins = container ? container->TryResolve<CoinManager>() : nullptr;
    return coins && coins->IsFlight();
}

int AutoPlayerRoutes::Crystals() const {
    const Game::DataManager* hub = Game::DataManager::Instance();
    return hub && hub->PlayerData() ? hub->PlayerData()->Crystals() : 0;
}

// ---- after a win ------------------------------------------------------------------------------

bool AutoPlayerRoutes::OverlayShowing() const {
    return AdvertShowing() || m_runtime.FindObjectOfType<BriskoRatePopup>();
}

// True means an overlay is up and has this look to itself, even if its button could not be tapped
// yet; the tap is simply repeated on the next look. These taps record no route and leave a pending
// entry alone.
bool AutoPlayerRoutes::AnswerOverlay() {
    // A rewarded advert is watched to its end, then left through its skip button.
    if (AdvertShowing()) {
        m_tapper.TapSelectable(m_runtime, "Skip");
        return true;
    }
    // The publisher's own rate pop-up, which five stars on the rate-us pop-up bring up.
    if (auto* popup = m_runtime.FindObjectOfType<BriskoRatePopup>()) {
        TapPath(popup->GetGameObject(), m_options.answer == Answer::Accept ? "Card/Rate" : "Card/Later");
        return true;
    }
    return false;
}

bool AutoPlayerRoutes::AnswerAfterWin() {
    // The reward of an advert shows only once it has been watched to its end.
    const bool awaiting = Awaiting();
    // Overlays are answered even while a tap is pending: the advert that tap started must be left
    // before its reward can arrive, so returning early on `awaiting` would get stuck behind it.
    // Awaiting runs first so that an effect is still recorded on a look that ends here.
    if (AnswerOverlay()) return true;
    if (awaiting) return false;
    // The order decides when several panels show at once: the first match gets the look. The
    // settle panel is last, so any of the others showing along with it is answered first.
    if (auto* single = Showing<SingleRewardPanel>(m_runtime)) return AnswerSingleReward(*single);
    if (auto* shop = Showing<ShopPanel>(m_runtime)) return AnswerShop(*shop);
    if (auto* rateUs = Showing<RateUsPanel>(m_runtime)) return AnswerRateUs(*rateUs);
    if (auto* bonus = Showing<BonusLevelPanel>(m_runtime)) return AnswerBonus(*bonus);
    if (auto* settle = Showing<SettlePanel>(m_runtime)) return AnswerSettle(*settle);
    // A screen shown again later is a new visit, even on the same panel object.
    m_visit = {};
    return false;
}

// Clears the answered mark and the look and tap counts, so a panel object reused after the next
// win is answered again. A pending tap is not dropped here.
void AutoPlayerRoutes::NewLevel() {
    m_visit = {};
}

bool AutoPlayerRoutes::AnswerSettle(SettlePanel& settle) {
    ScreenVisit& visit = VisitOf(settle);
    if (settle.Chosen() || visit.answered) return false;
    Engine::Handle<SettlePanel> panel(settle);
    // The panel is held by handle because it may be gone when the condition runs; a vanished panel
    // counts as chosen.
    auto chosen = [panel] { return !panel || panel->Chosen(); };
    // The first settle's free five-fold is the only choice there is.
    if (m_tapper.TapSelectable(m_runtime, "Free Five Fold")) {
        Await(Route::SettleFree, chosen, true);
        return true;
    }
    SettleChoice choice = m_options.settle;
    if (m_options.allRoutes) {
        if (Taken(Route::SettleAdvert) == 0) {
            choice = SettleChoice::Advert;
        } else if (Taken(Route::SettleNoThanks) == 0) {
            choice = SettleChoice::NoThanks;
        }
    }
    // VisitOf has already counted this look, so with a patience of 40 the advert is tried on looks
    // 1 to 39. Looks spent on a pending tap or an overlay end before reaching this point and do
    // not use up that patience.
    if (choice == SettleChoice::Advert && visit.adTaps < kMaxAdvertTaps && visit.looks < kPatienceLooks) {
        if (m_tapper.TapSelectable(m_runtime, "Five Fold")) {
            ++visit.adTaps;
            Await(Route::SettleAdvert, chosen, true);
            return true;
        }
        // Without a ready advert the no-thanks comes after its delay: wait for either.
    }
    if (m_tapper.TapSelectable(m_runtime, "No Thanks")) {
        Await(Route::SettleNoThanks, chosen, true);
        return true;
    }
    return false;
}

bool AutoPlayerRoutes::AnswerSingleReward(SingleRewardPanel& single) {
    ScreenVisit& visit = VisitOf(single);
    if (visit.answered) return false;
    const Engine::GameObject& root = single.GetGameObject();
    // As long as no advert tap was made, a missing accept button holds the screen until patience
    // runs out. After a tap that missed, an accept button that cannot be tapped sends the same
    // look on to no thanks.
    if (Choose(Route::SingleAdvert, Route::SingleNoThanks) == Answer::Accept &&
        visit.adTaps < kMaxAdvertTaps && visit.looks < kPatienceLooks) {
        if (TapPath(root, "Content/Safe Area/Window/Accept")) {
            ++visit.adTaps;
            BaseSkinItem* reward = single.Reward();
            Await(
                Route::SingleAdvert, [reward] { return reward && reward->IsOpen(); }, true);
            return true;
        }
        // The accept button pops in once an advert is ready.
        if (visit.adTaps == 0) return false;
    }
    return TapButton(root, "Content/Safe Area/Window/No Thanks", Route::SingleNoThanks, true);
}

bool AutoPlayerRoutes::AnswerBonus(BonusLevelPanel& bonus) {
    ScreenVisit& visit = VisitOf(bonus);
    if (visit.answered || bonus.Chosen()) return false;
    const Engine::GameObject& root = bonus.GetGameObject();
    Engine::Handle<BonusLevelPanel> offer(bonus);
    auto chosen = [offer] { return !offer || offer->Chosen(); };
    // A free offer has no other answer here: if its button cannot be tapped yet, the look ends and
    // the next one tries again, with no patience limit.
    if (bonus.IsFreeOffer()) {
        if (!TapPath(root, "Content/Safe Area/Window/Free Bonus")) return false;
        Await(Route::BonusFree, chosen, true);
        return true;
    }
    if (Choose(Route::BonusAdvert, Route::BonusNoThanks) == Answer::Accept && visit.adTaps < kMaxAdvertTaps &&
        visit.looks < kPatienceLooks) {
        if (TapPath(root, "Content/Safe Area/Window/Play Bonus")) {
            ++visit.adTaps;
            Await(Route::BonusAdvert, chosen, true);
            return true;
        }
        // Without a ready advert only the no-thanks is left, once it has faded in.
    }
    if (!bonus.IsSkipTouchable()) return false;
    return TapButton(root, "Content/Safe Area/Window/No Thanks", Route::BonusNoThanks, true);
}

// Works in phases, one tap per look: a skin for crystals, the advert's skin, then the next button.
// The flags in the visit record remember finished phases, so each look resumes where the last one
// stopped. When declining, it goes straight to no thanks.
bool AutoPlayerRoutes::AnswerShop(ShopPanel& shop) {
    ScreenVisit& visit = VisitOf(shop);
    if (visit.answered || visit.looks < kShopStagedLooks) return false;
    const Engine::GameObject& root = shop.GetGameObject();
    // Decided as the shop opens, so what it takes does not change its mind.
    if (visit.accept < 0) {
        bool accept = m_options.answer == Answer::Accept;
        if (m_options.allRoutes) {
            // Accepting goes on until both buying routes are recorded; if only the crystal one is,
            // the next shop accepts again. No thanks gets its turn after that.
            if (Taken(Route::ShopCrystals) == 0 || Taken(Route::ShopAdvert) == 0) {
                accept = true;
            } else if (Taken(Route::ShopNoThanks) == 0) {
                accept = false;
            }
        }
        visit.accept = accept ? 1 : 0;
    }
    if (visit.accept == 1) {
        // One skin for crystals, the cheapest that can be paid, then the advert's skin.
        if (!visit.boughtCoin) {
            PickUpItem* cheapest = nullptr;
            // With 400 crystals and cells priced 300, 200 and 500, the first is taken, the second
            // replaces it as cheaper, and the third is passed over as too dear. Equal prices keep
            // the earlier cell, and dead handles are skipped.
            for (const auto& handle : shop.PickUpItems()) {
                PickUpItem* cell = handle.Get();
                if (cell && cell->pickUpItemType == PickUpItemType::Coin && cell->Price() <= Crystals() &&
                    (!cheapest || cell->Price() < cheapest->Price()))
                    cheapest = cell;
            }
            // With nothing affordable the phase ends at once. Otherwise three tries are made; on
            // the fourth look the count reaches 4, above the limit of 3, and the phase is closed
            // without a purchase.
            if (cheapest && ++visit.coinTaps <= kMaxAdvertTaps) {
                if (TapObject(cheapest->GetGameObject())) {
                    // A bought cell gives way to a taken one.
                    Engine::Handle<PickUpItem> cell(cheapest);
                    const int price = cheapest->Price();
                    // The price is copied at the tap because the cell no longer exists when the
                    // condition holds. The sum spent grows only then, so a missed tap adds nothing
                    // to it.
                    Await(Route::ShopCrystals, [this, cell, price] {
                        if (cell) return false;
                        m_spent += price;
                        m_visit.boughtCoin = true;
                        return true;
                    });
                    return true;
                }
                return false;
            }
            visit.boughtCoin = true;
        }
        if (!visit.tookAdvert && visit.adTaps < kMaxAdvertTaps && visit.looks < kPatienceLooks) {
            for (const auto& handle : shop.PickUpItems()) {
                PickUpItem* cell = handle.Get();
                if (!cell || cell->pickUpItemType != PickUpItemType::Ads) continue;
                ButtonController* button = cell->AdButton();
                if (!Active(button)) return false;  // pops in once an advert is ready
                if (TapObject(button->GetGameObject())) {
                    ++visit.adTaps;
                    BaseSkinItem* skin = cell->GetBaseSkinItem();
                    Await(Route::ShopAdvert, [this, skin] {
                        if (!skin || !skin->IsOpen()) return false;
                        m_visit.tookAdvert = true;
                        return true;
                    });
                    return true;
                }
                return false;
            }
        }
        // Reached when the advert's skin was taken, when the shop has no advert cell, or when taps
        // or patience ran out. Setting the flag keeps later looks from going back to the advert
        // while the next button is still coming in.
        visit.tookAdvert = true;
        if (TapButton(root, "Content/Safe Area/Window/Next", Route::ShopNext, true)) return true;
    }
    // Nothing taken: no thanks, once its text has faded in.
    return TapButton(root, "Content/Safe Area/Window/No Thanks", Route::ShopNoThanks, true);
}

bool AutoPlayerRoutes::AnswerRateUs(RateUsPanel& rateUs) {
    ScreenVisit& visit = VisitOf(rateUs);
    if (visit.answered) return false;
    const Engine::GameObject& root = rateUs.GetGameObject();
    // Either answer closes the pop-up, which takes the rate button out of play.
    const auto closing = Disabled(ButtonAt(root, "Content/Safe Area/Window/Rate"));
    if (Choose(Route::RateUsRate, Route::RateUsClose) == Answer::Accept) {
        const auto& stars = rateUs.Stars();
        // A star tap leaves nothing pending; the next look reads the rating again and repeats the
        // tap if it did not register. With five stars and a rating of 0, the fifth star is tapped,
        // and the rate button follows once the rating reads 5.
        if (!stars.empty() && rateUs.UserRate() != static_cast<int>(stars.size())) {
            ButtonController* last = stars.back().Get();
            return last && TapObject(last->GetGameObject());
        }
        if (!TapPath(root, "Content/Safe Area/Window/Rate")) return false;
        Await(Route::RateUsRate, closing, true);
        return true;
    }
    // The cross takes touches only after its delay.
    if (!TapPath(root, "Content/Safe Area/Window/Close")) return false;
    Await(Route::RateUsClose, closing, true);
    return true;
}

// ---- visits from the start screen ------------------------------------------------------------

bool AutoPlayerRoutes::WantsVisit() const {
    return (m_options.allRoutes && Taken(Route::SettingsOpen) == 0) || WantsCustomize();
}

// The choice is stored because StepVisit has to follow it after the settings route is recorded,
// when the test itself would give another result. Settings come first, and the customize panel
// waits for a later call. False means no button was tapped, so there is no visit to step.
bool AutoPlayerRoutes::OpenVisit() {
    m_inSettings = m_options.allRoutes && Taken(Route::SettingsOpen) == 0;
    return m_inSettings ? OpenSettings() : OpenCustomize();
}

AutoPlayerRoutes::VisitState AutoPlayerRoutes::StepVisit() {
    return m_inSettings ? StepSettings() : StepCustomize();
}

bool AutoPlayerRoutes::OpenSettings() {
    GamePanel* game = Showing<GamePanel>(m_runtime);
    if (!game || game->IsStartGame()) return false;
    if (!TapPath(game->GetGameObject(), "dummy/Safe Area/Settings Holder/Settings")) return false;
    m_settingsLooks = 0;
    m_soundTaps = 0;
    m_settingsSeen = false;
    return true;
}

AutoPlayerRoutes::VisitState AutoPlayerRoutes::StepSettings() {
    GamePanel* game = Showing<GamePanel>(m_runtime);
    Engine::GameObject* settings = game ? game->settingPanel.Get() : nullptr;
    const bool open = settings && settings->ActiveInHierarchy();
    // A panel that never opens, or never closes, ends the visit.
    if (++m_settingsLooks > kCustomizeOpenLooks) return VisitState::Over;
    // This comes before the check for a closed panel so that the closing tap is recorded on the
    // look that finds the panel gone; the other way round, the visit would end with its route
    // still pending.
    if (Awaiting()) return VisitState::Busy;
    if (!open) return m_settingsSeen ? VisitState::Over : VisitState::Busy;
    m_settingsSeen = true;
    if (Taken(Route::SettingsOpen) == 0) Take(Route::SettingsOpen);
    // The sound off and on again, so the run leaves the setting as it found it.
    AudioManager* audio = AudioManager::Instance();
    if (audio && m_soundTaps < 2) {
        // The state is read before each tap, so the condition waits for a flip whichever way it
        // goes: with sound on, the first tap waits for off and the second for on. Without an audio
        // manager both taps are skipped and the panel is just closed.
        const bool before = audio->IsSound();
        if (TapPath(*settings, "Card/Sound/Toggle")) {
            ++m_soundTaps;
            Await(Route::SettingsSound, [before] {
                AudioManager* a = AudioManager::Instance();
                return !a || a->IsSound() != before;
            });
        }
        return VisitState::Busy;
    }
    Engine::Handle<Engine::GameObject> panel(settings);
    if (TapPath(*settings, "Card/Close"))
        Await(Route::SettingsClose, [panel] { return !panel || !panel->ActiveInHierarchy(); });
    return VisitState::Busy;
}

// ---- the customize panel ----------------------------------------------------------------------

bool AutoPlayerRoutes::WantsCustomize() const {
    // A visit that was opened and has not ended yet blocks another one.
    if (m_customize.tapped && !m_customize.closed) return false;
    // If the configured answer is Skip, allRoutes still allows visits until the panel has been
    // seen open once.
    const bool once = m_options.allRoutes && Taken(Route::CustomizeOpen) == 0;
    if (!once && m_options.answer != Answer::Accept) return false;
    // Worth a visit once a random skin can be paid for.
    const Game::DataManager* hub = Game::DataManager::Instance();
    if (!hub || !hub->PopItSkinData() || hub->PopItSkinData()->GetCloseItems().empty()) return false;
    return Crystals() >= hub->GetCurSkinCost();
}

bool AutoPlayerRoutes::OpenCustomize() {
    GamePanel* game = Showing<GamePanel>(m_runtime);
    if (!game || game->IsStartGame()) return false;
    if (!TapPath(game->GetGameObject(), "dummy/Safe Area/Customize Holder/Customize")) return false;
    m_customize = {};
    m_customize.tapped = true;
    return true;
}

// Must be called on each look of the visit, since its two time limits count calls. The opened and
// closed marks tell a panel that has not come up yet from one that has gone, as both look the same
// here: no panel showing.
AutoPlayerRoutes::VisitState AutoPlayerRoutes::StepCustomize() {
    if (++m_customize.looks > kCustomizeLooks) {
        m_customize.closed = true;
        return VisitState::Over;
    }
    // Kept in a variable, not returned on, so that an advert started from this panel can still be
    // left by AnswerOverlay while its reward is pending.
    const bool awaiting = Awaiting();
    if (AnswerOverlay()) return VisitState::Busy;
    CustomizePanel* panel = Showing<CustomizePanel>(m_runtime);
    if (!panel) {
        if (m_customize.closed || m_customize.opened) {
            m_customize.closed = true;
            // Closed: over once the in-level panel's start screen is back.
            GamePanel* game = Showing<GamePanel>(m_runtime);
            const bool back = game && game->tip && game->tip->ActiveInHierarchy();
            return back ? VisitState::Over : VisitState::Busy;
        }
        // Still opening; a panel that never comes ends the visit.
        if (m_customize.looks > kCustomizeOpenLooks) m_customize.closed = true;
        return VisitState::Busy;
    }
    if (!m_customize.opened) {
        m_customize.opened = true;
        Take(Route::CustomizeOpen);
    }
    // The buttons act once the window is in; crystals flying to the counter land first.
    if (awaiting || !panel->IsReady() || m_customize.closed || FlightsLeft()) return VisitState::Busy;
    if (CustomizeAction(*panel)) return VisitState::Busy;
    Engine::Handle<ButtonController> close =
        ButtonAt(panel->GetGameObject(), "Content/Safe Area/Window/Close");
    if (close && TapPath(panel->GetGameObject(), "Content/Safe Area/Window/Close")) {
        // Marking the visit closed only when the button has gone out of play means a missed tap is
        // repeated. Once marked, looks that still see the panel do nothing but wait.
        Await(Route::CustomizeClose, [this, close] {
            if (close && close->IsInteractable()) return false;
            m_customize.closed = true;
            return true;
        });
    }
    return VisitState::Busy;
}

// Makes at most one tap per look and returns true for it; false means nothing is left to do or
// could be tapped, and the caller then closes the panel. Outside allRoutes the random unlock is
// the only action.
bool AutoPlayerRoutes::CustomizeAction(CustomizePanel& panel) {
    const Engine::GameObject& root = panel.GetGameObject();
    const bool all = m_options.allRoutes;
    // Each action is tried until it acts, a few times at most.
    auto attempt = [](int& tries) { return ++tries <= kMaxAdvertTaps; };
    // A try is counted only while the button is visible, because `attempt` stands last in the test
    // below. Putting it earlier would use up tries while the button is hidden.
    if (all && m_customize.coins < kMaxAdvertTaps && Taken(Route::CustomizeCoins) == 0) {
        // Crystals for an advert: the button shows when one was ready as the panel opened.
        const Engine::Transform* button = root.GetTransform().Find("Content/Safe Area/Window/Get Coins");
        if (button && button->GetGameObject().ActiveInHierarchy() && attempt(m_customize.coins)) {
            const int before = Crystals();
            if (TapPath(root, "Content/Safe Area/Window/Get Coins")) {
                Await(Route::CustomizeCoins,
                      [this, before] { return Crystals() >= before + CustomizePanel::videoRewardCoins; });
                return true;
            }
        }
    }
    const Game::DataManager* hub = Game::DataManager::Instance();
    // One unlock per visit. A look on which the price is too high also uses a try, then moves on
    // to the actions below.
    if (hub && m_customize.unlockTaken == 0 && attempt(m_customize.unlock)) {
        const int price =
            panel.CurTabType() == TabType::Backs ? hub->GetCurBackCost() : hub->GetCurSkinCost();
        const int before = Crystals();
        if (price <= before && TapPath(root, "Content/Safe Area/Window/Random Unlock")) {
            // With 500 crystals and a price of 300, the unlock is recorded once the balance is 200
            // or less. Any other income before then would delay this, which is one reason the
            // caller waits for flying crystals to land first.
            Await(Route::CustomizeUnlock, [this, before, price] {
                if (Crystals() > before - price) return false;
                m_spent += price;
                ++m_customize.unlockTaken;
                return true;
            });
            return true;
        }
    }
    if (!all) return false;
    auto firstCell = [&panel](ShopItemType type) -> ShopItem* {
        for (const auto& handle : panel.ShopItems()) {
            if (ShopItem* cell = handle.Get(); cell && cell->GetShopItemType() == type) return cell;
        }
        return nullptr;
    };
    // Only skins marked for trial show the advert mark.
    if (ShopItem* cell = firstCell(ShopItemType::Ads);
        cell && Taken(Route::CustomizeTrial) == 0 && attempt(m_customize.trial)) {
        if (TapObject(cell->GetGameObject())) {
            BaseSkinItem* skin = cell->GetBaseSkinItem();
            Await(Route::CustomizeTrial, [skin] { return skin && skin->IsOpen(); });
            return true;
        }
    }
    if (ShopItem* cell = firstCell(ShopItemType::NonActive); cell && attempt(m_customize.choose)) {
        if (TapObject(cell->GetGameObject())) {
            Engine::Handle<ShopItem> chosen(cell);
            Await(Route::CustomizeChoose, [this, chosen] {
                if (chosen && chosen->GetShopItemType() != ShopItemType::Active) return false;
                // Uses up the remaining tries: the next attempt counts to 4, above the limit of 3,
                // so a single skin is chosen per visit. Without this, the cells that are still not
                // active would be tapped in turn.
                m_customize.choose = kMaxAdvertTaps;
                return true;
            });
            return true;
        }
    }
    // Comes last so that the actions above get their turn on the tab the panel opened with. Once
    // the backs tab shows, this test fails and the panel can be closed.
    if (panel.CurTabType() != TabType::Backs && attempt(m_customize.tab)) {
        if (TapPath(root, "Content/Safe Area/Window/Tabs/Tab Backs")) {
            Engine::Handle<CustomizePanel> self(panel);
            Await(Route::CustomizeTab, [self] { return !self || self->CurTabType() == TabType::Backs; });
            return true;
        }
    }
    return false;
}
