#include "gameplay/LevelBonusController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/events/SubscriptionBag.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelControllerFixture.h"
#include "gameplay/LevelTemplates.h"
#include "gameplay/PopItItem.h"

namespace {

using LevelTesting::BuildLevel;
using LevelTesting::Level;

// Degrees from a to b the short way round, so -180 and 180 read as the same angle.
float AngleBetween(float a, float b) {
    // Works for angles any number of turns apart: -900 and 180 differ by 1080, which leaves 0,
    // while 350 and 10 differ by 340 and give 20.
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

void Advance(Engine::Runtime& rt, float seconds) {
    constexpr float kFrame = 0.05f;
    // The small margin stops rounding in the summed t from adding a frame, so 1.1 s is 22 frames.
    // A time that is no multiple of 0.05 is rounded up: 0.07 s takes two.
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) rt.Step(kFrame);
}

// A bonus level of one piece with `bubbles` bubbles, first frame run.
struct BonusLevel {
    // The quotation marks in stressType are part of the value. Subscribing comes after the first
    // frame, so events raised during that frame are not counted. The callbacks hold this, so the
    // struct must stay where it was built.
    BonusLevel(const std::string& stressType, int bubbles) : hub(stressType, false, false) {
        level = BuildLevel(rt, {bubbles}, true);
        rt.Step(0.0f);
        bag.Add(LevelBonusController::OnEndBonusLevel.Subscribe([this] { ++ends; }));
        bag.Add(LevelBonusController::OnStartUpdatePopIt.Subscribe([this] { ++turnsStarted; }));
        bag.Add(LevelBonusController::OnValueStress.Subscribe([this](float v) { values.push_back(v); }));
    }
    // Raises the pop event without popping the bubble. Counts and stress move while the bubble's
    // own state does not, so one bubble can stand for any number of pops.
    void PopOnce() { PopItItem::OnPopItem.Invoke(level.bubbles.front()->GetTransform()); }

