/*
 * Runs UiAnimationComponent and UiAnimEventHandler inside a Runtime stepped by hand, and checks
 * when play requests report their start and end. A request calls its callback with 1 at the start
 * and -1 at the end; Reports collects these values, and the handler turns the reports of several
 * listeners into one completion. The fixture builds players with clips of known length, so the
 * moment of an end can be stated in frames. The handler tests derive from the same fixture to
 * reuse those players.
 */
#include "ui/UiAnimationComponent.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "ui/AnimTypeEvent.h"
#include "ui/UiAnimEventHandler.h"

namespace Quillmont::Core::Ui {
namespace {

// The clip lengths are whole multiples of this: Show takes 3 frames, Hide 5 and Press 2.
constexpr float kFrame = 0.1f;

// The clip has no curves, as only its length matters to the tests that time reports.
Engine::AnimationClip Clip(const std::string& name, float length,
                           Engine::ClipWrapMode mode = Engine::ClipWrapMode::Once) {
    Engine::AnimationClip clip(name, mode);
    clip.SetLength(length);
    return clip;
}

// Records every report a play request makes, in order.
struct Reports {
    std::vector<int> values;
    PlayStateCallback Callback() {
        // The callback keeps a pointer to this object, so a Reports must stay in place until its
        // request has ended or the runtime stops stepping.
        return [this](int v) { values.push_back(v); };
    }
    // Demands exactly one start followed by one end, so a repeated end makes this false as well.
    bool Ended() const { return values.size() == 2 && values[0] == 1 && values[1] == -1; }
    bool Started() const { return values == std::vector<int>{1}; }
};

class UiAnimationComponentTest : public ::testing::Test {
protected:
    // A player with clips "Show" (0.3 s), "Hide" (0.5 s) and "Press" (0.2 s), the table mapping
    // Show and Hide to their clips.
    UiAnimationComponent& MakePlayer(const std::string& name = "player") {
        auto& go = rt.CreateGameObject(name);
        auto& animation = go.AddComponent<Engine::Animation>();
        // Keeps the Animation from starting a clip on its own, so that what plays comes from the
        // test's request.
        animation.SetPlayAutomatically(false);
        animation.AddClip(Clip("Show", 0.3f));
        animation.AddClip(Clip("Hide", 0.5f));
        // Press has no entry in the table below, so it can be reached by index 2 but not by kind.
        animation.AddClip(Clip("Press", 0.2f));
        auto& player = go.AddComponent<UiAnimationComponent>();
        player.AddAnimClipType(0, AnimType::Show);
        player.AddAnimClipType(1, AnimType::Hide);
        return player;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.Step(kFrame);
    }

    Engine::Runtime rt;
};

TEST_F(UiAnimationComponentTest, PlayByTypeReportsStartAtOnceAndEndAfterTheClipLength) {
    auto& player = MakePlayer();
    Reports reports;
    player.PlayByType(AnimType::Hide, reports.Callback());
    EXPECT_TRUE(reports.Started());
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(player.Animation()->IsPlaying("Hide"));
    Step(4);
    EXPECT_TRUE(reports.Started());
    Step(1);
    EXPECT_TRUE(reports.Ended());
    EXPECT_FALSE(player.IsPlaying());
}

// A caller may be waiting for the end, so a request that finds nothing to play must still send
// both reports within the call. The player has three clips, which makes index 3 the first one past
// the end.
TEST_F(UiAnimationComponentTest, RequestsThatPlayNothingStillReportTheirEndAtOnce) {
    struct Case {
        const char* what;
        std::function<void(UiAnimationComponent&, PlayStateCallback)> play;
    };
    const std::vector<Case> cases = {
        {"kind without a clip", [](auto& p, auto cb) { p.PlayByType(AnimType::Pressed, cb); }},
        {"negative index", [](auto& p, auto cb) { p.PlayByIndex(-1, cb); }},
        {"index past the clips", [](auto& p, auto cb) { p.PlayByIndex(3, cb); }},
    };
    auto& player = MakePlayer();
    for (const Case& c : cases) {
        Reports reports;
        c.play(player, reports.Callback());
        EXPECT_TRUE(reports.Ended()) << c.what;
        EXPECT_FALSE(player.IsPlaying()) << c.what;
    }
}

TEST_F(UiAnimationComponentTest, MissingAnimationOrClipsWarnsAndEndsAtOnce) {
    auto& bare = rt.CreateGameObject("bare").AddComponent<UiAnimationComponent>();
    auto& empty = rt.CreateGameObject("empty");
    empty.AddComponent<Engine::Animation>();
    auto& emptyPlayer = empty.AddComponent<UiAnimationComponent>();

    // Has to exist before the two requests, because the warnings are logged while they run.
    Engine::LogCapture cap;
    Reports a, b;
    bare.PlayByIndex(0, a.Callback());
    emptyPlayer.PlayByIndex(0, b.Callback());
    EXPECT_TRUE(a.Ended());
    EXPECT_TRUE(b.Ended());
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning, "Animation component not found"));
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning, "Animation component contains no clips"));
}

