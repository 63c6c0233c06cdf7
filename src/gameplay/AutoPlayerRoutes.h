#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/UiTapper.h"

namespace Engine {
class GameObject;
class Runtime;
}  // namespace Engine

namespace Quillmont::Core::Ui {
class UiPanelBase;
}

class BonusLevelPanel;
class CustomizePanel;
class RateUsPanel;
class SettlePanel;
class ShopPanel;
class SingleRewardPanel;

// How the autoplayer answers the screens around its levels, with its own finger (UiTapper): the
// settle screen, the reward screens the track opens (single reward, mini shop, bonus offer), the rate-us
// pop-up, the adverts they show, and the customize panel it may open from a level's start screen.
//
// A setting says whether it accepts (the advert, a purchase, five stars) or skips. Asked to take
// every route, it takes each screen's routes once each, accepting first, and then follows the
// setting. A route is counted once the screen has acted on it: at the tap for a button that acts
// at once, when the reward has arrived for an advert (an advert that fails to play is tried again
// a few times, then the screen is skipped).
class AutoPlayerRoutes {
public:
    enum class SettleChoice { NoThanks, Advert };
    enum class Answer { Skip, Accept };
    enum class Route {
        SettleFree,
        SettleAdvert,
        SettleNoThanks,
        SingleAdvert,
        SingleNoThanks,
        RateUsRate,
        RateUsClose,
        ShopCrystals,
        ShopAdvert,
        ShopNext,
        ShopNoThanks,
        BonusFree,
        BonusAdvert,
        BonusNoThanks,
        CustomizeOpen,
        CustomizeCoins,
        CustomizeUnlock,
        CustomizeTrial,
        CustomizeChoose,
        CustomizeTab,
        CustomizeClose,
        SettingsOpen,
        SettingsSound,
        SettingsClose,
        Count
    };
    static constexpr int kRouteCount = static_cast<int>(Route::Count);
    // "settle advert", "shop no thanks", ...
    static const char* Name(Route route);

    struct Options {
        SettleChoice settle = SettleChoice::NoThanks;
        // The reward screens, the rate-us pop-up and the customize panel (visited only to accept).
        Answer answer = Answer::Skip;
        bool allRoutes = false;
    };

    AutoPlayerRoutes(Engine::Runtime& runtime, Engine::UiTapper& tapper, Options options);

    // After a win, every few frames: answers the screen that asks (an advert to leave, the settle
    // screen, a reward screen, the rate-us pop-up). True when it tapped something.
    bool AnswerAfterWin();
    // Whether something lies over the game (an advert, the publisher's rate pop-up), and one
    // answer to it (true when there was one to give).
    bool OverlayShowing() const;
    bool AnswerOverlay();
    // A new level is on the table: whatever shows next is a new visit.
    void NewLevel();

    // On a level's start screen: whether a visit is due (the settings panel once with every route,
    // the customize panel), and the tap on the HUD's button that opens it (true when tapped).
    bool WantsVisit() const;
    bool OpenVisit();
    enum class VisitState { Busy, Over };
    // One step of the visit, every few frames: one action on the panel, then its close; over once
    // the in-level panel's start screen is back.
    VisitState StepVisit();
    // The tap on the HUD's customize button alone (true when tapped), for a run that stops there.
    bool OpenCustomize();

    int Taken(Route route) const { return m_taken[static_cast<std::size_t>(route)]; }
    // Crystals paid on the screens, at the price each showed when it was bought.
    int Spent() const { return m_spent; }
    // "settle free 1, settle no thanks 4, ..." for the routes taken; the others by name.
    std::string TakenSummary() const;
    std::string NotTakenSummary() const;

private:
    // The screen being answered: looks and advert taps are counted per screen shown.
    struct ScreenVisit {
        Engine::Handle<Quillmont::Core::Ui::UiPanelBase> screen;
        int looks = 0;
        int adTaps = 0;
        int coinTaps = 0;
        bool answered = false;
        bool boughtCoin = false;
        bool tookAdvert = false;
        int accept = -1;  // the answer once decided: 1 accept, 0 skip
    };
    // A route tapped: counted when `acted` says the screen acted on it (an advert's reward is
    // there); `ends` marks the screen answered then.
    struct Pending {
        Route route = Route::Count;
        std::function<bool()> acted;
        int looks = 0;
        bool ends = false;
    };
    // Where a visit to the customize panel stands; the counts are tries of each action.
    struct CustomizeVisit {
        bool tapped = false;
        bool opened = false;
        bool closed = false;
        int coins = 0;
        int unlock = 0;
        int unlockTaken = 0;
        int trial = 0;
        int choose = 0;
        int tab = 0;
        int looks = 0;
    };

    void Take(Route route) { ++m_taken[static_cast<std::size_t>(route)]; }
    // Accept or skip on a screen with these two routes.
    Answer Choose(Route accept, Route skip) const;
    ScreenVisit& VisitOf(Quillmont::Core::Ui::UiPanelBase& screen);
    // Counts the tapped route once its screen has acted; true while that is still awaited.
    bool Awaiting();
    void Await(Route route, std::function<bool()> acted, bool ends = false);
    bool AdvertShowing() const;
    bool TapPath(const Engine::GameObject& root, const char* path);
    // Taps a guarded button and awaits its taking itself out of play.
    bool TapButton(const Engine::GameObject& root, const char* path, Route route, bool ends);
    bool TapObject(Engine::GameObject& object);
    bool FlightsLeft() const;
    int Crystals() const;

    bool AnswerSettle(SettlePanel& settle);
    bool AnswerSingleReward(SingleRewardPanel& single);
    bool AnswerShop(ShopPanel& shop);
    bool AnswerRateUs(RateUsPanel& rateUs);
    // The free first offer can only be accepted; a later one is accepted behind its advert or
    // skipped once its no-thanks shows.
    bool AnswerBonus(BonusLevelPanel& bonus);
    bool WantsCustomize() const;
    VisitState StepCustomize();
    // The next action of a customize visit; false when none is left but the close.
    bool CustomizeAction(CustomizePanel& panel);
    bool OpenSettings();
    VisitState StepSettings();

    Engine::Runtime& m_runtime;
    Engine::UiTapper& m_tapper;
    Options m_options;
    std::array<int, kRouteCount> m_taken{};
    int m_spent = 0;
    ScreenVisit m_visit;
    Pending m_pending;
    CustomizeVisit m_customize;
    // The visit under way: to the settings panel (sound off and on again, then close) or not.
    bool m_inSettings = false;
    int m_settingsLooks = 0;
    int m_soundTaps = 0;
    bool m_settingsSeen = false;
};
