/*
 * Flies pooled items from one transform to another and checks what each flight reports as it ends.
 * A launch takes items from the pool, moves them along a curve frame by frame, then calls back
 * once for each item and returns it. The callback gets the share of the flight that has landed, or
 * zero when an item ends without landing. Callers keep counts on the strength of that, so the
 * tests also destroy targets, sources and the controller in mid-flight and expect each report to
 * arrive.
 */
#include "effects/framework/collect/CollectController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "effects/framework/collect/CollectConfig.h"
#include "effects/framework/collect/CollectInstaller.h"
#include "effects/framework/collect/CollectItem.h"
#include "effects/framework/collect/PoolCollectElements.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/services/ServiceContainer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/LevelController.h"

namespace {

using namespace Quillmont::Core::Effects::CollectEffect;

// Registered before main for the whole process. The pool template loads the two item templates by
// name when it is instantiated, so all three have to be known before a container is built.
[[maybe_unused]] const bool kTemplates = [] {
    Engine::Assets::RegisterTemplate("tests/collect/World", [](Engine::Runtime& rt) -> Engine::GameObject& {
        Engine::GameObject& root = rt.CreateGameObject("WorldItem");
        root.AddComponent<CollectItem>().SetTypeItem(CollectTypeItem::World);
        return root;
    });
    Engine::Assets::RegisterTemplate("tests/collect/Ui", [](Engine::Runtime& rt) -> Engine::GameObject& {
        Engine::GameObject& root = rt.CreateGameObject("UiItem");
        root.AddComponent<CollectItem>().SetTypeItem(CollectTypeItem::Ui);
        return root;
    });
    Engine::Assets::RegisterTemplate("tests/collect/Pool", [](Engine::Runtime& rt) -> Engine::GameObject& {
        Engine::GameObject& root = rt.CreateGameObject("CollectPool");
        auto& pool = root.AddComponent<PoolCollectElements>();
        for (CollectTypeItem type : {CollectTypeItem::World, CollectTypeItem::Ui}) {
            auto& info = pool.ProtoInfo(type);
            info.m_protoElement = Engine::Assets::LoadTemplate(
                type == CollectTypeItem::World ? "tests/collect/World" : "tests/collect/Ui");
            // Two items of each kind exist from the start and a third can be made on demand.
            // Launching four at once is therefore enough to overrun the pool.
            info.m_maxCount = 3;
            info.m_startCount = 2;
        }
        // The controller sits on the same object as the pool, so destroying that object takes both
        // away.
        root.AddComponent<CollectController>();
        return root;
    });
    return true;
}();

// The collect template bound as the game binds it, a camera, and two world points to fly between.
struct CollectControllerTest : ::testing::Test {
    Engine::Runtime rt;
    CollectController* controller = nullptr;
    PoolCollectElements* pool = nullptr;
    CollectConfig config;
    Engine::GameObject* from = nullptr;
    Engine::GameObject* to = nullptr;

    void SetUp() override {
        // A fixed seed makes the flight times drawn from the ranges below the same on each run.
        Engine::Random::InitState(11);
        rt.Module<Engine::Screen>().SetSize(540, 960);
        auto& camera = rt.CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
        // The table lies at z = 0, which puts it 11 units in front of the camera. The landing test
        // relies on that depth.
        camera.GetTransform().SetPosition({0, 0, -11});
        auto& container = rt.Module<Engine::ServiceContainer>();
        CollectInstaller::InstallBindings(container, Engine::Assets::LoadTemplate("tests/collect/Pool"));
        container.Build();
        controller = container.Resolve<CollectController>();
        pool = container.Resolve<PoolCollectElements>();
        ASSERT_NE(controller, nullptr);
        ASSERT_EQ(&pool->GetGameObject(), &controller->GetGameObject());

        // Items fly for 0.3 to 0.9 s. Tests that interrupt a flight do so before 0.3 s, and those
        // that wait for the end step well past 0.9 s.
        config.SetDelayTime({0.3f, 0.9f});
        config.SetDelayStartTime({0.0f, 0.0f});
        // With no sideways push the path is a straight line. The tests that need a curve set their
        // own range.
        config.SetLenghtPerp({0.0f, 0.0f});
        from = &rt.CreateGameObject("From");
        to = &rt.CreateGameObject("To");
        to->GetTransform().SetPosition({2, 4, 0});
    }
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) rt.Step(dt);
    }
    void Fly(CollectTypeFly type, std::int64_t count, std::vector<float>& reports) {
        // The callback holds the vector by reference, so the vector has to outlive the flights.
        // That is why the tests step until their items have ended before it goes out of scope.
        controller->ResourceFlight(type, from->GetTransform(), to->GetTransform(), count, &config, nullptr,
                                   [&reports](float p) { reports.push_back(p); });
    }
};

