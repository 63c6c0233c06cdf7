/*
 * Plays finger gestures frame by frame against a table of loose pieces and checks where the pieces
 * end up, which bubbles pop, and which merge events and vibrations are recorded. A test adds
 * pieces, steps once, queues finger actions in screen coordinates and then steps the runtime,
 * because a queued action takes effect only as frames run. The number of frames therefore belongs
 * to the scenario: several tests touch a piece in the middle of a flight or before a landing has
 * finished. Table holds the shared setup, and OneLeft continues from it to the state with one
 * piece still loose.
 */
#include "gameplay/PlayerController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "PopItTestLevel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/CameraManager.h"
#include "gameplay/ContainerPopIt.h"
#include "gameplay/ContainerZone.h"
#include "gameplay/JellyAnimation.h"
#include "gameplay/LevelAnimation.h"
#include "gameplay/PopItController.h"
#include "gameplay/PopItItem.h"
#include "gameplay/TouchLock.h"
#include "gameplay/ZoneItem.h"
#include "platform/RecordingVibratorBridge.h"
#include "platform/VibroManager.h"

namespace {

constexpr float kFrame = 1 / 60.f;

// The level's side of the controller, without a level manager or the game parameters: landings
// are counted against the number of pieces, and the puzzle is on unless a test turns it off.
class TestPlayerController final : public PlayerController {
public:
    int pieces = 0;
    int placed = 0;
    int interstitials = 0;
    bool puzzleDisabled = false;

protected:
    bool IsPuzzleDisabled() const override { return puzzleDisabled; }
    // Counts a landing as a side effect, so the result depends on being asked once per landing.
    // With two pieces the first call gives 1 >= 2, false, and the second 2 >= 2, true.
    bool IsAllUseZones(ContainerPopIt&) override { return ++placed >= pieces; }
    void LaunchInterstitialMergeComplete() override { ++interstitials; }
};

// The shared table of pieces with a drag controller, a finger and a recording vibrator.
struct Table : GameplayTesting::PopItTestLevel {
    Table() {
        controller = &rt.CreateGameObject("PlayerController").AddComponent<TestPlayerController>();
        // The bridge is owned by VibratorBridge from here on; the member is a plain pointer for
        // reading the recorded calls and is not to be used after the Reset in the destructor.
        bridge = &VibratorBridge::Install(std::make_unique<RecordingVibratorBridge>(26));
        VibroManager::ChangeState(true);
        // The event is static, so the subscription is kept in a member to tie it to this table.
        // The callback captures this, which means a Table must stay where it was constructed. As
        // merges is declared after landed, it is destroyed first and the list outlives the
        // subscription.
        merges = PlayerController::OnCompleteMerge.Subscribe([this](ContainerPopIt& piece, bool isEnd) {
            landed.push_back({&piece, isEnd});
        });
    }
    ~Table() { VibratorBridge::Reset(); }

    // Hides the base version to keep the controller's piece count in step, since that count
    // decides which landing is the final one. Tests hold on to the returned reference while adding
    // more pieces, so the container behind it must not move its elements.
    Piece& AddPiece(glm::vec2 solved, glm::vec2 start, int bubbles, int cells = 1) {
        Piece& p = PopItTestLevel::AddPiece(solved, start, bubbles, cells);
        controller->pieces = static_cast<int>(pieces.size());
        return p;
    }

    glm::vec2 Screen(glm::vec2 world) const { return ScreenPoint({world, 0.0f}); }
    // Projects the piece's real position, depth included. The overload for a bare point assumes
    // the table plane at z = 0, so for a lifted piece the two can differ.
    glm::vec2 Screen(const ContainerPopIt& piece) const {
        return ScreenPoint(piece.GetTransform().Position());
    }
    static glm::vec2 Xy(const ContainerPopIt& piece) { return glm::vec2(piece.GetTransform().Position()); }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) rt.Step(kFrame);
    }
    // The added frame makes up for the cut to a whole number: if rounding turns 30 frames into
    // 29.99, the cast gives 29 and the sum is still 30.
    void Seconds(float seconds) { Step(static_cast<int>(seconds / kFrame) + 1); }
    // Press on the piece where it is, drag its centre to `to` (world, on the table) and let go.
    void DragTo(const ContainerPopIt& piece, glm::vec2 to, int frames = 6) {
        // The start point is taken when the call is made, so the piece should be at rest or be
        // grabbed at once. A drag takes one frame for the press, the given number for the moves
        // and one for the release, hence frames + 2.
        finger.DragTo(Screen(piece), Screen(to), frames);
        Step(frames + 2);
    }

    // One cell with its collider in the world is enough for true, so a false result means that no
    // cell of the zone can be hit.
    static bool CellsTakeRays(const Piece& p) {
        for (ZoneItem* cell : p.cells) {
            if (cell->BoxCollider()->InWorld()) return true;
        }
        return false;
    }
    static bool OutlineShown(const Piece& p) {
        for (ZoneItem* cell : p.cells) {
            for (const auto& r : cell->MeshRenderers()) {
                if (r && r->Enabled()) return true;
            }
        }
        return false;
    }

    Engine::ScriptedPointer finger{rt};
    TestPlayerController* controller = nullptr;
    RecordingVibratorBridge* bridge = nullptr;
    std::vector<std::pair<ContainerPopIt*, bool>> landed;
    Engine::Subscription merges;
};

