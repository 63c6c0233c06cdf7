#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/BootScenes.h"
#include "boot/InitHelper.h"
#include "core/StoredKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Store.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/AutoPlayer.h"
#include "gameplay/ContainerPopIt.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PopItItem.h"
#include "gameplay/tutorial/TutorialController.h"
#include "gameplay/tutorial/TutorialHint.h"

namespace {

using Tutorial::TutorialController;
using Tutorial::TutorialHint;

constexpr float kFrame = 1 / 60.f;
constexpr long kMaxFrames = 60L * 60L;
// Long enough for a drag hint to show its whole gesture, from the piece to the zone, before the
// autoplayer makes it.
constexpr long kPause = 200;

const std::array<const char*, 6> kKeys{StoredKeys::kTutorial,       StoredKeys::kPlayerLevel,
                                       StoredKeys::kPlayerCrystals, StoredKeys::kFirstSettle,
                                       StoredKeys::kFirstBonus,     StoredKeys::kIndexLevelReward};

struct ScreenCase {
    const char* name;
    int width, height;
    std::optional<Engine::Screen::Rect> safeArea;
};

// The whole game booted from the loading screen on a chosen screen, as a restart of the app on
// the test's store.
struct App {
    explicit App(const ScreenCase& screen) {
        Engine::Screen::Get().SetSize(screen.width, screen.height);
        if (screen.safeArea) Engine::Screen::Get().SetSafeArea(*screen.safeArea);
        BootScenesRegistered();
        rt.Scenes().LoadSceneAsync(::Game::BootScenes::kLoading);
    }
    static void BootScenesRegistered() {
        ::Game::BootScenes::Register();
        Quillmont::Core::InitHelper::Init();
    }
    void Step() {
        rt.Step(kFrame);
        clock->Advance(kFrame);
    }
    static void ClearKeys() {
        for (const char* key : kKeys) Engine::Store::Get().DeleteKey(key);
    }

