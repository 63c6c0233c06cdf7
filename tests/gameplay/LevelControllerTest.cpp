/*
 * Plays small levels from their first frame to their end and checks combo grades, piece landings,
 * the pop phase, end stages, crystals, sounds and start-up. BuildLevel takes the number of bubbles
 * for each piece, and a step of zero seconds then runs the level's first frame. From there a test
 * works either through the controller or by raising the static gameplay events itself, and reads
 * the result from colliders, parents, scales, logs or played clips. Time moves only when a test
 * steps the runtime or advances a manual clock, so timings are stated exactly. The level hub,
 * where a test uses one, has to exist before the level is built.
 */
#include "gameplay/LevelController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/game/DataManager.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/events/SubscriptionBag.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/services/ServiceContainer.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "gameplay/JellyAnimation.h"
#include "gameplay/LevelBonusController.h"
#include "gameplay/LevelControllerFixture.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PopItItem.h"
#include "platform/AudioManager.h"
#include "platform/SoundContentFolder.h"
#include "ui/UiManager.h"

namespace {

using LevelTesting::BuildLevel;
using LevelTesting::Level;

// Runs whole frames of 0.05 s, so a length that is no multiple is rounded up: 0.08 runs two
// frames, or 0.1 s. The 1e-4 slack keeps float error in the running sum from adding a frame, so
// 0.3 gives six frames and not seven.
void Advance(Engine::Runtime& rt, float seconds) {
    constexpr float kFrame = 0.05f;
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) rt.Step(kFrame);
}

// The largest scale on any axis the transform reaches over the next `seconds`.
float PeakScale(Engine::Runtime& rt, const Engine::Transform& transform, float seconds) {
    // Zero is below any scale expected here, so the first sample replaces it.
    float peak = 0.0f;
    // Sampling happens after each 0.02 s step, 30 times in 0.6 s. A maximum that falls between two
    // samples is missed slightly, so callers leave a margin under an expected peak.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.02f) {
        rt.Step(0.02f);
        const glm::vec3 s = transform.LocalScale();
        peak = std::max({peak, s.x, s.y, s.z});
    }
    return peak;
}

// A bubble takes pops when it has a collider and that collider is enabled; one without a collider
// counts as not poppable.
bool IsPoppable(const PopItItem& bubble) {
    const Engine::BoxCollider* box = bubble.BoxCollider();
    return box && box->Enabled();
}

// What the combo events raised, one letter per event: 'x' OnExitCombo, '0' to '2' the grade.
class ComboLog {
public:
    // Both handlers capture this, so a log has to stay where it was constructed; a copy or a move
    // would leave them writing to the old object.
    ComboLog() {
        m_bag.Add(LevelController::OnExitCombo.Subscribe([this] { m_events += 'x'; }));
        // The cast gives a digit only for grades 0 to 9, which is enough for the three grades.
        m_bag.Add(LevelController::OnCombo.Subscribe([this](int grade) { m_events += char('0' + grade); }));
    }
    // Empties the log as it reads it, so each call returns only what was raised since the one
    // before.
    std::string Take() { return std::exchange(m_events, std::string()); }

private:
    std::string m_events;
    // Declared after m_events and so destroyed before it, while the string the handlers append to
    // still exists.
    Engine::SubscriptionBag m_bag;
};

// Raises the pop event by hand, which lets one bubble stand for twelve pops in a level that has
// only two.
TEST(LevelControllerComboTest, PopsLessThanHalfASecondApartGradeTheChain) {
    Engine::Runtime rt;
    Level level = BuildLevel(rt, {2});
    rt.Step(0.0f);
    ComboLog log;
    Engine::Transform& bubble = level.bubbles.front()->GetTransform();

    struct Case {
        int pop;
        const char* events;
    };
    // The first pop raises the exit, the second is silent, the third and fourth give grade 0, the
    // fifth to ninth grade 1, and the tenth grade 2. The eleventh gives grade 2 and then the exit,
    // in that order, which ends the chain, so the twelfth is silent instead of graded.
    const std::vector<Case> cases = {
        {1, "x"}, {2, ""},  {3, "0"}, {4, "0"},  {5, "1"},   {6, "1"},
        {7, "1"}, {8, "1"}, {9, "1"}, {10, "2"}, {11, "2x"}, {12, ""},
    };
    for (const Case& c : cases) {
        PopItItem::OnPopItem.Invoke(bubble);
        EXPECT_EQ(log.Take(), c.events) << "pop " << c.pop;
        // 0.3 s stays inside the half-second window, so the chain goes on. The log is read before
        // this step, which means the events must be raised within the Invoke call itself.
        Advance(rt, 0.3f);
    }
}

