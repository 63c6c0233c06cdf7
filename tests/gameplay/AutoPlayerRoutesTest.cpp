#include "gameplay/AutoPlayerRoutes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "boot/BootScenes.h"
#include "boot/InitHelper.h"
#include "core/PlayerData.h"
#include "core/StoredKeys.h"
#include "core/game/DataManager.h"
#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceContainer.h"
#include "engine/store/Store.h"
#include "engine/time/Clock.h"
#include "gameplay/AutoPlayer.h"
#include "gameplay/ContainerPopIt.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PopItController.h"
#include "gameplay/PopItItem.h"
#include "platform/AudioManager.h"
#include "progression/LevelRewardData.h"
#include "progression/LevelRewardItem.h"
#include "progression/PopItSkinData.h"
#include "progression/TableSkinData.h"
#include "screens/CustomizePanel.h"
#include "screens/GamePanel.h"
#include "screens/RateUsPanel.h"
#include "screens/SettlePanel.h"
#include "screens/ShopPanel.h"
#include "screens/SingleRewardPanel.h"
#include "screens/UiDataConfig.h"
#include "sdk/OrvSdk.h"
#include "ui/GameScenes.h"
#include "ui/UiManager.h"

namespace {

using Route = AutoPlayerRoutes::Route;
constexpr float kFrame = 1 / 60.f;

// The shipped game from a fresh install, with an advert layer that always has a short advert
// ready and never fails, so that every route the autoplayer asks for is there to take.
class AutoPlayerRoutesTest : public ::testing::Test {
protected:
    AutoPlayerRoutesTest() {
        Engine::Store::Get().Values().DeleteAll();
        OrvSettings ads;
        ads.defaults = {1.0, 0.0};
        ads.failRate = 0.0;
        ads.rewardedSeconds = 0.5;
        ads.interstitialSeconds = 0.5;
        rt.Module<OrvSdk>().SetSettings(ads);
        Game::BootScenes::Register();
        Quillmont::Core::InitHelper::Init();
        rt.Scenes().LoadSceneAsync(Game::BootScenes::kLoading);
    }
    ~AutoPlayerRoutesTest() override { Engine::Store::Get().Values().DeleteAll(); }