// Index 0 is the Show clip, already 0.2 s into its 0.3 s when the second request arrives. One more
// frame therefore ends both.
TEST_F(UiAnimationComponentTest, SameClipRequestedTwiceIsNotRestartedAndBothEndWithIt) {
    auto& player = MakePlayer();
    Reports first, second;
    player.PlayByType(AnimType::Show, first.Callback());
    Step(2);
    player.PlayByIndex(0, second.Callback());
    EXPECT_TRUE(second.Started());
    Step(1);
    // Had it restarted, both would still wait 0.3 s from the second request.
    EXPECT_TRUE(first.Ended());
    EXPECT_TRUE(second.Ended());
}

// The interrupted request gets its end inside the second call, before another frame runs, so its
// caller is not left waiting for a clip that was stopped.
TEST_F(UiAnimationComponentTest, AnotherClipInterruptsAndEndsTheRunningRequestAtOnce) {
    auto& player = MakePlayer();
    Reports hide, press;
    player.PlayByType(AnimType::Hide, hide.Callback());
    Step(1);
    player.PlayByIndex(2, press.Callback());
    EXPECT_TRUE(hide.Ended());
    EXPECT_TRUE(press.Started());
    EXPECT_TRUE(player.Animation()->IsPlaying("Press"));
    EXPECT_FALSE(player.Animation()->IsPlaying("Hide"));
    Step(2);
    EXPECT_TRUE(press.Ended());
}

TEST_F(UiAnimationComponentTest, InactivePlayerReportsStartAndEndAtOnce) {
    auto& player = MakePlayer();
    player.GetGameObject().SetActive(false);
    Reports reports;
    player.PlayByType(AnimType::Show, reports.Callback());
    EXPECT_TRUE(reports.Ended());
    EXPECT_FALSE(player.IsPlaying());
}

// The draw leaves out the last index, so of three clips only the first two can come up. The
// default clip is read after each play because it shows which clip was picked, and sixty draws
// make it very unlikely that one of the two is missed by chance.
TEST_F(UiAnimationComponentTest, PlayRandomNeverDrawsTheLastClip) {
    auto& player = MakePlayer();
    std::set<std::string> played;
    for (int i = 0; i < 60; ++i) {
        player.PlayRandom();
        played.insert(player.Animation()->DefaultClip());
    }
    EXPECT_EQ(played, (std::set<std::string>{"Show", "Hide"}));
}

// The clips last 0.3 + 0.5 + 0.2 = 1.0 s, or ten frames. The queue reports as one request: one
// start, nothing between clips, and one end that the five extra frames must not repeat.
TEST_F(UiAnimationComponentTest, PlayQueueEndsOnceAfterEveryClip) {
    auto& player = MakePlayer();
    Reports reports;
    player.PlayQueue(reports.Callback());
    Step(9);
    EXPECT_TRUE(reports.Started());
    Step(1);
    EXPECT_TRUE(reports.Ended());
    Step(5);
    EXPECT_EQ(reports.values.size(), 2u);
}

// Eight frames go well past the five that Hide takes, so an end report that outlived the player
// would show up here.
TEST_F(UiAnimationComponentTest, DestroyedPlayerReportsNothing) {
    auto& player = MakePlayer();
    Reports reports;
    player.PlayByType(AnimType::Hide, reports.Callback());
    rt.Destroy(player.GetGameObject());
    Step(8);
    EXPECT_TRUE(reports.Started());
}