TEST(LevelControllerComboTest, APauseLongerThanTheWindowStartsANewChain) {
    Engine::Runtime rt;
    Level level = BuildLevel(rt, {2});
    rt.Step(0.0f);
    ComboLog log;
    Engine::Transform& bubble = level.bubbles.front()->GetTransform();
    for (int i = 0; i < 3; ++i) {
        PopItItem::OnPopItem.Invoke(bubble);
        Advance(rt, 0.3f);
    }
    // Three pops give an exit, silence and grade 0.
    EXPECT_EQ(log.Take(), "x0");
    // The loop above already waited 0.3 s after its last pop, and this adds the other 0.3 s to
    // pass the 0.5 s window.
    Advance(rt, 0.3f);  // 0.6 s since the last pop
    std::string after;
    for (int i = 0; i < 3; ++i) {
        PopItItem::OnPopItem.Invoke(bubble);
        // The bar closes each pop's entry, so a silent pop still shows: "x||0|" reads as exit,
        // nothing, grade 0. Had the old chain gone on, the first of these pops would have been the
        // fourth and given a grade.
        after += log.Take() + "|";
        Advance(rt, 0.1f);
    }
    EXPECT_EQ(after, "x||0|");
}

TEST(LevelControllerEndTest, SucceedsOnceWhenEveryBubbleIsPoppedAndSettlesInStages) {
    Engine::Runtime rt;
    // The 12 is the level number, which the completion event later reports as text.
    LevelTesting::Hub hub("\"Base\"", true, false, 12);
    Level level = BuildLevel(rt, {2, 1});
    std::vector<std::string> calls;
    Engine::SubscriptionBag bag;
    LevelTesting::ListenToEveryEndStage(bag, calls);
    // This listener is added after the named ones and writes an empty entry, so the final list
    // also shows that a second subscriber to the same event is called, and called later.
    bag.Add(LevelController::OnEndLevel.Subscribe([&calls] { calls.push_back(""); }));
    std::vector<std::string> completed;
    bag.Add(LevelController::OnCompleteLevelEvents.Subscribe(
        [&completed](const std::string& level) { completed.push_back(level); }));
    rt.Step(0.0f);

    level.bubbles[0]->Pop();
    level.bubbles[1]->Pop();
    // Two of the three bubbles are popped, so the check fails and one is left.
    EXPECT_FALSE(level.controller->CheckAllPopItItems());
    EXPECT_EQ(level.controller->LeftPopCount(), 1);
    level.bubbles[2]->Pop();
    EXPECT_EQ(level.controller->LeftPopCount(), 0);
    EXPECT_TRUE(level.controller->CheckAllPopItItems());
    EXPECT_TRUE(level.controller->IsEndLevel());
    // The check returns true only on the call that finds the win. Repeating it must not complete
    // the level again, which the single entry in completed confirms.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(level.controller->CheckAllPopItItems()) << i;

    EXPECT_EQ(completed, std::vector<std::string>{"12"});
    EXPECT_EQ(calls, (std::vector<std::string>{"PlayLevelAnimation", "OnBeforeEndLevel"}));
    // Clearing here separates the stages raised by the win from those raised by calling EndLevel
    // directly, which goes through OnBeforeEndLevel again before OnEndLevel.
    calls.clear();
    level.controller->EndLevel();
    EXPECT_EQ(calls, (std::vector<std::string>{"OnBeforeEndLevel", "OnEndLevel", ""}));
}

// A panel manager noting the panels it is asked to show.
class RecordingUi final : public Quillmont::Core::Ui::UiManager {
public:
    std::vector<std::string> calls;
    void ShowUiPanel(const std::string& name, bool unloadOthers) override {
        // The flag becomes part of the entry, so comparing the text also checks whether the other
        // panels were to be unloaded.
        calls.push_back(name + (unloadOthers ? " alone" : " over"));
    }
};

// A level manager of a build that has the settle screen.
class SettleLevelManager final : public LevelManager {
protected:
    bool HasSettlePanel() const override { return true; }
};