    Engine::Runtime rt;
    LevelTesting::Hub hub;
    Level level;
    // The events are static and outlive this struct. Members are destroyed in reverse order, so
    // the bag goes before the level, the hub and the runtime.
    Engine::SubscriptionBag bag;
    int ends = 0;
    int turnsStarted = 0;
    std::vector<float> values;
};

TEST(LevelBonusControllerTest, FirstFrameTakesOneSideOfEveryBubbleAndThePlannedTurns) {
    BonusLevel b("\"Base\"", 20);
    LevelBonusController& bonus = *b.level.bonus;
    EXPECT_EQ(bonus.PopItCount(), 20);
    EXPECT_EQ(bonus.CountRotate(), 4);
    EXPECT_EQ(b.level.controller->BonusLeftPopCount(), 20);
    // Five crystals for each of five sides: the one showing at the start and one after each of the
    // four planned turns.
    EXPECT_EQ(b.level.controller->GetCountMaxCrystal(), 5 * 5);
    EXPECT_FLOAT_EQ(bonus.ValueStress(), 0.0f);
}

TEST(LevelBonusControllerTest, CenterBalanceEndsOnItsOwnDuringTheFourthSide) {
    BonusLevel b("\"CenterBalance\"", 20);
    LevelBonusController& bonus = *b.level.bonus;
    int pops = 0;
    // The limit of 200 keeps the loop finite should the end event never come.
    while (b.ends == 0 && pops < 200) {
        b.PopOnce();
        ++pops;
        // The count is back at a full 20 as soon as a side is cleared, which marks the moment to
        // wait for the turn.
        if (bonus.PopItCount() == 20) Advance(b.rt, 1.1f);  // a turn
    }
    // At 0.015 a pop, 66 pops give 0.99 and the 67th passes 1, where the value is held. Three
    // sides use 60 pops, so the end falls on the seventh of the fourth side.
    EXPECT_EQ(pops, 67);
    EXPECT_FLOAT_EQ(b.values.front(), 0.015f);
    EXPECT_FLOAT_EQ(bonus.ValueStress(), 1.0f);
    EXPECT_EQ(bonus.RotateCount(), 3);
    EXPECT_EQ(b.ends, 1);

    // The rest of the side: no second end, and the turn that would follow is skipped.
    for (int i = 0; i < 13; ++i) b.PopOnce();
    Advance(b.rt, 1.1f);
    EXPECT_EQ(b.ends, 1);
    EXPECT_EQ(bonus.RotateCount(), 3);
    EXPECT_EQ(b.turnsStarted, 3);
}

TEST(LevelBonusControllerTest, BaseShowsTheShareLeftAndCountsThePlannedTurnsDown) {
    BonusLevel b("\"Base\"", 20);
    LevelBonusController& bonus = *b.level.bonus;
    b.PopOnce();
    // The share is taken over all planned sides: 4 turns make 5 sides of 20, or 100 bubbles, and
    // one pop leaves 99 of them.
    EXPECT_FLOAT_EQ(bonus.ValueStress(), 0.99f);

    struct Side {
        float value;
        int numberRotate;
        float localY;
    };
    // After each cleared side: the share left, the turns still planned, the turntable's angle.
    const std::vector<Side> sides = {
        {0.8f, 3, 0.0f},    {0.6f, 2, -180.0f}, {0.4f, 1, -360.0f},
        {0.2f, 0, -540.0f}, {0.0f, 0, -720.0f}, {0.0f, 0, -900.0f},
    };
    // Starts at 1 because the pop above already counts towards the first side.
    int pops = 1;
    for (std::size_t side = 0; side < sides.size(); ++side) {
        while (pops < 20 * static_cast<int>(side + 1)) {
            b.PopOnce();
            ++pops;
        }
        // The sixth side goes beyond the plan: the value and the planned turns both stay at 0
        // instead of going negative, though the table still turns.
        EXPECT_NEAR(bonus.ValueStress(), sides[side].value, 1e-5f) << "side " << side;
        EXPECT_EQ(bonus.NumberRotate(), sides[side].numberRotate) << "side " << side;
        EXPECT_EQ(bonus.PopItCount(), 20) << "side " << side;
        Advance(b.rt, 1.1f);
        // The table starts at 180 and each turn takes off 180, so the sixth ends at -900. The
        // angle read back may be wrapped, hence the comparison modulo 360.
        EXPECT_NEAR(AngleBetween(b.level.rotate->LocalEulerAngles().y, sides[side].localY), 0.0f, 1e-3f)
            << "side " << side;
    }
    // A share of 0 does not raise OnEndBonusLevel, which is the only end event counted here; the
    // Base stress type ends through LevelController's own event.
    EXPECT_EQ(b.ends, 0);
    EXPECT_EQ(bonus.RotateCount(), 6);
}

TEST(LevelBonusControllerTest, ATurnRestoresTheBubblesOnlyWhenItHasTurned) {
    BonusLevel b("\"Base\"", 2);
    int restored = 0;
    auto sub = LevelBonusController::OnUpdatePopIt.Subscribe([&restored] { ++restored; });
    // Really pops the bubbles, unlike PopOnce, so that their restored state can be checked at the
    // end.
    for (PopItItem* bubble : b.level.bubbles) bubble->Pop();
    // The turn starts within the last pop itself, before any frame has run.
    EXPECT_EQ(b.turnsStarted, 1);
    Advance(b.rt, 0.9f);
    EXPECT_EQ(restored, 0);
    Advance(b.rt, 0.2f);
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(b.level.BubblesPopped(), 0);
}

TEST(LevelBonusControllerTest, LaunchFlagFollowsTheLatestPendingLaunch) {
    BonusLevel b("\"CenterBalance\"", 20);
    LevelBonusController& bonus = *b.level.bonus;
    b.PopOnce();
    EXPECT_FALSE(bonus.IsLaunchStress());
    Advance(b.rt, 0.3f);
    b.PopOnce();  // restarts the tuned 0.5 s pause
    Advance(b.rt, 0.3f);
    // 0.6 s after the first pop its own launch would have been due; the second pop, at 0.3 s, has
    // moved it to 0.8 s. The check below, at 0.9 s, finds it launched.
    EXPECT_FALSE(bonus.IsLaunchStress());
    Advance(b.rt, 0.3f);
    EXPECT_TRUE(bonus.IsLaunchStress());
    bonus.StopStress();
    EXPECT_FALSE(bonus.IsLaunchStress());
}

// The crystal flight's side of the pay-out, as the coin manager does it: every crystal bubble
// asks the level before it launches, and each launched crystal lands later.
TEST(LevelBonusControllerTest, ABonusLevelPaysAtMostOneCountPerSideAndLeavesNothingInFlight) {
    BonusLevel b("\"Base\"", 40);
    LevelController& controller = *b.level.controller;
    // Prepares the crystals before any pop, so that the first side already asks for them.
    controller.InitCrystal();
    int launched = 0;
    int refused = 0;
    auto flights = PopItItem::OnSpawnCrystal.Subscribe([&](Engine::GameObject&) {
        if (controller.TryStartCrystal()) {
            ++launched;
        } else {
            ++refused;
        }
    });
    for (int side = 0; side < 7; ++side) {
        for (PopItItem* bubble : b.level.bubbles) bubble->Pop();
        // On even sides all crystals land before the turn. Those of odd sides stay in flight
        // across it, so the limit is also tested with flights pending.
        Advance(b.rt, 0.5f);  // every bubble's settle step
        while (controller.CrystalsInFlight() > 0 && side % 2 == 0) controller.EndCrystalFlight();
        Advance(b.rt, 1.0f);  // the turn
    }
    while (controller.CrystalsInFlight() > 0) controller.EndCrystalFlight();
    // Seven sides ask 5 times each, 35 in all. The limit is 5 x 5 = 25, used up by the first five
    // sides, so the last two are refused 10 times.
    EXPECT_EQ(launched, 25);
    EXPECT_EQ(refused, 10);
    EXPECT_EQ(controller.CrystalsStarted(), 25);
    EXPECT_EQ(controller.CrystalsInFlight(), 0);
}

// The shipped turntable levels carry what the controllers play with.
TEST(LevelBonusControllerTest, ShippedTurntableLevelsCountEveryBubbleAsOneSide) {
    Engine::Runtime rt;
    const std::string path = "levels/bonus/BonusLevel1";
    // Must run before LoadTemplate, which can only find a template that has been registered.
    ASSERT_TRUE(LevelTemplates::EnsureRegistered(path));
    auto level = Engine::Assets::LoadTemplate(path);
    ASSERT_NE(level, nullptr);
    Engine::GameObject& root = rt.Instantiate(*level);
    auto* controller = root.GetComponent<LevelController>();
    auto* bonus = root.GetComponent<LevelBonusController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(bonus, nullptr);
    ASSERT_NE(bonus->RotateObject(), nullptr);
    // A frame of zero length lets the controllers do their first-frame counting without moving any
    // animation on.
    rt.Step(0.0f);

    const int bubbles = static_cast<int>(root.GetComponentsInChildren<PopItItem>().size());
    ASSERT_GT(bubbles, 0);
    EXPECT_EQ(bonus->PopItCount(), bubbles);
    EXPECT_EQ(controller->LeftPopCount(), bubbles);
    EXPECT_EQ(controller->GetCountMaxCrystal(), controller->CountCrystal() * (bonus->CountRotate() + 1));
    EXPECT_EQ(controller->MaxZones(), static_cast<int>(controller->ContainerPopIts().size()));
}

}  // namespace

