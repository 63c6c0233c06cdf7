/*
 * Drives a player that holds a list of tweeners and checks which of them run and when each request
 * reports. A request calls its callback with 1 when it starts and with -1 when it ends, so several
 * requests can share one counter. Waits for the end follow the wall clock, while tweens and the
 * queue follow game time. The fixture therefore moves a manual clock and the runtime together, and
 * some tests move them apart on purpose.
 */
#include "ui/UiTweenerComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/random/Random.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiTweener.h"

namespace {

using Quillmont::Core::Ui::AnimType;
using Quillmont::Core::Ui::PlayStateCallback;
using Quillmont::Core::Ui::UiAnimTweenObj;
using Quillmont::Core::Ui::UiTweener;
using Quillmont::Core::Ui::UiTweenerComponent;
using Kind = UiTweener::TweenAnimType;

// Every play-state report a request made, in order.
struct Reports {
    // The whole sequence is kept, not a sum, so a missing, repeated or misplaced report shows up.
    // An extra end, for example, gives {1, -1, -1}, which is neither started nor ended below.
    std::vector<int> calls;
    PlayStateCallback Callback() {
        // The callback holds this object's address, so a Reports has to stay alive and in place
        // for as long as a report may still arrive.
        return [this](int change) { calls.push_back(change); };
    }
    bool Started() const { return calls == std::vector<int>{1}; }
    bool Ended() const { return calls == std::vector<int>{1, -1}; }
};

// A runtime whose wall clock moves with its frames: 100 ms per frame, one poll of the waits.
class UiTweenerComponentTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;

    UiTweenerComponentTest() : player(rt.CreateGameObject("player").AddComponent<UiTweenerComponent>()) {}

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the step, so waits polled in this frame already see the new
            // time. 100 ms matches kFrame, which keeps both times level.
            clock->AdvanceMilliseconds(100);
            rt.Step(kFrame);
        }
    }

    // A tweener moving its own rect over `seconds`, added to the player.
    UiTweener& AddTweener(float seconds, AnimType type = AnimType::None, bool loop = false) {
        // A rect for each tweener keeps their moves from acting on the same target.
        auto& rect = Engine::RectTransform::Create("tweener");
        auto& tweener = rect.GetGameObject().AddComponent<UiTweener>();
        tweener.SetAnimType(type);
        tweener.AddAnimTweenObj(UiAnimTweenObj()
                                    .SetTweenAnimType(Kind::MoveToAnchoredPosition)
                                    .SetRect(rect)
                                    .SetEndValue({100, 0, 0})
                                    .SetTime(seconds)
                                    .SetNeedLoop(loop));
        player.AddTweener(tweener);
        return tweener;
    }

    // Declaration order matters: the runtime takes the clock, and the player is created from the
    // runtime. Sharing the clock lets a test move the time that the runtime reads.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>(100.0);
    Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
    UiTweenerComponent& player;
};

TEST_F(UiTweenerComponentTest, PlayReportsItsStartAtOnceAndItsEndAfterTheLongestTweener) {
    UiTweener& shorter = AddTweener(0.3f);
    UiTweener& longer = AddTweener(0.8f);
    Reports reports;
    player.Play(reports.Callback());
    EXPECT_TRUE(reports.Started());
    EXPECT_TRUE(shorter.IsPlaying());
    // 0.5 s in, the 0.3 s tweener is done but the 0.8 s one is not, so no end is due. Six more
    // frames make 1.1 s.
    Frames(5);
    EXPECT_FALSE(shorter.IsPlaying());
    EXPECT_TRUE(reports.Started());
    Frames(6);
    EXPECT_FALSE(longer.IsPlaying());
    EXPECT_TRUE(reports.Ended());
    // A further second shows that the end is not reported twice.
    Frames(10);
    EXPECT_TRUE(reports.Ended());
}

TEST_F(UiTweenerComponentTest, TwoPlayersOnOneCounterEndOnceEachAfterTheLongerOne) {
    auto& second = rt.CreateGameObject("second").AddComponent<UiTweenerComponent>();
    AddTweener(0.3f, AnimType::Hide);
    auto& rect = Engine::RectTransform::Create("other");
    auto& slow = rect.GetGameObject().AddComponent<UiTweener>();
    slow.SetAnimType(AnimType::Hide);
    slow.AddAnimTweenObj(
        UiAnimTweenObj().SetTweenAnimType(Kind::Scale).SetRect(rect).SetEndValue({2, 2, 2}).SetTime(1.0f));
    second.AddTweener(slow);

    int counter = 0;
    int returnsToZero = 0;
    PlayStateCallback count = [&](int change) {
        counter += change;
        // Counts the moments when nothing is left playing. An end reported before the other
        // player's start would add an extra one.
        if (counter == 0) ++returnsToZero;
    };
    player.PlayByType(AnimType::Hide, count);
    second.PlayByType(AnimType::Hide, count);
    EXPECT_EQ(counter, 2);
    // 0.6 s is past the 0.3 s tweener only, so the counter falls from 2 to 1. Eight more frames
    // reach 1.4 s, past the 1 s one.
    Frames(6);
    EXPECT_EQ(counter, 1);
    Frames(8);
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(returnsToZero, 1);
}