TEST(LevelControllerEndTest, TheSettlePanelShowsOneSecondOfWallClockAfterTheWinEvenWhenPaused) {
    auto clock = std::make_shared<Engine::ManualClock>();
    // The runtime reads wall-clock time from the manual clock, so stepping frames and passing real
    // time are independent of each other here.
    Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
    auto& container = rt.Module<Engine::ServiceContainer>();
    auto ui = std::make_shared<RecordingUi>();
    // Bound under the base type, since code that asks the container for a UiManager knows nothing
    // of the recording class.
    container.BindInstance<Quillmont::Core::Ui::UiManager>(
        std::shared_ptr<Quillmont::Core::Ui::UiManager>(ui));
    container.Build();
    rt.CreateGameObject("LevelManager").AddComponent<SettleLevelManager>();
    Level level = BuildLevel(rt, {1});
    rt.Step(0.0f);

    level.bubbles[0]->Pop();
    ASSERT_TRUE(level.controller->CheckAllPopItItems());
    // With game time stopped, a delay counted in scaled time would never run out; only the wall
    // clock can bring the panel up.
    Engine::Time::SetTimeScale(0.0f);
    // One millisecond short of the second, followed by a frame in which the panel would show if
    // the delay were too short.
    clock->AdvanceMilliseconds(999.0);
    rt.Step(0.1f);
    EXPECT_TRUE(ui->calls.empty());
    clock->AdvanceMilliseconds(1.0);
    rt.Step(0.1f);
    EXPECT_EQ(ui->calls, std::vector<std::string>{"SettlePanel over"});
    // The time scale is static and would outlast this test. The checks since it was set to zero
    // are EXPECTs, which don't return early, so this line is reached even when one fails.
    Engine::Time::SetTimeScale(1.0f);

    // The manager gone before the second is up (the scene changed): nothing shows, and no new
    // manager is made for it.
    Level another = BuildLevel(rt, {1});
    rt.Step(0.0f);
    another.bubbles[0]->Pop();
    ASSERT_TRUE(another.controller->CheckAllPopItItems());
    Advance(rt, 0.5f);  // the bubble's own settle step, which asks the manager
    rt.Destroy(*rt.Find("LevelManager"));
    // A frame for the destruction to take effect before the second runs out.
    rt.Step(0.1f);
    clock->AdvanceMilliseconds(1000.0);
    rt.Step(0.1f);
    // The one entry is from the first win; the second has added nothing.
    EXPECT_EQ(ui->calls.size(), 1u);
    EXPECT_TRUE(rt.FindObjectsOfType<LevelManager>().empty());
}

TEST(LevelControllerEndTest, StagesWithoutListenersInvokeNothing) {
    Engine::Runtime rt;
    Level level = BuildLevel(rt, {2});
    rt.Step(0.0f);
    // There are no expectations here: the test passes if running the stages with nobody subscribed
    // neither throws nor crashes.
    level.controller->Settle();
    level.controller->EndLevel();
    Advance(rt, 0.1f);
}

TEST(LevelControllerEndTest, EndStageStopsTheBubblesTakingPops) {
    Engine::Runtime rt;
    Level level = BuildLevel(rt, {2});
    rt.Step(0.0f);
    // The stage runs with both bubbles still unpopped, so the zero below comes from the refused
    // pop.
    level.controller->EndLevel();
    level.bubbles[0]->Pop();
    EXPECT_EQ(level.BubblesPopped(), 0);
}

TEST(LevelControllerCrystalTest, MarksTheCountOrEveryBubbleOfASmallerLevel) {
    struct Case {
        std::vector<int> bubblesPerPiece;
        int countCrystal;
        int marked;
        bool warns;
    };
    // The number marked is the smaller of the count asked for and the bubbles there are. Asking
    // for 5 of 3 marks 3 and warns, asking for 3 of 3 marks 3 without a warning, and a level with
    // no bubbles marks none but still warns when asked for 2.
    const std::vector<Case> cases = {
        {{4, 6}, 5, 5, false}, {{2, 1}, 5, 3, true}, {{3}, 3, 3, false}, {{3}, 0, 0, false}, {{}, 2, 0, true},
    };
    for (const Case& c : cases) {
        Engine::Runtime rt;
        Level level = BuildLevel(rt, c.bubblesPerPiece, false, c.countCrystal);
        // Capture starts after the level is built, so the warning can only come from InitCrystal.
        Engine::LogCapture cap;
        level.controller->InitCrystal();
        int marked = 0;
        for (const PopItItem* bubble : level.bubbles) marked += bubble->IsHaveCrystal() ? 1 : 0;
        EXPECT_EQ(marked, c.marked) << c.countCrystal << " of " << level.bubbles.size();
        EXPECT_EQ(cap.Contains(Engine::LogLevel::Warning, "every bubble holds one"), c.warns)
            << c.countCrystal << " of " << level.bubbles.size();
    }
}