// Follows one held piece through four points. The part's own collider has to leave the world
// during the drag, as it would otherwise lie between the ray and the zone beneath it.
TEST(PlayerControllerTest, AHeldPieceFollowsTheFingerLiftedAndLightsItsZoneOnlyWhileOverIt) {
    Table t;
    Table::Piece& a = t.AddPiece({-1.0f, 2.0f}, {-1.5f, -3.0f}, 3);
    t.AddPiece({1.5f, 2.0f}, {1.5f, -3.0f}, 2);
    t.Step(1);
    t.finger.Press(t.Screen(*a.piece));
    t.Step(1);
    EXPECT_EQ(t.controller->HeldPiece(), a.piece);
    EXPECT_FALSE(a.part->MeshCollider()->InWorld()) << "a held piece's own parts let rays through";
    EXPECT_TRUE(Table::CellsTakeRays(a));

    // Every frame the finger moves, the piece is under it in that same frame.
    const glm::vec2 path[] = {{-1.0f, -2.0f}, {0.5f, 0.0f}, {-1.0f, 2.0f}, {2.0f, 4.0f}};
    for (glm::vec2 p : path) {
        t.finger.MoveTo(t.Screen(p));
        t.Step(1);
        EXPECT_NEAR(Table::Xy(*a.piece).x, p.x, 0.05f);
        EXPECT_NEAR(Table::Xy(*a.piece).y, p.y, 0.05f);
        EXPECT_NEAR(a.piece->GetTransform().Position().z, -1.2f + 0.075f, 0.01f)
            << "lifted towards the camera";
        // The exact comparison of floats works because both sides are built from the same
        // literals. The other three points of the path lie off the zone, so the flag has to go on
        // and off again during one drag.
        const bool overZone = p == glm::vec2(-1.0f, 2.0f);
        EXPECT_EQ(t.controller->IsSelect(), overZone) << p.x << "," << p.y;
    }
    t.finger.Release();
    t.Step(1);
    EXPECT_FALSE(t.controller->IsSelect());
    EXPECT_EQ(t.controller->HeldPiece(), nullptr);
}

// Where the piece's centre is let go, and whether it lands there.
struct ReleaseCase {
    const char* name;
    glm::vec2 at;
    bool lands;
    bool canceled = false;  // the window took the pointer away (focus lost) instead of a lift
};