TEST_F(UiTweenerComponentTest, PlayByTypeWithNoSuchTypeEndsAsSoonAsNothingPlays) {
    UiTweener& hide = AddTweener(0.5f, AnimType::Hide);
    {
        SCOPED_TRACE("nothing playing, nothing looping: both reports during the call");
        Reports reports;
        player.PlayByType(AnimType::Pressed, reports.Callback());
        EXPECT_TRUE(reports.Ended());
    }
    {
        SCOPED_TRACE("another tweener playing: when it stops");
        // Started directly and not through the player, yet the player's request still waits for
        // it. Seven frames are 0.7 s, past its 0.5 s.
        hide.Play();
        Reports reports;
        player.PlayByType(AnimType::Pressed, reports.Callback());
        EXPECT_TRUE(reports.Started());
        Frames(7);
        EXPECT_TRUE(reports.Ended());
    }
    {
        SCOPED_TRACE("some tweener loops, even unplayed: after its loop time");
        AddTweener(1.5f, AnimType::Normal, true);
        Reports reports;
        player.PlayByType(AnimType::Pressed, reports.Callback());
        // The clock is moved by hand because a frame of 100 ms is too coarse: the wait must still
        // hold at 1499 ms and be over at 1500 ms.
        clock->AdvanceMilliseconds(1499);
        rt.Step(kFrame);
        EXPECT_TRUE(reports.Started());
        clock->AdvanceMilliseconds(1);
        rt.Step(kFrame);
        EXPECT_TRUE(reports.Ended());
    }
}

TEST_F(UiTweenerComponentTest, ALoopingTweenerEndsAfterOneLoopOnTheWallClockAndKeepsLooping) {
    UiTweener& pulse = AddTweener(0.6f, AnimType::Show, true);
    Reports reports;
    // Game time stands still; the wait does not.
    Engine::Time::SetTimeScale(0.0f);
    player.PlayByIndex(0, reports.Callback());
    clock->AdvanceMilliseconds(599);
    rt.Step(kFrame);
    EXPECT_TRUE(reports.Started());
    clock->AdvanceMilliseconds(1);
    rt.Step(kFrame);
    EXPECT_TRUE(reports.Ended());
    // With game time moving again, 20 frames make 2 s, more than three loops of 0.6 s. The
    // reported end was the end of the wait, not of the tween.
    Engine::Time::SetTimeScale(1.0f);
    Frames(20);
    EXPECT_TRUE(pulse.IsPlaying());
}

TEST_F(UiTweenerComponentTest, PlayByIndexStopsTheOthersAndDoesNotReplayTheLastOne) {
    UiTweener& first = AddTweener(0.5f);
    UiTweener& second = AddTweener(0.5f);
    second.Play();
    Reports reports;
    player.PlayByIndex(0, reports.Callback());
    EXPECT_FALSE(second.IsPlaying());
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_EQ(player.LastPlayedTween(), &first);
    Frames(7);
    EXPECT_TRUE(reports.Ended());

    // The same index again plays nothing (the move stays at its end) and ends at once.
    auto& rect = *first.GetGameObject().GetComponent<Engine::RectTransform>();
    Reports again;
    // The first tweener is still the last one played, so this request has nothing to start or wait
    // for and reports 1 and -1 within the call.
    player.PlayByIndex(0, again.Callback());
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 100.0f);
    EXPECT_TRUE(again.Ended());

    // Nor while it plays by other means: it runs on and the request ends with it.
    first.Play();
    Frames(2);
    Reports whilePlaying;
    player.PlayByIndex(0, whilePlaying.Callback());
    // A replay would have put the rect back at 0. Two frames into the run it is already on its way
    // to 100.
    EXPECT_GT(rect.AnchoredPosition().x, 0.0f);
    EXPECT_TRUE(whilePlaying.Started());
    // With the two frames before the request this makes 0.7 s, past the 0.5 s tween.
    Frames(5);
    EXPECT_TRUE(whilePlaying.Ended());
}