    TutorialController* Controller() const { return rt.FindObjectOfType<TutorialController>(true); }
    // The stage's hint while it is on screen at all.
    TutorialHint* Hint(const char* stage) const {
        TutorialController* controller = Controller();
        Engine::Transform* at = controller ? controller->GetTransform().Find(stage) : nullptr;
        if (!at || !at->GetGameObject().ActiveInHierarchy()) return nullptr;
        return at->GetGameObject().GetComponent<TutorialHint>();
    }
    LevelController* Level() const {
        auto* manager = rt.FindObjectOfType<LevelManager>();
        return manager ? manager->CurrentLevel() : nullptr;
    }

    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
};

// Level 1's bubbles, in world units.
constexpr float kBubbleRadius = 0.25f;

const ScreenCase kPhone{"9:16 phone", 1080, 1920, std::nullopt};
const char* const kStages[] = {"First Piece", "Second Piece", "Pop"};

class TutorialTest : public ::testing::Test {
protected:
    ~TutorialTest() override {
        // The store outlives the test: leave it fresh for the next one.
        Engine::Runtime runtime;
        App::ClearKeys();
    }
};

TEST_F(TutorialTest, AFreshStoreIsTaughtBothDragsThenThePopOnceAndNeverAgainAfterLevelOneIsWon) {
    {
        App game(kPhone);
        App::ClearKeys();
        AutoPlayer player(game.rt, {.levels = 1, .pauseFrames = kPause});
        std::vector<std::string> shown;
        for (long i = 0; i < kMaxFrames && !player.Done(); ++i) {
            game.Step();
            for (const char* stage : kStages) {
                TutorialHint* hint = game.Hint(stage);
                if (hint && hint->ShownAlpha() > 0.5f && (shown.empty() || shown.back() != stage))
                    shown.emplace_back(stage);
            }
        }
        ASSERT_TRUE(player.Finished()) << player.Failure();
        EXPECT_EQ(shown, (std::vector<std::string>{"First Piece", "Second Piece", "Pop"}))
            << "each hint in turn, each once";
        TutorialController* controller = game.Controller();
        ASSERT_NE(controller, nullptr);
        EXPECT_TRUE(controller->IsDone());
        EXPECT_FALSE(controller->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(Engine::Store::Get().GetInt(StoredKeys::kTutorial, 0), 1);
        EXPECT_EQ(Engine::Store::Get().GetInt(StoredKeys::kPlayerLevel, 1), 1) << "won, on its settle screen";
    }

    // Restarts: after level 1 was won, and on level 1 again once the pop hint was tapped away
    // (the app closed on the settle screen). A store past level 1 without the key is not taught
    // either: the pieces are numbered for the lesson only on the first level.
    struct Restart {
        const char* name;
        int level;
        bool keepKey;
    };
    for (const Restart& restart :
         {Restart{"level 2 after the win", 2, true}, Restart{"level 1 after the pop hint", 1, true},
          Restart{"level 2, no key", 2, false}}) {
        SCOPED_TRACE(restart.name);
        App game(kPhone);
        Engine::Store::Get().SetInt(StoredKeys::kPlayerLevel, restart.level);
        if (!restart.keepKey) Engine::Store::Get().DeleteKey(StoredKeys::kTutorial);
        float mostShown = 0.0f;
        for (int i = 0; i < 400; ++i) {
            game.Step();
            for (const char* stage : kStages)
                if (TutorialHint* hint = game.Hint(stage))
                    mostShown = std::max(mostShown, hint->ShownAlpha());
        }
        ASSERT_NE(game.Level(), nullptr);
        ASSERT_NE(game.Controller(), nullptr);
        EXPECT_FALSE(game.Controller()->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(mostShown, 0.0f);
    }
}

// The hints are placed from where the pieces, their zones and the bubbles are on screen each
// frame: the hand's fingertip presses where a touch takes the piece, lets go where the piece lands
// and taps a bubble of the whole toy after the camera has closed in, on any screen and safe area.
TEST_F(TutorialTest, EveryHintPointsAtItsPieceZoneAndBubbleOnEveryScreen) {
    for (const ScreenCase& screen :
         {kPhone, ScreenCase{"tall phone with a notch", 1170, 2532, Engine::Screen::Rect{0, 102, 1170, 2289}},
          ScreenCase{"tablet", 1536, 2048, std::nullopt}}) {
        SCOPED_TRACE(screen.name);
        App game(screen);
        App::ClearKeys();
        AutoPlayer player(game.rt, {.levels = 1, .pauseFrames = kPause});
        int misplaced = 0, pressedOnPiece[2] = {0, 0}, missedPiece = 0, atZone[2] = {0, 0}, overBubble = 0,
            missedBubble = 0;
        std::string firstMisplaced;
        for (long i = 0; i < kMaxFrames && !player.Done(); ++i) {
            game.Step();
            LevelController* level = game.Level();
            Engine::Camera* camera = Engine::Camera::Main();
            if (!level || !camera) continue;
            for (int stage = 0; stage < 3; ++stage) {
                TutorialHint* hint = game.Hint(kStages[stage]);
                if (!hint || hint->ShownAlpha() < 0.3f || !hint->PointerScreenPoint()) continue;
                auto* rect = hint->Hand()->GetGameObject().GetComponent<Engine::RectTransform>();
                const glm::vec2 finger = rect->RootCanvas()->UiWorldToScreenPoint(hint->Hand()->Position());
                auto expect = [&](glm::vec2 at, const char* what) {
                    if (glm::distance(finger, at) <= 1.5f) return;
                    if (misplaced++ == 0)
                        firstMisplaced = std::string(kStages[stage]) + " " + what + ": finger at " +
                                         std::to_string(finger.x) + "," + std::to_string(finger.y) +
                                         ", expected " + std::to_string(at.x) + "," + std::to_string(at.y);
                };
                if (stage < 2) {
                    ContainerPopIt* piece = level->ContainerPopIts()[static_cast<std::size_t>(stage)].Get();
                    const glm::vec2 from(camera->WorldToScreenPoint(piece->GetTransform().Position()));
                    const glm::vec2 to(camera->WorldToScreenPoint(piece->FinishPosition()));
                    expect(glm::mix(from, to, hint->travel), "on its way");
                    if (hint->travel < 0.001f) {
                        Engine::RaycastHit hit;
                        const bool hits = Engine::Physics::Raycast(camera->ScreenPointToRay(finger), hit);
                        const bool onPiece =
                            hits && hit.gameObject->GetComponentInParent<ContainerPopIt>() == piece;
                        ++(onPiece ? pressedOnPiece[stage] : missedPiece);
                    }
                    if (hint->travel > 0.999f) ++atZone[stage];
                } else {
                    // Over an unpopped bubble of the whole toy: inside the circle its dome covers on
                    // screen (its hit box may not take touches yet while the toy is merging).
                    bool over = false;
                    for (const Engine::Handle<ContainerPopIt>& piece : level->ContainerPopIts()) {
                        for (PopItItem* bubble : piece->GetPopItItems()) {
                            if (bubble->IsUse()) continue;
                            const glm::vec3 at = bubble->GetTransform().Position();
                            const glm::vec2 centre(camera->WorldToScreenPoint(at));
                            const glm::vec2 edge(
                                camera->WorldToScreenPoint(at + glm::vec3(kBubbleRadius, 0, 0)));
                            over = over || glm::distance(finger, centre) < glm::distance(centre, edge);
                        }
                    }
                    ++(over ? overBubble : missedBubble);
                }
            }
        }
        ASSERT_TRUE(player.Finished()) << player.Failure();
        EXPECT_EQ(misplaced, 0) << firstMisplaced;
        for (int piece = 0; piece < 2; ++piece) {
            EXPECT_GT(pressedOnPiece[piece], 0) << "piece " << piece;
            EXPECT_GT(atZone[piece], 0) << "piece " << piece;
        }
        EXPECT_EQ(missedPiece, 0);
        EXPECT_GT(overBubble, 0);
        EXPECT_EQ(missedBubble, 0);
    }
}

// A finger that does what the hints show plays level 1 through the real input path: pressing
// where a drag hint starts and letting go where it ends lands the piece, and a tap where the pop
// hint points pops a bubble and ends the lesson. A player who takes the second piece first is
// still shown the first piece, and the landing that completes the toy brings the pop hint.
TEST_F(TutorialTest, AFingerThatFollowsTheHintsPlaysLevelOneInEitherOrder) {
    for (bool secondPieceFirst : {false, true}) {
        SCOPED_TRACE(secondPieceFirst ? "the second piece first" : "as taught");
        App game(kPhone);
        App::ClearKeys();
        Engine::ScriptedPointer finger(game.rt);
        auto stepUntil = [&](auto done, int frames) {
            for (int i = 0; i < frames && !done(); ++i) game.Step();
            return done();
        };
        // The hint's gesture, read once it shows from its start.
        auto gestureOf = [&](const char* stage, glm::vec2& from, glm::vec2& to) {
            const bool atStart = stepUntil(
                [&] {
                    TutorialHint* hint = game.Hint(stage);
                    return hint && hint->ShownAlpha() > 0.5f && hint->travel < 0.001f;
                },
                600);
            if (!atStart) return false;
            from = *game.Hint(stage)->PointerScreenPoint();
            to = *game.Hint(stage)->TargetScreenPoint();
            return true;
        };
        auto placed = [&](std::size_t piece) { return game.Level()->ContainerPopIts()[piece]->IsUse(); };
        glm::vec2 from, to;
        ASSERT_TRUE(gestureOf("First Piece", from, to)) << "the first piece's hint shows";
        if (secondPieceFirst) {
            Engine::Camera* camera = Engine::Camera::Main();
            ContainerPopIt* second = game.Level()->ContainerPopIts()[1].Get();
            finger.DragTo(glm::vec2(camera->WorldToScreenPoint(second->GetTransform().Position())),
                          glm::vec2(camera->WorldToScreenPoint(second->FinishPosition())), 8);
            ASSERT_TRUE(stepUntil([&] { return placed(1); }, 60));
            ASSERT_TRUE(gestureOf("First Piece", from, to)) << "still shown the first piece";
            EXPECT_EQ(game.Hint("Second Piece")->ShownAlpha(), 0.0f);
            finger.DragTo(from, to, 8);
            ASSERT_TRUE(stepUntil([&] { return placed(0); }, 60));
        } else {
            finger.DragTo(from, to, 8);
            ASSERT_TRUE(stepUntil([&] { return placed(0); }, 60)) << "following the hint lands the piece";
            ASSERT_TRUE(gestureOf("Second Piece", from, to));
            finger.DragTo(from, to, 8);
            ASSERT_TRUE(stepUntil([&] { return placed(1); }, 60));
        }
        ASSERT_TRUE(stepUntil(
            [&] {
                TutorialHint* pop = game.Hint("Pop");
                return pop && pop->ShownAlpha() > 0.99f;
            },
            120))
            << "the pop hint follows the landing that completes the toy";
        // Once the close-up has settled, where the hand points is a bubble a tap pops.
        for (int i = 0; i < 60; ++i) game.Step();
        auto popped = [&] {
            int count = 0;
            for (const auto& piece : game.Level()->ContainerPopIts())
                for (PopItItem* bubble : piece->GetPopItItems()) count += bubble->IsUse() ? 1 : 0;
            return count;
        };
        finger.Tap(*game.Hint("Pop")->PointerScreenPoint());
        EXPECT_TRUE(stepUntil([&] { return popped() == 1; }, 30));
        EXPECT_TRUE(game.Controller()->IsDone());
        EXPECT_EQ(Engine::Store::Get().GetInt(StoredKeys::kTutorial, 0), 1);
    }
}

}  // namespace