TEST(PlayerControllerTest, AReleaseOverItsOwnZoneAnywhereSnapsElseThePieceFliesBack) {
    // Piece A's zone: two cells, 1.5 x 1 each, centred at (-1, 2) and (-1, 3). Piece B lies loose
    // at (1.5, -3); its zone is at (1.5, 2).
    const std::vector<ReleaseCase> cases = {
        {"centre of the first cell", {-1.0f, 2.0f}, true},
        {"near a corner of the first cell", {-1.65f, 1.6f}, true},
        {"in the second cell", {-0.5f, 3.2f}, true},
        {"just outside the zone", {-1.0f, 1.4f}, false},
        {"over the other piece's zone", {1.5f, 2.0f}, false},
        {"over the other loose piece", {1.5f, -3.0f}, false},
        {"over the bare table", {2.5f, -1.0f}, false},
        {"over its zone, taken away by a focus loss", {-1.0f, 2.0f}, false, true},
    };
    // The zone covers x from -1.75 to -0.25 and y from 1.5 to 3.5. The point (-1.65, 1.6) is
    // therefore 0.1 inside on both axes and must land, while (-1, 1.4) is 0.1 below the edge and
    // must not. A new table per case keeps the landings and vibrations apart.
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        Table::Piece& a = t.AddPiece({-1.0f, 2.0f}, {-1.5f, -3.0f}, 3, 2);
        Table::Piece& b = t.AddPiece({1.5f, 2.0f}, {1.5f, -3.0f}, 2);
        t.Step(1);
        const glm::vec3 start = a.piece->StartPosition();

        if (c.canceled) {
            // Press and six moves take seven frames, so after eight steps the piece hangs over its
            // own zone. ReleaseAll then ends the touch without a lift from the finger, and that
            // must count as a wrong drop even at this spot.
            t.finger.Press(t.Screen(*a.piece)).MoveOver(t.Screen(c.at), 6);
            t.Step(8);
            Engine::Input::Get().ReleaseAll();
        } else {
            t.DragTo(*a.piece, c.at);
        }
        // Long enough for either outcome to finish, be it the landing or the flight home with its
        // wobble, so the checks below see a pose at rest.
        t.Seconds(1.5f);
        const Engine::Transform& pose = a.piece->GetTransform();
        // A landed piece is out of play: exact finish pose, outline hidden, and the colliders of
        // both zone and part out of the world. The event carries false because only one of the two
        // pieces is placed.
        if (c.lands) {
            EXPECT_TRUE(a.piece->IsUse());
            EXPECT_NEAR(glm::length(pose.Position() - a.piece->FinishPosition()), 0.0f, 1e-4f);
            EXPECT_NEAR(glm::length(pose.LocalScale() - glm::vec3(1.0f)), 0.0f, 1e-4f);
            EXPECT_NEAR(glm::length(pose.LocalEulerAngles()), 0.0f, 1e-2f);
            EXPECT_FALSE(Table::CellsTakeRays(a));
            EXPECT_FALSE(Table::OutlineShown(a));
            EXPECT_FALSE(a.part->MeshCollider()->InWorld());
            EXPECT_EQ(t.landed, (std::vector<std::pair<ContainerPopIt*, bool>>{{a.piece, false}}));
            EXPECT_EQ(t.bridge->Calls(),
                      (std::vector<VibratorCall>{{VibratorCall::Kind::OneShot, {50}, {45}, -1}}));
        } else {
            // After a wrong drop the piece must be as playable as before. It is back at its start
            // with its turn of 20 degrees, its collider and outline are on again, and neither an
            // event nor a vibration has gone out.
            EXPECT_FALSE(a.piece->IsUse());
            EXPECT_NEAR(glm::length(pose.Position() - start), 0.0f, 1e-3f);
            EXPECT_NEAR(pose.LocalEulerAngles().z, 20.0f, 0.05f);
            EXPECT_NEAR(glm::length(pose.LocalScale() - glm::vec3(0.75f)), 0.0f, 1e-3f)
                << "the drop rests at 0.75";
            EXPECT_TRUE(a.part->MeshCollider()->InWorld()) << "it can be grabbed again";
            EXPECT_FALSE(Table::CellsTakeRays(a));
            EXPECT_TRUE(Table::OutlineShown(a));
            EXPECT_TRUE(t.landed.empty());
            EXPECT_TRUE(t.bridge->Calls().empty());
        }
        // Piece B must be untouched in each case, also when A is let go on B's zone or on B
        // itself.
        EXPECT_FALSE(b.piece->IsUse());
        EXPECT_NEAR(glm::length(b.piece->GetTransform().Position() - b.piece->StartPosition()), 0.0f, 1e-4f);
    }
}