TEST_F(UiAnimationComponentTest, ClipsAnimateUiValues) {
    auto& go = rt.CreateGameObject("fader");
    auto& image = go.AddComponent<Engine::Image>();
    auto& animation = go.AddComponent<Engine::Animation>();
    animation.SetPlayAutomatically(false);
    Engine::AnimationClip fade("Fade");
    // Alpha falls from 1 to 0 over 0.4 s, so two frames of 0.1 s bring it to 0.5. The empty path
    // stands for the object that holds the Animation.
    fade.SetCurve("", "color.a", Engine::AnimationCurve::Linear(0.0f, 1.0f, 0.4f, 0.0f));
    animation.AddClip(fade);
    auto& player = go.AddComponent<UiAnimationComponent>();
    player.AddAnimClipType(0, AnimType::Hide);
    player.PlayByType(AnimType::Hide);
    Step(2);
    EXPECT_NEAR(image.Alpha(), 0.5f, 1e-3f);
    Step(2);
    EXPECT_NEAR(image.Alpha(), 0.0f, 1e-3f);

    // Restart poses the first frame and leaves the Animation off; the next play runs all the same.
    player.Restart();
    EXPECT_NEAR(image.Alpha(), 1.0f, 1e-3f);
    EXPECT_FALSE(animation.Enabled());
    player.PlayByType(AnimType::Hide);
    Step(2);
    EXPECT_NEAR(image.Alpha(), 0.5f, 1e-3f);
}

// Completion counting over the listeners of one event.
class UiAnimEventHandlerTest : public UiAnimationComponentTest {};

// A completion must come once, whether it falls within the firing or frames later. With two
// listeners the first plays the 0.5 s Hide and the second a 0.2 s clip, so it is due after five
// frames, not two.
TEST_F(UiAnimEventHandlerTest, CompletesOnceWithZeroOneAndTwoListeners) {
    struct Case {
        const char* what;
        int listeners;
        AnimType type;
        int framesBeforeDone;  // -1: done within the firing
    };
    const std::vector<Case> cases = {
        {"no listeners", 0, AnimType::Hide, -1},
        {"one listener without a clip for the kind", 1, AnimType::Pressed, -1},
        {"one listener", 1, AnimType::Show, 3},
        {"two listeners: after the longer clip", 2, AnimType::Hide, 5},
    };
    for (const Case& c : cases) {
        AnimTypeEvent event;
        std::vector<UiAnimationComponent*> players;
        for (int i = 0; i < c.listeners; ++i) {
            auto& p = MakePlayer("p" + std::to_string(i));
            // The second player's Hide is shorter: the completion waits for the longer one.
            if (i == 1) p.SetAnimClipTypes({{2, AnimType::Hide}});
            event.AddListener(p);
            players.push_back(&p);
        }
        int done = 0;
        UiAnimEventHandler::Invoke(event, c.type, [&done] { ++done; });
        if (c.framesBeforeDone < 0) {
            EXPECT_EQ(done, 1) << c.what;
        } else {
            // Stops one frame short of the expected end, so that a completion that comes too early
            // is caught too.
            Step(c.framesBeforeDone - 1);
            EXPECT_EQ(done, 0) << c.what;
            Step(1);
            EXPECT_EQ(done, 1) << c.what;
        }
        // Six more frames outlast the longest clip, so a second completion would be noticed.
        Step(6);
        EXPECT_EQ(done, 1) << c.what;
        for (auto* p : players) rt.Destroy(p->GetGameObject());
        Step(1);
    }
}

// The first listener takes the count to 1 and back to 0 while the second has not been called yet.
// Completing at that zero would be too early, so the handler has to wait until the whole event has
// been fired; then only the player's clip is open and the counter is 1.
TEST_F(UiAnimEventHandlerTest, AReturnToZeroWithinTheFiringDoesNotCompleteEarly) {
    AnimTypeEvent event;
    auto& player = MakePlayer();
    // The first listener starts and ends at once; the second then plays a clip.
    event.AddListener([](AnimType, PlayStateCallback cb) {
        cb(1);
        cb(-1);
    });
    event.AddListener(player);
    int done = 0;
    auto handler = UiAnimEventHandler::Invoke(event, AnimType::Show, [&done] { ++done; });
    EXPECT_EQ(done, 0);
    EXPECT_EQ(handler->Counter(), 1);
    Step(3);
    EXPECT_EQ(done, 1);
}

TEST_F(UiAnimEventHandlerTest, NullEventCompletesAtOnce) {
    int done = 0;
    UiAnimEventHandler::Invoke(nullptr, AnimType::Show, [&done] { ++done; });
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace Quillmont::Core::Ui