    void Step(long frames, const AutoPlayer* player = nullptr) {
        for (long i = 0; i < frames && !(player && player->Done()); ++i) {
            rt.Step(kFrame);
            clock->Advance(kFrame);
        }
    }
    static Game::DataManager& Hub() { return *Game::DataManager::Instance(); }

    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
};

// Where the reward track must stand after `levelsEnded` won levels have gone through their end
// of level: each entry falls due at its level and is taken by the screen it opens, if that screen
// can open (a single reward needs a locked skin and a ready advert, always ready here; a mini
// shop more than two locked skins; a bonus offer its screen); an entry nothing takes stays due.
int ExpectedTrackPosition(const LevelRewardData& track, int levelsEnded) {
    int position = 0;
    const auto& entries = track.LevelRewardItems();
    for (int level = 1; level <= levelsEnded && position < static_cast<int>(entries.size()); ++level) {
        const LevelRewardItem& entry = entries[static_cast<std::size_t>(position)];
        if (level < entry.NeedLevel()) continue;
        switch (entry.TypeReward()) {
            case TypeReward::Single:
            case TypeReward::Shop:
                ++position;
                break;
            case TypeReward::Bonus:
                if (Engine::SceneManager::IsRegistered(Game::GameScenes::BonusLevelPanel)) ++position;
                break;
            case TypeReward::Colors:
            case TypeReward::Crystal:
                break;
        }
    }
    return position;
}

TEST_F(AutoPlayerRoutesTest, EveryRouteOnceLeavesTheCounterTheCrystalsAndTheTrackWhereThePayoutsPutThem) {
    // Far enough for the track's first entries of every kind, each screen met twice: skins at 4
    // and 10, bonus offers at 6, 12 and 20, mini shops at 8 and 18 (and the rate-us pop-up at 3).
    constexpr int kLevels = 21;
    Engine::LogCapture log;
    AutoPlayer player(rt, {.allRoutes = true, .levels = kLevels});

    // The pay-outs as they happen, by their own rules: every crystal bubble of a level lands its
    // coin value (a bonus level's come back with every turn: each popped one pays, up to the
    // level's maximum); a combo chain pays its grade + 1 once per grade.
    int levelCrystals = 0, comboCrystals = 0;
    std::array<bool, 3> comboPaid{};
    const LevelController* seen = nullptr;
    int bonusCrystalPops = 0, bonusMax = 0;
    auto closeBonus = [&] {
        levelCrystals += std::min(bonusCrystalPops, bonusMax) * Hub().UiDataConfig()->CoinValue();
        bonusCrystalPops = bonusMax = 0;
    };
    Engine::Subscription crystalPop = PopItItem::OnSpawnCrystal.Subscribe([&](Engine::GameObject&) {
        if (seen && seen->IsBonusLevel()) ++bonusCrystalPops;
    });
    const int hook = rt.AddPhaseHook(Engine::FramePhase::Late, [&] {
        auto* manager = rt.FindObjectOfType<LevelManager>();
        LevelController* level = manager ? manager->CurrentLevel() : nullptr;
        if (!level || level == seen) return;
        closeBonus();
        seen = level;
        if (level->IsBonusLevel()) {
            bonusMax = level->GetCountMaxCrystal();
            return;
        }
        int bubbles = 0;
        for (const auto& piece : level->ContainerPopIts())
            for (const auto& part : piece->PopItControllers())
                for (const auto& bubble : part->ListPopItItems()) bubbles += bubble->IsHaveCrystal() ? 1 : 0;
        levelCrystals += std::min(bubbles, level->GetCountMaxCrystal()) * Hub().UiDataConfig()->CoinValue();
    });
    Engine::Subscription combo = LevelController::OnCombo.Subscribe([&](int grade) {
        if (grade < 0 || grade > 2 || comboPaid[static_cast<std::size_t>(grade)]) return;
        comboPaid[static_cast<std::size_t>(grade)] = true;
        comboCrystals += grade + 1;
    });
    Engine::Subscription exitCombo = LevelController::OnExitCombo.Subscribe([&] { comboPaid = {}; });

    Step(60L * 60L * 6L, &player);
    ASSERT_FALSE(player.Failed()) << player.Failure();
    ASSERT_TRUE(player.Finished());
    Step(120);  // the last level's crystals land
    rt.RemovePhaseHook(hook);
    const AutoPlayerRoutes& routes = player.Routes();

    // Every route these levels open was taken.
    for (Route route :
         {Route::SettleFree,      Route::SettleAdvert,   Route::SettleNoThanks, Route::RateUsRate,
          Route::SingleAdvert,    Route::SingleNoThanks, Route::ShopCrystals,   Route::ShopAdvert,
          Route::ShopNext,        Route::ShopNoThanks,   Route::BonusFree,      Route::BonusAdvert,
          Route::BonusNoThanks,   Route::CustomizeOpen,  Route::CustomizeCoins, Route::CustomizeUnlock,
          Route::CustomizeChoose, Route::CustomizeTab,   Route::CustomizeClose, Route::SettingsOpen,
          Route::SettingsSound,   Route::SettingsClose}) {
        EXPECT_GE(routes.Taken(route), 1)
            << AutoPlayerRoutes::Name(route) << "; taken: " << routes.TakenSummary();
    }
    // Each won level settled once; the last one waits on its settle screen.
    EXPECT_EQ(routes.Taken(Route::SettleFree) + routes.Taken(Route::SettleAdvert) +
                  routes.Taken(Route::SettleNoThanks),
              kLevels - 1);

    PlayerData& data = *Hub().PlayerData();
    EXPECT_EQ(data.Level(), kLevels) << "one step of the counter per won level, whatever the route";
    EXPECT_EQ(Hub().LevelRewardData()->IndexLevelReward(),
              ExpectedTrackPosition(*Hub().LevelRewardData(), kLevels - 1));

    const int settleBase = SettlePanel::kDefaultRewardCoinCounts;
    const int fiveFold = SettlePanel::kFiveFold * settleBase;
    const int expected = levelCrystals + comboCrystals +
                         fiveFold * (routes.Taken(Route::SettleFree) + routes.Taken(Route::SettleAdvert)) +
                         settleBase * routes.Taken(Route::SettleNoThanks) +
                         CustomizePanel::videoRewardCoins * routes.Taken(Route::CustomizeCoins) -
                         routes.Spent();
    EXPECT_EQ(data.Crystals(), expected) << "levels " << levelCrystals << ", combos " << comboCrystals
                                         << ", spent " << routes.Spent() << "; " << routes.TakenSummary();
    // Owned besides the two start skins: the customize panel's random unlock, the single reward
    // watched for, and the mini shop's two (for crystals and for its advert).
    EXPECT_EQ(static_cast<int>(Hub().PopItSkinData()->GetOpenItems().size() +
                               Hub().TableSkinData()->GetOpenItems().size()),
              2 + 1 + 1 + 2);
    ASSERT_NE(AudioManager::Instance(), nullptr);
    EXPECT_TRUE(AudioManager::Instance()->IsSound()) << "the settings visit leaves the sound as it found it";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

// Each reward screen shown twice over the first level, answered by the routes alone: the first
// visit accepts, the second skips, and each screen does what its route says.
TEST_F(AutoPlayerRoutesTest, EachRewardScreenIsAcceptedOnceAndSkippedOnceThroughItsOwnButtons) {
    Step(60L * 10L);
    auto* ui = rt.Module<Engine::ServiceContainer>().TryResolve<Quillmont::Core::Ui::UiManager>();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(rt.FindObjectOfType<GamePanel>(), nullptr);
    Hub().PlayerData()->AddCrystals(1000);
    std::vector<std::string> opened;
    rt.Module<Engine::Application>().SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    Engine::ScriptedPointer finger(rt);
    Engine::UiTapper tapper(finger);
    AutoPlayerRoutes routes(rt, tapper, {.allRoutes = true});
    // Shows the screen and answers it until it has gone.
    auto visit = [&](const char* screen, auto* shown) {
        using Panel = std::remove_pointer_t<decltype(shown)>;
        ui->ShowUiPanel(screen, screen != std::string(Game::GameScenes::RateUsPanel));
        for (int frame = 0; frame < 60 * 30; ++frame) {
            Step(1);
            if (frame > 30 && !rt.FindObjectOfType<Panel>() && !routes.OverlayShowing()) return;
            if (frame % 6 == 0 && finger.Idle()) routes.AnswerAfterWin();
        }
        ADD_FAILURE() << screen << " was still up";
    };
    PlayerData& data = *Hub().PlayerData();
    LevelRewardData& track = *Hub().LevelRewardData();

    const int crystals = data.Crystals();
    const int level = data.Level();
    const int position = track.IndexLevelReward();
    const auto owned = [&] {
        return Hub().PopItSkinData()->GetOpenItems().size() + Hub().TableSkinData()->GetOpenItems().size();
    };
    const std::size_t ownedBefore = owned();
    for (int i = 0; i < 2; ++i) visit(Game::GameScenes::ShopPanel, static_cast<ShopPanel*>(nullptr));
    EXPECT_EQ(routes.Taken(Route::ShopCrystals), 1);
    EXPECT_EQ(routes.Taken(Route::ShopAdvert), 1);
    EXPECT_EQ(routes.Taken(Route::ShopNext), 1);
    EXPECT_EQ(routes.Taken(Route::ShopNoThanks), 1);
    EXPECT_GT(routes.Spent(), 0);
    EXPECT_EQ(data.Crystals(), crystals - routes.Spent()) << "one skin bought, at the price it showed";
    EXPECT_EQ(owned(), ownedBefore + 2) << "the bought skin and the advert's";
    EXPECT_EQ(data.Level(), level + 2) << "each opening moves the level on";
    EXPECT_EQ(track.IndexLevelReward(), position + 2);

    for (int i = 0; i < 2; ++i)
        visit(Game::GameScenes::SingleRewardPanel, static_cast<SingleRewardPanel*>(nullptr));
    EXPECT_EQ(routes.Taken(Route::SingleAdvert), 1);
    EXPECT_EQ(routes.Taken(Route::SingleNoThanks), 1);
    EXPECT_EQ(owned(), ownedBefore + 3) << "the single reward's skin after its advert, none after no thanks";

    for (int i = 0; i < 2; ++i) visit(Game::GameScenes::RateUsPanel, static_cast<RateUsPanel*>(nullptr));
    EXPECT_EQ(routes.Taken(Route::RateUsRate), 1);
    EXPECT_EQ(routes.Taken(Route::RateUsClose), 1);
    ASSERT_EQ(opened.size(), 1u) << "five stars send the player to the store page, once";
    EXPECT_EQ(opened[0].rfind("market://", 0), 0u) << opened[0];
    EXPECT_EQ(data.Crystals(), crystals - routes.Spent()) << "nothing else paid or charged";
}

}  // namespace