TEST(PlayerControllerTest, AWrongDropFliesBackToItsStartScaleThenSettlesAtTheLooseScale) {
    Table t;
    Table::Piece& a = t.AddPiece({-1.0f, 2.0f}, {-1.5f, -3.0f}, 3);
    t.AddPiece({1.5f, 2.0f}, {1.5f, -3.0f}, 2);
    Engine::Transform& pose = a.piece->GetTransform();
    pose.SetLocalScale(glm::vec3(0.6f));
    // The smaller scale is set on the transform first and then recorded together with the pose. A
    // start scale of 0.6 differs from the resting scale, which is what lets the test tell the two
    // stages of the return apart.
    a.piece->SetStartTransform(pose.Position(), pose.LocalEulerAngles(), pose.LocalScale());
    t.Step(1);

    t.DragTo(*a.piece, {2.5f, -1.0f});  // over the bare table
    float nearestStart = 1.0f;          // how near the flight comes to the start scale
    for (int frame = 0; frame < 30; ++frame) {
        t.Step(1);
        // Keeps the smallest distance seen over 30 frames, since the start scale is passed for a
        // moment only. A uniform scale of 0.75 is about 0.26 away from 0.6 in this measure, so
        // resting there would not meet the limit of 0.01.
        nearestStart = std::min(nearestStart, glm::distance(pose.LocalScale(), glm::vec3(0.6f)));
    }
    EXPECT_LT(nearestStart, 0.01f) << "home at its start scale first";
    t.Seconds(1.0f);
    EXPECT_NEAR(glm::distance(pose.LocalScale(), glm::vec3(PlayerController::kReturnRestScale)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(pose.Position(), a.piece->StartPosition()), 0.0f, 1e-3f);
}

// The wobble at the end of a flight leads the piece to its resting scale. Grabbing another piece
// interrupts it, and the first piece must still reach that scale rather than stay at whatever size
// it had.
TEST(PlayerControllerTest, AFlyBacksSettleCutShortByTheNextGrabStillLeavesThePieceAtTheLooseScale) {
    Table t;
    Table::Piece& a = t.AddPiece({-1.0f, 2.0f}, {-1.5f, -3.0f}, 3);
    Table::Piece& b = t.AddPiece({1.5f, 2.0f}, {1.5f, -3.0f}, 2);
    t.Step(1);
    t.DragTo(*a.piece, {2.5f, -1.0f});  // over the bare table
    t.Seconds(0.3f);                    // home, and wobbling
    const glm::vec3 loose(PlayerController::kReturnRestScale);
    // These two checks make sure the grab comes at the right moment: the wobble is running and
    // piece A is measurably off its resting scale. Had it already settled, the rest of the test
    // would prove nothing.
    ASSERT_TRUE(JellyAnimation::Sequence().IsActive());
    ASSERT_GT(glm::distance(a.piece->GetTransform().LocalScale(), loose), 1e-3f);

    t.finger.Press(t.Screen(*b.piece));
    t.Step(1);
    ASSERT_EQ(t.controller->HeldPiece(), b.piece);
    t.Seconds(2.0f);
    EXPECT_NEAR(glm::distance(a.piece->GetTransform().LocalScale(), loose), 0.0f, 1e-5f);
}

// Two pieces: `a` placed on its zone, `b` the last one loose.
struct OneLeft : Table {
    // Both pieces are added before the drag because the controller compares landings with the
    // number of pieces. With only A on the table, its landing would already complete the puzzle.
    OneLeft() : a(AddPiece({-1.0f, 2.0f}, {-1.5f, -3.0f}, 3)), b(AddPiece({1.5f, 2.0f}, {1.5f, -3.0f}, 2)) {
        Step(1);
        DragTo(*a.piece, {-1.0f, 2.0f});
        Seconds(0.5f);
    }
    Piece& a;
    Piece& b;
};

TEST(PlayerControllerTest, OnlyThePieceThatCompletesThePuzzleEndsTheGestureWithAHeavyTick) {
    OneLeft t;
    Table::Piece& a = t.a;
    Table::Piece& b = t.b;
    EXPECT_FALSE(t.controller->IsEndCollectablePuzzle());
    EXPECT_TRUE(t.controller->IsTouch());
    // Drops the vibration of A's landing, so the list below belongs to B alone. The list of
    // landings is not cleared and therefore still starts with A.
    t.bridge->ClearCalls();

    // The last landing has more effects than an ordinary one: the event carries true, the touch is
    // ended, the interstitial hook runs once, and a second vibration follows the usual one.
    t.DragTo(*b.piece, {1.5f, 2.0f});
    t.Seconds(0.2f);  // the landing step runs 0.15 s after the release
    EXPECT_EQ(t.landed, (std::vector<std::pair<ContainerPopIt*, bool>>{{a.piece, false}, {b.piece, true}}));
    EXPECT_TRUE(t.controller->IsEndCollectablePuzzle());
    EXPECT_FALSE(t.controller->IsTouch());
    EXPECT_EQ(t.controller->interstitials, 1);
    EXPECT_EQ(t.bridge->Calls(), (std::vector<VibratorCall>{{VibratorCall::Kind::OneShot, {50}, {45}, -1},
                                                            {VibratorCall::Kind::OneShot, {80}, {60}, -1}}));
    // The next touch starts afresh.
    t.finger.Press(t.Screen(glm::vec2(0.0f, 0.0f)));
    t.Step(1);
    EXPECT_TRUE(t.controller->IsTouch());
}

// Bubbles become poppable when the last piece lands, and a finger may already be sliding at that
// moment. That gesture was begun for the puzzle, so it must pop nothing; a new press is needed.
TEST(PlayerControllerTest, AGestureUnderWayWhenThePuzzleCompletesPopsNothingUntilTheFingerLifts) {
    OneLeft t;
    Table::Piece& a = t.a;
    Table::Piece& b = t.b;
    a.piece->ShowPop();  // poppable already, so only the gesture's end holds the pops back
    auto popped = [&] {
        return std::count_if(a.bubbles.begin(), a.bubbles.end(),
                             [](PopItItem* bubble) { return bubble->IsUse(); });
    };
    const glm::vec2 first = t.ScreenPoint(a.bubbles.front()->GetTransform().Position());
    const glm::vec2 last = t.ScreenPoint(a.bubbles.back()->GetTransform().Position());

    // The last piece is let go, and a new touch slides over the toy before it has landed.
    t.DragTo(*b.piece, {1.5f, 2.0f});
    // The drag has just played its release, and the landing follows 0.15 s later, about nine
    // frames. A press on the next frame therefore starts before the landing, and the 20 moves
    // after it run on past it.
    t.finger.Press(first);
    t.Step(1);
    ASSERT_FALSE(t.controller->IsEndCollectablePuzzle()) << "the touch must begin before the landing";
    t.finger.MoveOver(last, 20);
    t.Step(21);
    ASSERT_TRUE(t.controller->IsEndCollectablePuzzle());
    EXPECT_EQ(popped(), 0);

    // Release, press, ten moves and release make 13 frames, so 14 steps play the whole gesture. It
    // repeats the same stroke, which shows that the earlier zero came from the gesture and not
    // from the path.
    t.finger.Release().Press(first).MoveOver(last, 10).Release();
    t.Step(14);
    EXPECT_EQ(popped(), 3);
}

// The drop at (2.5, 3) is about 7.2 from the start position, far enough to catch the piece on its
// way. The check for more than 1 unit left guards against a flight that has already ended.
TEST(PlayerControllerTest, GrabbingAPieceWhileItFliesBackStopsTheFlightWhereItIs) {
    Table t;
    Table::Piece& a = t.AddPiece({-1.0f, 2.0f}, {-1.5f, -3.0f}, 3);
    t.Step(1);
    t.DragTo(*a.piece, {2.5f, 3.0f});
    t.Step(8);  // part of the way home
    ASSERT_GT(glm::distance(Table::Xy(*a.piece), glm::vec2(a.piece->StartPosition())), 1.0f);
    t.finger.Press(t.Screen(*a.piece));
    t.Step(1);
    ASSERT_EQ(t.controller->HeldPiece(), a.piece);
    const glm::vec3 caught = a.piece->GetTransform().Position();
    // The finger rests during this half second, so a change of position could come only from a
    // flight that was not stopped.
    t.Seconds(0.5f);
    EXPECT_NEAR(glm::distance(a.piece->GetTransform().Position(), caught), 0.0f, 1e-4f)
        << "the flight went on under the finger";

    t.finger.MoveOver(t.Screen(glm::vec2(-1.0f, 2.0f)), 4).Release();
    t.Seconds(0.5f);
    EXPECT_TRUE(a.piece->IsUse());
    EXPECT_NEAR(glm::length(a.piece->GetTransform().Position() - a.piece->FinishPosition()), 0.0f, 1e-4f);
}

// Two animations can still be moving a piece when it is grabbed: the grow-in of a new level and a
// flight home during which another piece was picked up. In both, the grab has to end the animation
// of this very piece, or it would pull against the finger.
TEST(PlayerControllerTest, APieceUnderTheFingerFollowsOnlyTheFinger) {
    enum class Moving { GrowingIn, FlyingHomeAfterAnotherGrab };
    for (const Moving moving : {Moving::GrowingIn, Moving::FlyingHomeAfterAnotherGrab}) {
        SCOPED_TRACE(moving == Moving::GrowingIn ? "growing in" : "flying home after another grab");
        Table t;
        Table::Piece& a = t.AddPiece({-1.0f, 2.0f}, {-1.5f, -3.0f}, 3);
        Table::Piece& b = t.AddPiece({1.5f, 2.0f}, {1.5f, -3.0f}, 4);
        t.Step(1);
        if (moving == Moving::GrowingIn) {
            Engine::Transform* targets[] = {&a.piece->GetTransform()};
            LevelAnimation::TweenLevelGenerateLevelAnimation(targets);
            t.Step(6);
        } else {
            t.DragTo(*a.piece, {2.5f, 3.0f});      // a wrong drop: a flies home...
            t.DragTo(*b.piece, {-2.5f, 3.0f}, 3);  // ...and b is grabbed and dropped meanwhile
        }
        // The piece is moving, so its screen position is read immediately before the press and
        // reused as the base of the later move.
        const glm::vec2 at = t.Screen(*a.piece);
        t.finger.Press(at);
        t.Step(1);
        ASSERT_EQ(t.controller->HeldPiece(), a.piece);
        const glm::vec3 caught = a.piece->GetTransform().Position();
        t.Seconds(1.5f);  // past any grow-in, flight and the grab's own wobble
        EXPECT_NEAR(glm::distance(a.piece->GetTransform().Position(), caught), 0.0f, 1e-4f)
            << "something else moved the held piece";
        EXPECT_NEAR(glm::distance(a.piece->GetTransform().LocalScale(), glm::vec3(1.0f)), 0.0f, 1e-4f);

        // And then it goes with the finger.
        const glm::vec2 held = t.Screen(*a.piece);
        // Compares how far the piece itself travels on screen, not whether it sits exactly under
        // the finger. Of the 120 units the finger moves, more than 100 must show up in the piece.
        t.finger.MoveOver(at + glm::vec2(0.0f, 120.0f), 4);
        t.Step(5);
        EXPECT_GT(t.Screen(*a.piece).y - held.y, 100.0f);
        t.finger.Release();
        t.Seconds(0.5f);
    }
}

// The lock has to stop both kinds of touch, so the table offers both: a loose piece to drag and a
// solved one whose bubbles would pop with the puzzle switched off.
TEST(PlayerControllerTest, WhileTouchesAreLockedNothingReactsToTheFinger) {
    Table t;
    Table::Piece& a = t.AddPiece({-1.0f, 2.0f}, {-1.5f, -3.0f}, 3);
    Table::Piece& b = t.AddPiece({1.5f, 2.0f}, {1.5f, -3.0f}, 4);
    b.piece->SetFinishPosition();  // solved, its bubbles poppable
    t.controller->puzzleDisabled = true;
    t.Step(1);

    TouchLock::OnSuccessTouch.Invoke(true);
    EXPECT_TRUE(t.controller->IsLockTouch());
    t.DragTo(*a.piece, {-1.0f, 2.0f});
    // The four bubbles of B are centred at x = 0.75, 1.25, 1.75 and 2.25, so this stroke would
    // pass over them if touches were open.
    t.finger.DragTo(t.Screen(glm::vec2(0.5f, 2.0f)), t.Screen(glm::vec2(2.5f, 2.0f)), 3);
    t.Seconds(0.5f);
    EXPECT_FALSE(a.piece->IsUse());
    EXPECT_NEAR(glm::length(a.piece->GetTransform().Position() - a.piece->StartPosition()), 0.0f, 1e-5f);
    for (PopItItem* bubble : b.bubbles) EXPECT_FALSE(bubble->IsUse());

    TouchLock::OnSuccessTouch.Invoke(false);
    // The same drag as under the lock now succeeds, which shows that the lock was what held it
    // back.
    t.DragTo(*a.piece, {-1.0f, 2.0f});
    t.Seconds(0.5f);
    EXPECT_TRUE(a.piece->IsUse());
}

// A slide covers the stretch between the last finger position and the present one. If the position
// from before the lock were kept, the first move afterwards would sweep from -1.75 to 1.8 and pop
// the bubbles in between.
TEST(PlayerControllerTest, AFingerStillDownWhenTheLockLiftsSlidesOnFromWhereItIs) {
    Table t;
    t.controller->puzzleDisabled = true;
    Table::Piece& row = t.AddPiece({0.0f, 0.0f}, {0.0f, -4.0f}, 8);  // x from -1.75 to 1.75
    row.piece->SetFinishPosition();
    t.Step(1);
    t.finger.Tap(t.Screen(glm::vec2(-1.75f, 0.0f)));
    t.Step(3);
    ASSERT_TRUE(row.bubbles[0]->IsUse());

    TouchLock::OnSuccessTouch.Invoke(true);
    t.finger.Press(t.Screen(glm::vec2(1.75f, 0.0f)));
    t.Step(2);
    TouchLock::OnSuccessTouch.Invoke(false);
    // The move from 1.75 to 1.8 stays within the last bubble, whose box reaches from 1.55 to 1.95,
    // so bubble 7 alone is expected to pop.
    t.finger.MoveTo(t.Screen(glm::vec2(1.8f, 0.0f)));
    t.Step(2);
    for (int i = 1; i < 7; ++i)
        EXPECT_FALSE(row.bubbles[i]->IsUse()) << "bubble " << i << " was never passed";
    EXPECT_TRUE(row.bubbles[7]->IsUse());
}

// The piece hangs over its own zone when the lock comes down, the spot where a normal release
// would land it. With the lock on, the drag has to be dropped and the piece sent back.
TEST(PlayerControllerTest, ALockThatComesDownMidDragSendsTheHeldPieceHome) {
    Table t;
    Table::Piece& a = t.AddPiece({-1.0f, 2.0f}, {-1.5f, -3.0f}, 3);
    t.Step(1);
    t.finger.Press(t.Screen(*a.piece)).MoveOver(t.Screen(glm::vec2(-1.0f, 2.0f)), 4);
    t.Step(5);
    ASSERT_EQ(t.controller->HeldPiece(), a.piece);
    TouchLock::OnSuccessTouch.Invoke(true);
    t.finger.Release();
    t.Seconds(1.5f);
    // Opening the lock again and stepping on shows that the release made under it is not carried
    // out late.
    TouchLock::OnSuccessTouch.Invoke(false);
    t.Step(2);
    EXPECT_EQ(t.controller->HeldPiece(), nullptr);
    EXPECT_FALSE(a.piece->IsUse());
    EXPECT_FALSE(Table::CellsTakeRays(a));
    EXPECT_TRUE(t.landed.empty());
    EXPECT_NEAR(glm::length(a.piece->GetTransform().Position() - a.piece->StartPosition()), 0.0f, 1e-3f);
}

// One gesture over two solved rows of bubbles 0.5 apart (hit boxes 0.4 wide): row A of 8 at y = 0
// (x from -1.75 to 1.75), row B of 8 at y = 1.
struct SlideCase {
    const char* name;
    std::vector<glm::vec2> path;  // pressed at the first point, one frame per further point
    // Row A is checked by bubble index, counted from the left, and row B by number only.
    std::vector<int> poppedA;
    int poppedB;
};

TEST(PlayerControllerTest, ASlidePopsEveryBubbleItPassesEvenInOneFrame) {
    const std::vector<SlideCase> cases = {
        {"a touch pops the bubble under it", {{0.25f, 0.0f}}, {4}, 0},
        {"across the row in one frame", {{-2.5f, 0.0f}, {2.5f, 0.0f}}, {0, 1, 2, 3, 4, 5, 6, 7}, 0},
        {"half the row, right to left", {{0.0f, 0.05f}, {-2.0f, -0.05f}}, {0, 1, 2, 3}, 0},
        {"a slanted stroke up to the next row", {{-1.75f, 0.0f}, {-0.75f, 1.0f}}, {0}, 1},
        {"between the rows", {{-2.5f, 0.5f}, {2.5f, 0.5f}}, {}, 0},
        {"zigzag over three frames",
         {{-1.75f, 0.0f}, {-0.75f, 0.0f}, {-0.75f, 1.0f}, {1.75f, 1.0f}},
         {0, 1, 2},
         6},
    };
    // Bubble i is centred at x = -1.75 + 0.5 * i, so a touch at 0.25 meets bubble 4. The stroke
    // from 0 to -2 starts left of that bubble's edge at 0.05 and pops 0 to 3. The zigzag takes 0,
    // 1 and 2 in row A, climbs at x = -0.75 and then passes bubbles 2 to 7 of row B, six in
    // number.
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        t.controller->puzzleDisabled = true;
        Table::Piece& a = t.AddPiece({0.0f, 0.0f}, {0.0f, -4.0f}, 8);
        Table::Piece& b = t.AddPiece({0.0f, 1.0f}, {0.0f, -5.0f}, 8);
        a.piece->SetFinishPosition();
        b.piece->SetFinishPosition();
        t.Step(1);

        t.finger.Press(t.Screen(c.path[0]));
        for (std::size_t i = 1; i < c.path.size(); ++i) t.finger.MoveTo(t.Screen(c.path[i]));
        t.finger.Release();
        // One frame for the press, one for each further point and one for the release: a path of
        // two points needs three.
        t.Step(static_cast<int>(c.path.size()) + 1);
        std::vector<int> poppedA;
        for (int i = 0; i < 8; ++i) {
            if (a.bubbles[i]->IsUse()) poppedA.push_back(i);
        }
        EXPECT_EQ(poppedA, c.poppedA);
        int poppedB = 0;
        for (PopItItem* bubble : b.bubbles) poppedB += bubble->IsUse() ? 1 : 0;
        EXPECT_EQ(poppedB, c.poppedB);
    }
}