TEST_F(CollectControllerTest, EachItemReportsOnceAsItLandsWithItsOwnFlightsShare) {
    std::vector<float> first, second;
    Fly(CollectTypeFly::WorldToWorld, 3, first);
    Frames(2);
    Fly(CollectTypeFly::WorldToUi, 2, second);
    EXPECT_EQ(controller->ItemsInFlight(), 5);
    Frames(40);
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 2u);
    // The share counts the landings of this flight alone, whatever order its items arrive in: 1/3,
    // 2/3, 1. Had the two flights shared a count, the values would run in fifths.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(first[i], (i + 1) / 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(second[0], 0.5f);
    EXPECT_FLOAT_EQ(second[1], 1.0f);
    EXPECT_EQ(controller->ItemsInFlight(), 0);
    for (CollectTypeItem type : {CollectTypeItem::World, CollectTypeItem::Ui}) {
        for (const auto& item : pool->ProtoInfo(type).PoolObj) {
            EXPECT_FALSE(item->IsPlaying());
            EXPECT_FALSE(item->GetGameObject().ActiveSelf());
            // This template sets no separate idle parent, so returned items belong under the pool
            // itself, including those that were moved elsewhere to fly.
            EXPECT_EQ(item->GetTransform().Parent(), &pool->GetTransform());
        }
        EXPECT_TRUE(pool->ProtoInfo(type).OutPool.empty());
    }
}

TEST_F(CollectControllerTest, AFlightWhoseEndOrStartDiesEndsOnceWithoutLanding) {
    struct Case {
        bool killTarget;
        const char* warning;
    };
    for (const Case c :
         {Case{true, CollectController::kEndDestroyed}, Case{false, CollectController::kFromDestroyed}}) {
        SCOPED_TRACE(c.warning);
        // The case before destroyed one of the two ends, so each case needs a fresh pair.
        from = &rt.CreateGameObject("From");
        to = &rt.CreateGameObject("To");
        to->GetTransform().SetPosition({2, 4, 0});
        Engine::LogCapture log;
        std::vector<float> reports;
        Fly(CollectTypeFly::WorldToWorld, 2, reports);
        // 0.15 s is under the shortest flight time, so both items are still in the air when the
        // end is destroyed.
        Frames(3);
        rt.Destroy(c.killTarget ? *to : *from);
        Frames(30);
        // One zero for each item: the caller learns that both have ended and that neither landed.
        EXPECT_EQ(reports, (std::vector<float>{0.0f, 0.0f}));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, c.warning));
        EXPECT_EQ(controller->ItemsInFlight(), 0);
        EXPECT_TRUE(pool->ProtoInfo(CollectTypeItem::World).OutPool.empty());
    }
}

TEST_F(CollectControllerTest, AFullPoolRelaunchesItsFirstItemAndEveryFlightStillEnds) {
    std::vector<float> reports;
    Fly(CollectTypeFly::WorldToWorld, 4, reports);  // the pool holds at most 3
    EXPECT_EQ(pool->ProtoInfo(CollectTypeItem::World).PoolObj.size(), 3u);
    Frames(40);
    // The fourth launch takes over an item that is already flying. The flight it interrupts must
    // still report, or a caller waiting for four ends would wait for good.
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_FLOAT_EQ(reports.back(), 1.0f);
    EXPECT_EQ(controller->ItemsInFlight(), 0);
}

// How a level's crystals fly: the level counts them in the air, the flight ends each one.
TEST_F(CollectControllerTest, TheLevelsCrystalsInTheAirComeBackToZeroWhetherTheyLandOrNot) {
    auto& level = rt.CreateGameObject("Level").AddComponent<LevelController>();
    level.SetCountCrystal(3);
    // The level could be destroyed while a crystal is in the air, so the callback looks it up
    // through a handle instead of keeping a reference.
    Engine::Handle<LevelController> handle(level);
    int credited = 0;
    const auto launch = [&](Engine::Transform& target) {
        // The level counts a crystal as in the air from here. A launch must follow each success,
        // because only the callback takes the count down again.
        if (!level.TryStartCrystal()) return;
        controller->ResourceFlight(CollectTypeFly::WorldToUi, from->GetTransform(), target, 1, &config,
                                   nullptr, [handle, &credited](float landed) {
                                       // Zero means that the crystal ended without landing. It
                                       // earns nothing, but it still has to be taken off the
                                       // level's count below.
                                       if (landed > 0.0f) ++credited;
                                       if (LevelController* l = handle.Get()) l->EndCrystalFlight();
                                   });
    };
    Engine::GameObject& doomed = rt.CreateGameObject("Closing Panel Icon");
    for (int i = 0; i < 4; ++i)
        launch(i == 1 ? doomed.GetTransform() : to->GetTransform());  // the 4th is refused
    // The level has three crystals, so the fourth attempt is refused before any flight is made.
    EXPECT_EQ(level.CrystalsInFlight(), 3);
    Frames(2);
    rt.Destroy(doomed);
    Frames(40);
    EXPECT_EQ(level.CrystalsInFlight(), 0);
    // Three were launched and the one bound for the destroyed icon did not land, which leaves 3 -
    // 1 = 2.
    EXPECT_EQ(credited, 2);
}