TEST(LevelControllerMergeTest, PopPhaseOpensOnlyWithTheLastPlacedPiece) {
    Engine::Runtime rt;
    Level level = BuildLevel(rt, {1, 1, 1});
    rt.Step(0.0f);
    EXPECT_EQ(level.controller->MaxZones(), 3);
    for (int placed = 1; placed <= 3; ++placed) {
        // Despite its name this call counts: each one registers another placed piece, and the
        // third of three returns true and opens the pop phase. It must therefore be called exactly
        // once per landing, which is why the result is kept in a variable.
        const bool all = level.controller->IsAllUseZones();
        EXPECT_EQ(all, placed == 3) << placed;
        EXPECT_EQ(IsPoppable(*level.bubbles[0]), placed == 3) << placed;
    }
}

TEST(LevelControllerMergeTest, LandingsRegroupConnectedPiecesUnderTheAnchor) {
    // The last argument of BuildLevel below lists each piece's neighbours by index: piece 0
    // touches 1, piece 1 touches 0 and 2, piece 2 touches 1.
    Engine::Runtime rt;
    // A - B - C in a chain.
    Level level = BuildLevel(rt, {1, 1, 1}, false, LevelController::kDefaultCountCrystal, {{1}, {0, 2}, {1}});
    rt.Step(0.0f);
    ContainerPopIt& a = *level.pieces[0];
    ContainerPopIt& b = *level.pieces[1];
    ContainerPopIt& c = *level.pieces[2];
    // The anchor's own parent, where pieces that haven't landed stay.
    Engine::Transform* levelParent = level.dummy->Parent();

    // Repeats the steps of a landing in order: the piece is marked as used, the placement is
    // counted once, and the event then carries whether it was the last.
    auto land = [&](ContainerPopIt& piece) {
        piece.SetUsePopIt();
        const bool isEnd = level.controller->IsAllUseZones();
        PlayerController::OnCompleteMerge.Invoke(piece, isEnd);
    };
    land(a);
    EXPECT_EQ(a.GetTransform().Parent(), level.dummy);
    Advance(rt, 1.0f);

    land(b);
    EXPECT_EQ(a.GetTransform().Parent(), level.dummy);
    EXPECT_EQ(b.GetTransform().Parent(), level.dummy);
    // The merge list starts with the piece that has just landed and goes on with the landed pieces
    // connected to it. The third piece touches the second but hasn't landed, so it is left out and
    // keeps its old parent.
    ASSERT_EQ(level.controller->ListMerge().size(), 2u);
    EXPECT_EQ(level.controller->ListMerge()[0].Get(), &b);
    EXPECT_EQ(level.controller->ListMerge()[1].Get(), &a);
    EXPECT_EQ(c.GetTransform().Parent(), levelParent);
    // A landing before the last: the anchor wobbles by at most 0.03 about its rest scale.
    EXPECT_LE(PeakScale(rt, *level.dummy, 0.6f), 1.031f);

    // Mid-wobble, the group's scales are off 1; the next landing first resets them.
    a.GetTransform().SetLocalScale(glm::vec3(0.9f));
    land(c);
    // Checked with no frame in between, so the reset has to happen inside the event call.
    EXPECT_EQ(a.GetTransform().LocalScale(), glm::vec3(1.0f));
    // The third piece touches only the second, yet the first is in the list too: the group is
    // followed through neighbours of neighbours.
    ASSERT_EQ(level.controller->ListMerge().size(), 3u);
    EXPECT_EQ(level.controller->ListMerge()[0].Get(), &c);
    for (ContainerPopIt* piece : level.pieces) EXPECT_EQ(piece->GetTransform().Parent(), level.dummy);
    // The last landing: the whole toy swells to 1.05 and settles.
    EXPECT_GE(PeakScale(rt, *level.dummy, 0.6f), 1.04f);
    // Together with the 0.6 s sampled above this makes a full second, after which the scales must
    // be exactly 1, with no drift left over from the animation.
    Advance(rt, 0.4f);
    EXPECT_EQ(level.dummy->LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(c.GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST(LevelControllerMergeTest, QuickLandingsLeaveEveryPieceInItsPlaceAtItsScale) {
    struct Case {
        const char* name;
        float gap;  // seconds between landings
    };
    // Advance works in frames of 0.05 s, so the gaps come to 1.0, 0.15 and 0.1 s. The short ones
    // let a landing arrive while the anchor may still be moving from the previous one.
    for (const Case c : {Case{"slow", 1.0f}, Case{"quick", 0.15f}, Case{"quicker", 0.08f}}) {
        SCOPED_TRACE(c.name);
        Engine::Runtime rt;
        Level level =
            BuildLevel(rt, {1, 1, 1}, false, LevelController::kDefaultCountCrystal, {{1}, {0, 2}, {1}});
        rt.Step(0.0f);
        Advance(rt, 1.5f);  // grown in
        for (ContainerPopIt* piece : level.pieces) {
            // Puts the piece in its final place before the landing is announced, so any offset
            // found at the end comes from the merging.
            piece->SetFinishPosition();
            piece->SetUsePopIt();
            PlayerController::OnCompleteMerge.Invoke(*piece, level.controller->IsAllUseZones());
            Advance(rt, c.gap);
        }
        // Long enough for the animations of the last landing to end before places and scales are
        // compared.
        Advance(rt, 2.0f);
        for (ContainerPopIt* piece : level.pieces) {
            // A piece given a new parent while the anchor is off its rest scale could keep a wrong
            // offset or scale; it would show up here, once everything is at rest.
            EXPECT_NEAR(glm::distance(piece->GetTransform().Position(), piece->FinishPosition()), 0.0f,
                        1e-4f);
            const glm::vec3 scale = piece->GetTransform().LocalScale();
            EXPECT_NEAR(glm::distance(scale, glm::vec3(1.0f)), 0.0f, 1e-4f);
        }
        EXPECT_EQ(level.dummy->LocalScale(), glm::vec3(1.0f));
    }
}

TEST(LevelControllerStartTest, WithoutPuzzleEveryPieceStandsSolvedAndPoppable) {
    Engine::Runtime rt;
    // The second argument turns the puzzle off.
    LevelTesting::Hub hub("\"Base\"", false, false);
    ASSERT_NE(hub.Get(), nullptr);
    Level level = BuildLevel(rt, {2, 2});
    rt.Step(0.0f);
    // Both pieces already count as placed, although no landing was raised.
    EXPECT_EQ(level.controller->CurrentStateZone(), 2);
    for (ContainerPopIt* piece : level.pieces) {
        EXPECT_TRUE(piece->IsUse());
        EXPECT_EQ(piece->GetTransform().Parent(), level.dummy);
        EXPECT_NEAR(glm::distance(piece->GetTransform().Position(), piece->FinishPosition()), 0.0f, 1e-4f);
    }
    for (PopItItem* bubble : level.bubbles) EXPECT_TRUE(IsPoppable(*bubble));
}

TEST(LevelControllerStartTest, WithoutPuzzleOrMergeAnchorThePiecesStayInTheLevelAndGoWithIt) {
    Engine::Runtime rt;
    LevelTesting::Hub hub("\"Base\"", false, false);
    Level level = BuildLevel(rt, {2, 2});
    Engine::GameObject& root = level.controller->GetGameObject();
    // Keeping the level inactive holds back its start-up while the step below carries out the
    // anchor's destruction.
    root.SetActive(false);  // the anchor goes before the level's first frame
    rt.Destroy(level.dummy->GetGameObject());
    rt.Step(0.0f);
    // Capture begins just before the level is switched on again, so the error belongs to its
    // start-up.
    Engine::LogCapture cap;
    root.SetActive(true);
    rt.Step(0.0f);
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "Level \"Level\" has no merge anchor"));
    // Handles and not raw pointers, because they are tested after the pieces are destroyed; a
    // handle then reads as false.
    std::vector<Engine::Handle<ContainerPopIt>> pieces;
    for (ContainerPopIt* piece : level.pieces) {
        EXPECT_TRUE(piece->IsUse());
        EXPECT_EQ(piece->GetTransform().Parent(), &root.GetTransform());
        pieces.emplace_back(piece);
    }
    rt.Destroy(root);
    rt.Step(0.0f);
    for (const auto& piece : pieces) EXPECT_FALSE(piece) << "a piece outlived its level";
}

TEST(LevelControllerStartTest, PuzzleLevelStartsLooseAndTheFirstLevelNumbersItsPieces) {
    Engine::Runtime rt;
    // Puzzle on, at level number 1, the level in which the pieces are numbered.
    LevelTesting::Hub hub("\"Base\"", true, false, 1);
    Level level = BuildLevel(rt, {1, 1, 1});
    rt.Step(0.0f);
    EXPECT_EQ(level.controller->CurrentStateZone(), 0);
    for (std::size_t i = 0; i < level.pieces.size(); ++i) {
        EXPECT_FALSE(level.pieces[i]->IsUse());
        // The number is the piece's position in the level, counted from 0.
        EXPECT_EQ(level.pieces[i]->Index, static_cast<int>(i));
    }
    for (PopItItem* bubble : level.bubbles) EXPECT_FALSE(IsPoppable(*bubble));
}

TEST(LevelControllerSoundTest, EachPieceDrawsOnePopClipOfTheLevelSetAndDrawsAgainAfterATurn) {
    Engine::Runtime rt;
    PlatformTesting::SoundContentFolder content;
    content.AddClips({"a", "b", "c"});
    content.Write(
        "Level Sounds.json",
        R"({"type": "SoundData", "m_popItSounds": ["sounds/a.wav", "sounds/b.wav", "sounds/c.wav"]})");
    // This set has win sounds but no pop sounds, so the bubbles must end up without a clip.
    content.Write("Win Only.json", R"({"type": "SoundData", "m_popItWinSounds": ["sounds/a.wav"]})");
    Engine::Assets::SetContentRoot(content.Root());

    struct Case {
        const char* set;
        bool piecesGetClips;
    };
    for (const Case& c : {Case{"Level Sounds", true}, Case{"Win Only", false}, Case{"", false}}) {
        SCOPED_TRACE(c.set);
        Level level = BuildLevel(rt, {3, 2, 4});
        // Set before the first frame, because the pieces draw their clips during start-up.
        level.controller->SetSoundDataLevel(c.set);
        rt.Step(0.0f);
        for (ContainerPopIt* piece : level.pieces) {
            const std::vector<PopItItem*> bubbles = piece->GetPopItItems();
            const Engine::AudioClipPtr& first = bubbles.front()->SoundPop();
            EXPECT_EQ(first != nullptr, c.piecesGetClips);
            // The clip is drawn per piece, so all its bubbles share one.
            for (const PopItItem* bubble : bubbles) EXPECT_EQ(bubble->SoundPop(), first);
        }
        if (c.piecesGetClips) {
            // Some turn draws another clip for some piece (3 pieces, 3 clips, 10 turns).
            const Engine::AudioClipPtr before = level.bubbles.front()->SoundPop();
            bool changed = false;
            // Ten turns make a false failure unlikely: with even draws among three clips, all ten
            // would repeat the first clip once in 3^10, or 59049, runs. The loop stops at the
            // first change.
            for (int turn = 0; turn < 10 && !changed; ++turn) {
                LevelBonusController::OnUpdatePopIt.Invoke();
                changed = level.bubbles.front()->SoundPop() != before;
            }
            EXPECT_TRUE(changed);
        }
        // The runtime is shared by the cases, so the old level has to go before the next one is
        // built or it would go on answering the same events.
        rt.Destroy(level.controller->GetGameObject());
        rt.Step(0.0f);
    }
}

TEST(LevelControllerSoundTest, LandingsAndTheWinTakeTheLevelsClipsWhereItHasThemAndTheDefaultsElse) {
    Engine::Runtime rt;
    PlatformTesting::SoundContentFolder content;
    content.AddClips({"pop", "merge", "final", "win", "ui", "level_merge"});
    // The default set. Merge, final and win each have a clip of their own, so the name of a played
    // clip tells which list it came from.
    content.Write("Sound Data.json", R"({
  "type": "SoundData",
  "m_popItSounds": ["sounds/pop.wav"], "m_popItMergeSounds": ["sounds/merge.wav"],
  "m_popItCrystalSounds": ["sounds/ui.wav"], "m_popItMergeFinalSounds": ["sounds/final.wav"],
  "m_popItWinSounds": ["sounds/win.wav"], "m_clickedButtonSound": "sounds/ui.wav",
  "m_showSingleRewardSound": "sounds/ui.wav", "m_showMiniShopSound": "sounds/ui.wav",
  "m_showSimpleDimpleLevelSound": "sounds/ui.wav", "m_buySkinSound": "sounds/ui.wav",
  "m_errorBuySkinSound": "sounds/ui.wav"
})");
    // The level's own set has merge sounds only, so the final merge and the win have to fall back
    // to the defaults.
    content.Write("Merge Only.json",
                  R"({"type": "SoundData", "m_popItMergeSounds": ["sounds/level_merge.wav"]})");
    content.WriteHub("Data Manager", "Sound Data");
    Engine::Assets::SetContentRoot(content.Root());
    ASSERT_NE(Engine::Assets::Load<Game::DataManager>("Data Manager"), nullptr);
    Engine::GameObject& audio = rt.CreateGameObject("AudioManager");
    audio.AddComponent<Engine::AudioSource>();
    audio.AddComponent<AudioManager>();

    Level level = BuildLevel(rt, {1, 1, 1}, false, LevelController::kDefaultCountCrystal, {{1}, {0, 2}, {1}});
    level.controller->SetSoundDataLevel("Merge Only");
    rt.Step(0.0f);
    Engine::HeadlessAudioBackend& backend = *Engine::AudioSystem::Get().Headless();
    std::vector<std::string> played;
    for (ContainerPopIt* piece : level.pieces) {
        backend.ClearPlayed();
        piece->SetUsePopIt();
        PlayerController::OnCompleteMerge.Invoke(*piece, level.controller->IsAllUseZones());
        // Read before time advances, so only clips started by the landing event itself are
        // counted.
        for (const auto& record : backend.Played()) played.push_back(record.clip);
        Advance(rt, 1.0f);
    }
    // The first two landings use the level's merge clip; the last uses the default final clip.
    EXPECT_EQ(played, (std::vector<std::string>{"level_merge", "level_merge", "final"}));

    backend.ClearPlayed();
    level.controller->PopAll();
    // PopAll works through the pieces over several frames, so the win is checked only after they
    // have had time to finish.
    Advance(rt, 0.5f);
    ASSERT_TRUE(level.controller->CheckAllPopItItems());
    std::vector<std::string> wins;
    for (const auto& record : backend.Played()) {
        // The bubbles' own pop clips are recorded since the same clear, so they are left out to
        // see the win sound alone.
        if (record.clip != "pop") wins.push_back(record.clip);
    }
    EXPECT_EQ(wins, std::vector<std::string>{"win"});
}