// The hit boxes are switched on in both rounds while the piece is still loose, so the controller's
// own state is the one thing that decides whether the stroke pops.
TEST(PlayerControllerTest, BubblesPopOnlyOnceThePuzzleIsCompleteOrSwitchedOff) {
    for (const bool puzzleOff : {false, true}) {
        SCOPED_TRACE(puzzleOff ? "puzzle off" : "puzzle on, pieces loose");
        Table t;
        t.controller->puzzleDisabled = puzzleOff;
        Table::Piece& a = t.AddPiece({0.0f, 0.0f}, {0.0f, -4.0f}, 8);
        a.piece->ShowPop();  // hit boxes on while the piece is still loose
        t.Step(1);
        // Along the loose piece's row, which lies turned by 20 degrees.
        const glm::vec2 along{std::cos(glm::radians(20.0f)), std::sin(glm::radians(20.0f))};
        const glm::vec2 centre = Table::Xy(*a.piece);
        // The outermost bubble centres are at most 1.75 from the middle, so 2.5 to either side
        // starts and ends the stroke beyond the row.
        t.finger.DragTo(t.Screen(centre - 2.5f * along), t.Screen(centre + 2.5f * along), 2);
        t.Step(5);
        for (PopItItem* bubble : a.bubbles) EXPECT_EQ(bubble->IsUse(), puzzleOff);
    }
}