namespace {

TEST(LevelBonusControllerEndTest,
     EachStressTypeEndsOnItsOwnEventWithoutTheWinAndADestroyedLevelHearsNeither) {
    struct Case {
        const char* stress;
        bool centerBalanceEvent;  // else the Base stress type's event
        bool ends;
    };
    for (const Case& c : {Case{"\"CenterBalance\"", true, true}, Case{"\"CenterBalance\"", false, false},
                          Case{"\"Base\"", false, true}, Case{"\"Base\"", true, false}}) {
        SCOPED_TRACE(std::string(c.stress) +
                     (c.centerBalanceEvent ? ", CenterBalance's end" : ", Base's end"));
        Engine::Runtime rt;
        LevelTesting::Hub hub(c.stress, false, false);
        LevelTesting::Level level = LevelTesting::BuildLevel(rt, {3}, true);
        rt.Step(0.0f);
        std::vector<std::string> calls;
        Engine::SubscriptionBag bag;
        LevelTesting::ListenToEveryEndStage(bag, calls);
        std::vector<std::string> completed;
        bag.Add(LevelController::OnCompleteLevelEvents.Subscribe(
            [&completed](const std::string& number) { completed.push_back(number); }));
        auto raise = [&] {
            if (c.centerBalanceEvent) {
                LevelBonusController::OnEndBonusLevel.Invoke();
            } else {
                LevelController::OnEndBonusLevelBaseStress.Invoke();
            }
        };

        // A cleared side of a bonus level is no win: no settle stage, but the level counts as
        // completed, once, with the stored level number.
        for (PopItItem* bubble : level.bubbles) bubble->Pop();
        EXPECT_TRUE(level.controller->CheckAllPopItItems());
        EXPECT_FALSE(level.controller->CheckAllPopItItems());
        for (int i = 0; i < 10; ++i) rt.Step(0.05f);
        EXPECT_EQ(calls, std::vector<std::string>{});
        EXPECT_EQ(completed, std::vector<std::string>{"2"});

        raise();
        const std::vector<std::string> expected =
            c.ends ? std::vector<std::string>{"OnBeforeEndLevel", "OnEndLevel"} : std::vector<std::string>{};
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(completed.size(), 1u);

        rt.Destroy(level.controller->GetGameObject());
        rt.Step(0.0f);
        calls.clear();
        LevelBonusController::OnEndBonusLevel.Invoke();
        LevelController::OnEndBonusLevelBaseStress.Invoke();
        EXPECT_EQ(calls, std::vector<std::string>{});
    }
}

}  // namespace