TEST(LevelControllerPopAllTest, PopsEveryBubblePieceByPiece) {
    Engine::Runtime rt;
    Level level = BuildLevel(rt, {1, 1, 1});
    rt.Step(0.0f);
    level.controller->PopAll();
    EXPECT_EQ(level.BubblesPopped(), 1);
    std::vector<int> popped{level.BubblesPopped()};
    // PopAll pops the first piece at once and one more every 0.05 s. The counts run 1, 2, 3, and
    // the extra step at the end shows that nothing follows the last piece.
    for (int i = 0; i < 3; ++i) {
        rt.Step(0.05f);
        popped.push_back(level.BubblesPopped());
    }
    EXPECT_EQ(popped, (std::vector<int>{1, 2, 3, 3}));
}

TEST(LevelControllerStartTest, AStressTypeOutsideTheSetFailsLevelCreation) {
    Engine::Runtime rt;
    // The stress type is given as JSON text: the number 7 here, where the other tests pass a
    // quoted name.
    LevelTesting::Hub hub("7", true, false);
    ASSERT_NE(hub.Get(), nullptr);
    Engine::GameObject& root = rt.CreateGameObject("Level");
    // The exception leaves AddComponent itself, so the component is added by hand here and not
    // through BuildLevel.
    EXPECT_THROW(root.AddComponent<LevelController>(), std::out_of_range);
}

}  // namespace