TEST_F(UiTweenerComponentTest, RandomPlaysDrawFromTheirRanges) {
    for (int i = 0; i < 4; ++i) AddTweener(0.5f);
    // Reads which tweeners are playing, then stops them so that the next draw is not mixed with
    // this one.
    const auto played = [&] {
        std::set<int> indices;
        for (int i = 0; i < 4; ++i) {
            if (player.Tweeners()[i]->IsPlaying()) indices.insert(i);
        }
        player.Stop();
        return indices;
    };
    // A fixed seed makes the 60 draws the same on each run.
    Engine::Random::InitState(7);
    std::set<int> random, range, equal;
    for (int draw = 0; draw < 60; ++draw) {
        Reports reports;
        player.PlayRandom(reports.Callback());
        for (int i : played()) random.insert(i);
        player.PlayRandomRange(1, 3, {});
        for (int i : played()) range.insert(i);
        player.PlayRandomRange(2, 2, {});
        for (int i : played()) equal.insert(i);
    }
    // The upper bound is left out: four tweeners give 0 to 2 and never the last, and the range 1
    // to 3 gives 1 and 2. Equal bounds are the exception and give that index itself.
    EXPECT_EQ(random, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(range, (std::set<int>{1, 2}));
    EXPECT_EQ(equal, (std::set<int>{2}));
}

TEST_F(UiTweenerComponentTest, PlayRandomWithOneTweenerPlaysIt) {
    // Leaving out the last tweener, as happens with four, would leave nothing to draw here. A lone
    // tweener is played all the same.
    UiTweener& only = AddTweener(0.5f);
    Reports reports;
    player.PlayRandom(reports.Callback());
    EXPECT_TRUE(only.IsPlaying());
    Frames(7);
    EXPECT_TRUE(reports.Ended());
}

TEST_F(UiTweenerComponentTest, PlayQueueStartsEachTweenerAfterTheOneBefore) {
    UiTweener& first = AddTweener(0.5f);
    UiTweener& second = AddTweener(0.3f);
    // Running beforehand, so the check after PlayQueue shows that the queue stops it and makes it
    // wait its turn.
    second.Play();
    Reports reports;
    player.PlayQueue(reports.Callback());
    EXPECT_FALSE(second.IsPlaying());
    Frames(1);
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_FALSE(second.IsPlaying());
    // Five frames in total reach 0.5 s, where the first tweener ends and the second takes over.
    Frames(4);
    EXPECT_TRUE(second.IsPlaying());
    // The queue ends at 0.5 + 0.3 s of game time.
    Frames(2);
    // At 0.7 s the second tweener still has 0.1 s to go, and the next frame completes it.
    EXPECT_TRUE(reports.Started());
    Frames(1);
    EXPECT_TRUE(reports.Ended());
    Frames(2);
    EXPECT_FALSE(second.IsPlaying());
}

TEST_F(UiTweenerComponentTest, AnIndexOutsideTheListIsAnErrorAndReportsNothing) {
    AddTweener(0.5f);
    Reports reports;
    // With one tweener, 0 is the only valid index. The throw comes before the start report, so a
    // counter fed by the callback is not left raised.
    EXPECT_THROW(player.PlayByIndex(1, reports.Callback()), std::out_of_range);
    EXPECT_THROW(player.PlayRandomRange(-1, -1, reports.Callback()), std::out_of_range);
    EXPECT_THROW(player.StopByIndex(-1), std::out_of_range);
    EXPECT_TRUE(reports.calls.empty());

    // An empty player has nothing to draw from.
    auto& empty = rt.CreateGameObject("empty").AddComponent<UiTweenerComponent>();
    EXPECT_THROW(empty.PlayRandom(reports.Callback()), std::out_of_range);
    EXPECT_TRUE(reports.calls.empty());
}

TEST_F(UiTweenerComponentTest, ADestroyedTweenerCountsAsFinished) {
    UiTweener& gone = AddTweener(1.0f);
    gone.Play();
    rt.Destroy(gone.GetGameObject());
    Frames(1);
    Reports reports;
    // Index 0 is still accepted, so a destroyed tweener keeps its place in the list and the others
    // keep their indices. Left alive, it would have had most of its 1 s still to run.
    player.PlayByIndex(0, reports.Callback());
    EXPECT_TRUE(reports.Ended());
}

TEST_F(UiTweenerComponentTest, ADestroyedPlayerReportsNoEnd) {
    AddTweener(1.0f);
    Reports waits, queue;
    player.PlayQueue(queue.Callback());
    player.Play(waits.Callback());
    rt.Destroy(player.GetGameObject());
    // Two seconds is well past the 1 s tween, so both the queue and the wait would have ended by
    // now. Whoever counts reports keeps the unmatched 1.
    Frames(20);
    EXPECT_TRUE(waits.Started());
    EXPECT_TRUE(queue.Started());
}

TEST_F(UiTweenerComponentTest, AnInactivePlayerStillPlaysItsTweenersAndEndsWithThem) {
    // Unlike the clip player, the tweens and the wall-clock waits do not depend on activity.
    UiTweener& tweener = AddTweener(0.5f, AnimType::Show);
    player.GetGameObject().SetActive(false);
    tweener.GetGameObject().SetActive(false);
    Reports reports;
    player.PlayByType(AnimType::Show, reports.Callback());
    EXPECT_TRUE(reports.Started());
    Frames(7);
    EXPECT_FALSE(tweener.IsPlaying());
    EXPECT_TRUE(reports.Ended());
}

TEST_F(UiTweenerComponentTest, StopAndRestartReachEveryTweener) {
    UiTweener& first = AddTweener(0.5f);
    UiTweener& second = AddTweener(0.5f);
    // Neither tweener has played yet, so Restart also works as a first start.
    player.Restart();
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());
    player.StopByIndex(1);
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_FALSE(second.IsPlaying());
    player.Stop();
    EXPECT_FALSE(first.IsPlaying());
    // The callback-free calls play too.
    player.Play();
    EXPECT_TRUE(second.IsPlaying());
}

}  // namespace
