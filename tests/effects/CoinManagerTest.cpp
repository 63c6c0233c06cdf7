/*
 * Checks crystal flights from spawn to landing: when the player's crystals are credited, how many
 * fly, and when IsFlight clears. Single level crystals are credited as they land, whereas a batch
 * is credited on the call and its flights are for show. SetUp binds the collect controller and
 * CoinManager in a service container, and tests then step frames and compare landings, the stored
 * count and the flight flag.
 */
#include "effects/CoinManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "../core/ScopedStoreKeys.h"
#include "core/PlayerData.h"
#include "core/StoredKeys.h"
#include "core/game/DataManager.h"
#include "effects/EffectsSpawner.h"
#include "effects/framework/collect/CollectController.h"
#include "effects/framework/collect/CollectInstaller.h"
#include "effects/framework/collect/CollectItem.h"
#include "effects/framework/collect/PoolCollectElements.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/services/ServiceContainer.h"
#include "engine/store/Store.h"
#include "engine/time/Clock.h"
#include "gameplay/LevelController.h"
#include "screens/UiDataConfig.h"

namespace {

using namespace Quillmont::Core::Effects::CollectEffect;

// The initialiser runs during static initialisation, so both templates are registered before a
// test starts. The bool merely gives it a variable to run for.
[[maybe_unused]] const bool kTemplates = [] {
    Engine::Assets::RegisterTemplate("tests/coins/Item", [](Engine::Runtime& rt) -> Engine::GameObject& {
        Engine::GameObject& root = rt.CreateGameObject("Gem");
        root.AddComponent<CollectItem>().SetTypeItem(CollectTypeItem::World);
        return root;
    });
    Engine::Assets::RegisterTemplate("tests/coins/Pool", [](Engine::Runtime& rt) -> Engine::GameObject& {
        Engine::GameObject& root = rt.CreateGameObject("CollectPool");
        auto& pool = root.AddComponent<PoolCollectElements>();
        // Both kinds share one prototype. The limit of 40 is above the largest batch flown here,
        // 15 crystals.
        for (CollectTypeItem type : {CollectTypeItem::World, CollectTypeItem::Ui}) {
            auto& info = pool.ProtoInfo(type);
            info.m_protoElement = Engine::Assets::LoadTemplate("tests/coins/Item");
            info.m_maxCount = 40;
            info.m_startCount = 2;
        }
        root.AddComponent<CollectController>();
        return root;
    });
    return true;
}();

// The game's crystal flights over the real collect controller, with the hub's player data and
// tuning (a level crystal is worth the configured coin value) and a wall clock stepped per frame.
struct CoinManagerTest : ::testing::Test {
    // Must stay above the runtime, whose options copy this pointer during member initialisation.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
    // Declared after the runtime so the stored count is cleared while that exists, giving every
    // test a start at zero.
    CoreTesting::ScopedStoreKeys keys{StoredKeys::kPlayerCrystals};
    CoinManager* coins = nullptr;
    Engine::GameObject* icon = nullptr;
    int coinValue = 0;

    void SetUp() override {
        Game::DataManager* hub = Engine::Assets::Load<Game::DataManager>(Game::DataManager::kAssetPath);
        ASSERT_NE(hub, nullptr);
        coinValue = hub->UiDataConfig()->CoinValue();
        // With a value of 0 the later check for twice the coin value would pass even if nothing
        // were credited.
        ASSERT_GT(coinValue, 0);
        rt.Module<Engine::Screen>().SetSize(540, 960);
        auto& camera = rt.CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
        camera.GetTransform().SetPosition({0, 0, -11});
        auto& container = rt.Module<Engine::ServiceContainer>();
        // The controller's bindings and the manager's both have to be registered before the
        // container is built.
        CollectInstaller::InstallBindings(container, Engine::Assets::LoadTemplate("tests/coins/Pool"));
        CoinManager::Bind(container);
        container.Build();
        coins = container.Resolve<CoinManager>();
        ASSERT_NE(coins, nullptr);
        icon = &rt.CreateGameObject("Crystal Icon");
        icon->GetTransform().SetPosition({2, 6, 0});
        coins->SetCoinPanel(&icon->GetTransform());
        coins->Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The wall clock moves by the same amount as the frame and before it, so code reading
            // either one sees the same passage of time.
            clock->Advance(1 / 30.f);
            rt.Step(1 / 30.f);
        }
    }
    int Crystals() { return Engine::Store::Get().GetInt(StoredKeys::kPlayerCrystals, 0); }
};