// Where a touch begins decides whose it is for the whole gesture. The finger starts on the button,
// crosses A's zone and then slides over B's poppable bubbles, and neither piece may react.
TEST(PlayerControllerTest, ATouchThatStartsOnThePanelNeverGrabsOrPopsEvenSlidingOntoTheTable) {
    Table t;
    Table::Piece& a = t.AddPiece({-1.0f, 2.0f}, {-1.5f, -3.0f}, 3);
    Table::Piece& b = t.AddPiece({1.5f, 2.0f}, {1.5f, -3.0f}, 4);
    b.piece->SetFinishPosition();
    t.controller->puzzleDisabled = true;
    // A panel with a button over the lower left of the screen, where piece A lies.
    Engine::GameObject& panel = t.rt.CreateGameObject("GamePanel");
    auto& canvas = panel.AddComponent<Engine::Canvas>();
    auto& button = Engine::RectTransform::Create("Button", canvas.GetRectTransform());
    button.SetStretched();
    // The anchors are fractions of the screen: the left half of the width and the lowest 0.4 of
    // the height.
    button.SetAnchors({0.0f, 0.0f}, {0.5f, 0.4f});
    button.GetGameObject().AddComponent<Engine::Image>();
    t.controller->OnInitGraphicRaycaster(canvas);
    t.Step(1);

    t.finger.Press(t.Screen(*a.piece))
        .MoveOver(t.Screen(glm::vec2(-1.0f, 2.0f)), 3)
        .MoveOver(t.Screen(glm::vec2(2.5f, 2.0f)), 3)
        .Release();
    t.Seconds(0.5f);
    EXPECT_FALSE(a.piece->IsUse());
    EXPECT_NEAR(glm::length(a.piece->GetTransform().Position() - a.piece->StartPosition()), 0.0f, 1e-5f);
    for (PopItItem* bubble : b.bubbles) EXPECT_FALSE(bubble->IsUse());

    // A touch on the table beside the panel is the player's.
    t.finger.Press(t.Screen(glm::vec2(2.5f, 2.0f))).MoveOver(t.Screen(glm::vec2(0.5f, 2.0f)), 2).Release();
    t.Step(5);
    for (PopItItem* bubble : b.bubbles) EXPECT_TRUE(bubble->IsUse());

    // Once the panel hides, the same corner is table again.
    t.controller->OnHidePanel();
    t.DragTo(*a.piece, {-1.0f, 2.0f});
    t.Seconds(0.5f);
    EXPECT_TRUE(a.piece->IsUse());
}

}  // namespace