TEST_F(CollectControllerTest, FlightsStillInTheAirEndWhenTheControllerGoes) {
    std::vector<float> reports;
    Fly(CollectTypeFly::WorldToUi, 3, reports);
    Frames(2);
    // The pool goes with the controller, so the flights cannot be finished by later frames and
    // have to be ended during the destruction.
    rt.Destroy(controller->GetGameObject());
    Frames(2);
    EXPECT_EQ(reports, (std::vector<float>{0.0f, 0.0f, 0.0f}));
}

TEST_F(CollectControllerTest, AStraightFlightMovesAtConstantSpeedAndAUiPathBendsToTheLeft) {
    // A fixed one-second flight means that the eight sampled frames, 0.4 s in all, lie well inside
    // it.
    config.SetDelayTime({1.0f, 1.0f});
    config.SetPosPerp({0.5f, 0.5f});  // a control point off the middle would speed up or slow down
    std::vector<float> reports;
    Fly(CollectTypeFly::WorldToWorld, 1, reports);
    CollectItem* item = pool->ProtoInfo(CollectTypeItem::World).OutPool.front().Get();
    std::vector<glm::vec3> points;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        points.push_back(item->GetTransform().Position());
    }
    const glm::vec3 along = glm::normalize(glm::vec3(2, 4, 0));
    // The step from point 0 to point 1 is the yardstick, so the comparison begins with the step
    // after it.
    for (std::size_t i = 2; i < points.size(); ++i) {
        const glm::vec3 step = points[i] - points[i - 1];
        EXPECT_NEAR(glm::length(step), glm::length(points[1] - points[0]), 1e-4f) << i;
        EXPECT_NEAR(glm::dot(glm::normalize(step), along), 1.0f, 1e-5f) << i;
    }

    config.SetLenghtPerp({0.5f, 0.5f});
    Fly(CollectTypeFly::UiToUi, 1, reports);
    CollectItem* ui = pool->ProtoInfo(CollectTypeItem::Ui).OutPool.front().Get();
    Frames(1);
    // The control point: halfway, pushed a quarter turn left of (2, 4) by half its length.
    const glm::vec3 control = glm::vec3(1, 2, 0) + 0.5f * glm::vec3(-4, 2, 0);
    // The start is the origin, so the middle is (1, 2). A quarter turn left takes (2, 4) to (-4,
    // 2), half of which is (-2, 1), and the control point is (-1, 3).
    EXPECT_NEAR(glm::distance(ui->PosBezierData().addPoint, control), 0.0f, 1e-4f);
    Frames(30);
    // Both flights write to the same list. The first has had about two seconds by now, so its
    // report is in as well.
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(CollectControllerTest, AGemFlyingToTheUiLandsWhereItsTargetIsDrawn) {
    auto& canvas = rt.CreateGameObject("Hud").AddComponent<Engine::Canvas>();
    auto& icon = Engine::RectTransform::Create("Gem", canvas.GetRectTransform());
    icon.SetPointAnchored({1, 1}, {100, 100}, {-120, -120});
    from->GetTransform().SetPosition({0, -2, 0});
    to = &icon.GetGameObject();
    config.SetDelayTime({0.5f, 0.5f});
    std::vector<float> reports;
    Fly(CollectTypeFly::WorldToUi, 1, reports);
    CollectItem* item = pool->ProtoInfo(CollectTypeItem::World).OutPool.front().Get();
    Engine::Camera* camera = Engine::Camera::Main();
    // The item rides on the camera while it flies, so its path is held in camera space and keeps
    // its place on the screen if the camera moves.
    EXPECT_EQ(item->GetTransform().Parent(), &camera->GetTransform());
    Frames(1);
    const glm::vec3 start = camera->WorldToScreenPoint(item->GetTransform().Position());
    // After one frame the gem must still be drawn where it left the table, within half a pixel.
    // This shows that moving it under the camera did not shift it.
    EXPECT_NEAR(glm::distance(glm::vec2(start), glm::vec2(camera->WorldToScreenPoint({0, -2, 0}))), 0.0f,
                0.5f);
    Frames(3);
    // The finish point is local to the camera, so it is taken to world space before being
    // projected. It is read 0.2 s into a flight of 0.5 s, while the path is still in use.
    const glm::vec3 landing =
        camera->WorldToScreenPoint(camera->GetTransform().TransformPoint(item->PosBezierData().finishPoint));
    EXPECT_NEAR(glm::distance(glm::vec2(landing), *icon.ScreenCenter()), 0.0f, 0.5f);
    // The start at z = 0 is 11 units from the camera at z = -11. Keeping that depth stops the gem
    // from changing its apparent size on the way.
    EXPECT_NEAR(landing.z, 11.0f, 1e-3f);  // at the depth it left the table from
    Frames(10);
    EXPECT_EQ(reports, std::vector<float>{1.0f});
}

}  // namespace