TEST_F(CoinManagerTest, ALevelCrystalIsCreditedOnceOnLandingUpToTheLevelsMaximum) {
    auto& level = rt.CreateGameObject("Level").AddComponent<LevelController>();
    // The level allows two crystals. SpawnCrystal is handed just the bubble, which is therefore
    // placed under the level.
    level.SetCountCrystal(2);
    auto& bubble = rt.CreateGameObject("Bubble");
    bubble.GetTransform().SetParent(&level.GetTransform());
    int landings = 0, starts = 0;
    Engine::Subscription landed = coins->OnAnyCoinEndFly().Subscribe([&] { ++landings; });
    Engine::Subscription started = coins->OnStartFly().Subscribe([&] { ++starts; });

    for (int i = 0; i < 3; ++i) coins->SpawnCrystal(bubble);  // the third is past the maximum
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(Crystals(), 0) << "nothing is credited before it lands";
    EXPECT_TRUE(coins->IsFlight());
    // Two seconds, long enough for both flights to land and for the level's in-flight count to
    // return to zero.
    Frames(60);
    EXPECT_EQ(landings, 2);
    EXPECT_EQ(Crystals(), 2 * coinValue);
    EXPECT_EQ(level.CrystalsInFlight(), 0);
    EXPECT_FALSE(coins->IsFlight());
}

TEST_F(CoinManagerTest, ABatchCreditsAtOnceAndTheFlightFlagClearsEvenWhenItsOriginGoesMidSpawn) {
    int landings = 0;
    Engine::Subscription landed = coins->OnAnyCoinEndFly().Subscribe([&] { ++landings; });
    auto& origin = rt.CreateGameObject("Settle Gem");
    // All 50 crystals are credited here, while 15 flying items leave over the following frames.
    coins->SpawnCrystal2(origin, 50, 15, 20);
    EXPECT_EQ(Crystals(), 50);
    EXPECT_TRUE(coins->IsFlight());
    // Three frames are 0.1 s, so some items have left and others are still due when the origin is
    // destroyed.
    Frames(3);  // a few crystals have left; the origin closes with its panel
    rt.Destroy(origin);
    Frames(90);
    EXPECT_GT(landings, 0);
    // Fewer landings than the 15 requested show that the origin's loss cut the spawning short. The
    // flag must clear even so, since waiting for 15 landings would never end.
    EXPECT_LT(landings, 15);
    EXPECT_EQ(Crystals(), 50);
    EXPECT_FALSE(coins->IsFlight()) << "nothing is left in the air, so nothing may wait";

    // The next batch flies all of its own and clears the flag again.
    auto& combo = rt.CreateGameObject("Combo");
    // The subscription from the start of the test is still counting, so the total is set back
    // before the second batch.
    landings = 0;
    coins->SpawnCrystal2(combo, 3, 3, 50);
    EXPECT_TRUE(coins->IsFlight());
    Frames(90);
    EXPECT_EQ(landings, 3);
    // The 50 from the first batch plus 3 credited by this one. Landings add nothing further.
    EXPECT_EQ(Crystals(), 53);
    EXPECT_FALSE(coins->IsFlight());
}

TEST_F(CoinManagerTest, ALevelWithNothingToFlyLeavesNoFlightToWaitFor) {
    // SetUp has already reset the manager, so this also shows that a repeated reset with nothing
    // in the air leaves the flag off.
    coins->Reset();
    EXPECT_FALSE(coins->IsFlight());
}

}  // namespace