// Popping has to find the dome under the finger for whatever pose the camera has, including one
// halfway through an ease. A tap that goes to a neighbour shows up just as clearly as one that
// misses.
TEST(PlayerControllerTest, ATapOnADomePopsThatDomeAtAnyZoom) {
    struct Case {
        const char* name;
        glm::vec3 position;
        float fieldOfView;
    };
    // The rest pose, the close-up on the toy, the deepest close-up, and a frame of the ease between.
    const CameraManager::Pose rest{{0.0f, 0.0f, -11.0f}, 60.0f};
    const Engine::Bounds2D toy{{-2.0f, 1.2f}, {2.4f, 2.8f}};
    const CameraManager::Pose close =
        CameraManager::FocusPose(rest, 9.0f / 16.0f, 0.0f, toy, 0.0f, 0.04f, 0.86f);
    const CameraManager::Pose deepest =
        CameraManager::FocusPose(rest, 9.0f / 16.0f, 0.0f, {{-0.5f, 1.8f}, {0.5f, 2.2f}}, 0.0f, 0.04f, 0.86f);
    // Makes sure that the focus poses really narrow the field of view step by step; otherwise the
    // close-up cases could repeat the rest pose unnoticed.
    ASSERT_LT(close.fieldOfView, rest.fieldOfView);
    ASSERT_LT(deepest.fieldOfView, close.fieldOfView);
    const Case cases[] = {
        {"at rest", rest.position, rest.fieldOfView},
        {"close-up", close.position, close.fieldOfView},
        {"deepest", deepest.position, deepest.fieldOfView},
        {"easing in", 0.5f * (rest.position + close.position), 0.5f * (rest.fieldOfView + close.fieldOfView)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Popped bubbles stay popped, so each camera pose gets a newly completed table. The camera
        // is moved after the last piece has landed and before the tap points are projected.
        OneLeft t;
        t.DragTo(*t.b.piece, {1.5f, 2.0f});
        t.Seconds(0.5f);
        ASSERT_TRUE(t.controller->IsEndCollectablePuzzle());
        t.a.piece->ShowPop();  // what the level does once the toy is whole
        t.b.piece->ShowPop();
        t.Camera().GetTransform().SetPosition(c.position);
        t.Camera().SetFieldOfView(c.fieldOfView);
        std::vector<PopItItem*> bubbles = t.a.bubbles;
        bubbles.insert(bubbles.end(), t.b.bubbles.begin(), t.b.bubbles.end());
        for (std::size_t i = 0; i < bubbles.size(); ++i) {
            SCOPED_TRACE(i);
            t.finger.Tap(t.ScreenPoint(bubbles[i]->GetTransform().Position()));
            t.Step(4);
            // After tap i, the bubbles 0 to i must be popped and the later ones not. With i = 1,
            // bubbles 0 and 1 are in use while 2, 3 and 4 are still whole.
            for (std::size_t j = 0; j < bubbles.size(); ++j)
                EXPECT_EQ(bubbles[j]->IsUse(), j <= i) << "bubble " << j;
        }
    }
}
