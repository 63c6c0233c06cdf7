/*
 * Drives sequences through a real Runtime and checks where their items stand after a given number
 * of frames. A test builds a timeline from tweens, intervals and callbacks, then steps the
 * fixture's runtime, whose TweenManager advances the sequence, which in turn drives its items.
 * Results are read from plain floats the tweens write to and from a shared log of callback names,
 * so both values and order are checked. Items have to be placed before the first step, because a
 * started sequence refuses more.
 */
#include "engine/tweens/Sequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/tweens/TweenManager.h"
#include "engine/tweens/Tweens.h"

namespace Engine {
namespace {

class SequenceTest : public ::testing::Test {
protected:
    // A Linear tween of one of the floats below.
    TweenRef To(float& value, float end, float duration) {
        // Both accessors hold a reference to the float, so it has to outlive the tween. Linear
        // easing keeps expected values simple: halfway through the time is halfway through the
        // value.
        return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // The default frame of 0.25 s is exact in binary, so repeated steps land precisely on the item
    // boundaries the tests use.
    void Step(int frames, float dt = 0.25f) {
        for (int i = 0; i < frames; ++i) rt.Step(dt);
    }
    // Records callbacks as "<name><event>," with S(tart), C(omplete), K(ill).
    TweenRef& Watch(TweenRef& t, const std::string& name) {
        // The name is captured by value because the callbacks run long after the argument is gone.
        // A SequenceRef can be passed too, which lets one log show how a sequence's events
        // interleave with those of its items.
        t.OnStart([this, name] { log += name + "S,"; })
            .OnComplete([this, name] { log += name + "C,"; })
            .OnKill([this, name] { log += name + "K,"; });
        return t;
    }

    Runtime rt;
    float x = 0, y = 0, z = 0;
    std::string log;
};

TEST_F(SequenceTest, AppendJoinInsertAndCallbacksLayOutTheTimeline) {
    // x: 0 -> 1 over [0, 1], then -> 3 over [1, 2]; y: 0 -> 2 over [0, 0.5]; z: 0 -> 1 over [0.25, 0.75];
    // a pause to 2.5 and a callback there.
    int calls = 0;
    SequenceRef seq = Tweens::CreateSequence();
    // Join starts y together with the x tween appended just before it, at 0. Insert uses an
    // absolute time and ends at 0.75, inside the timeline, so it adds no length: 1 + 1 + 0.5 gives
    // 2.5.
    seq.Append(To(x, 1, 1))
        .Join(To(y, 2, 0.5f))
        .Append(To(x, 3, 1))
        .Insert(0.25f, To(z, 1, 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback([&] { ++calls; });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    struct Check {
        float at, x, y, z;
    };
    const Check checks[] = {
        {0.25f, 0.25f, 1, 0}, {0.5f, 0.5f, 2, 0.5f}, {1.0f, 1, 2, 1}, {1.5f, 2, 2, 1}, {2.25f, 3, 2, 1},
    };
    float now = 0;
    for (const Check& c : checks) {
        // Steps up to the time of the check. The small slack keeps a rounding error in the sum
        // from causing an extra frame.
        for (; now < c.at - 1e-4f; now += 0.25f) Step(1);
        SCOPED_TRACE(c.at);
        EXPECT_NEAR(x, c.x, 1e-5f);
        EXPECT_NEAR(y, c.y, 1e-5f);
        EXPECT_NEAR(z, c.z, 1e-5f);
    }
    // The last check stops at 2.25, one frame short of the callback at 2.5. The next frame reaches
    // it, and the sequence completes in that same frame.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(seq.IsActive());
    Step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(seq.IsComplete());
}

TEST_F(SequenceTest, LeftoverFrameTimeAdvancesTheNextItem) {
    rt.GetTime().maximumDeltaTime = 1.0f;  // let 0.4 s frames through unclamped
    SequenceRef seq = Tweens::CreateSequence();
    seq.Append(To(x, 1, 0.5f)).Append(To(x, 2, 0.5f));
    // The first tween uses 0.5 of the 0.8 s. The other 0.3 s is 0.6 of the second tween, so x is 1
    // + 0.6 = 1.6; dropping the leftover at the boundary would give less.
    rt.Step(0.4f);
    rt.Step(0.4f);
    EXPECT_NEAR(seq.Elapsed(), 0.8f, 1e-5f);
    EXPECT_NEAR(x, 1.6f, 1e-5f);
}

TEST_F(SequenceTest, AFrameCanCrossSeveralItems) {
    // One long frame passes a whole tween: it still starts, lands on its end and completes.
    SequenceRef seq = Tweens::CreateSequence();
    TweenRef a = To(x, 1, 0.1f), b = To(y, 1, 0.1f), c = To(z, 1, 1);
    Watch(a, "a"), Watch(b, "b");
    seq.Append(a).Append(b).Append(c);
    // Of the 0.25 s, a and b take 0.1 each and c gets the last 0.05. No K is logged, since
    // finished items are not killed until the sequence itself ends.
    rt.Step(0.25f);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 1);
    EXPECT_NEAR(z, 0.05f, 1e-5f);
    EXPECT_EQ(log, "aS,aC,bS,bC,");
}

TEST_F(SequenceTest, ItemsTakeTheirStartValueWhenReached) {
    SequenceRef seq = Tweens::CreateSequence();
    // The callback and the second tween share time 0.5, and the callback was added first, so x is
    // already 10 when the tween reads its start. A start read at creation would be 0 and give 10
    // at 0.75, not 15.
    seq.Append(To(x, 1, 0.5f)).AppendCallback([&] { x = 10; }).Append(To(x, 20, 0.5f));
    Step(3);  // 0.75: the second tween started from 10
    EXPECT_NEAR(x, 15, 1e-4f);
}

TEST_F(SequenceTest, LoopsReplayTheTimeline) {
    struct Check {
        float at, x;
        int middles, ends;  // callbacks fired so far
    };
    struct Case {
        LoopType type;
        std::vector<Check> checks;
    };
    // x: 0 -> 1 over [0, 0.5] then 1 -> 2 over [0.5, 1]; callbacks at 0.5 and at the end; two loops.
    const Case cases[] = {
        {LoopType::Restart, {{0.75f, 1.5f, 1, 0}, {1.25f, 0.5f, 1, 1}, {1.75f, 1.5f, 2, 1}, {2, 2, 2, 2}}},
        // The turn at the end passes the end callback once.
        {LoopType::Yoyo, {{0.75f, 1.5f, 1, 0}, {1.25f, 1.5f, 1, 1}, {1.75f, 0.5f, 2, 1}, {2, 0, 2, 1}}},
        // Not supported on sequences: plays as Restart.
        {LoopType::Incremental, {{1.25f, 0.5f, 1, 1}, {2, 2, 2, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        LogCapture capture;
        // The first tween reads x when it starts, so a value left by the previous case would shift
        // the expected numbers.
        x = 0;
        log.clear();
        int middles = 0, ends = 0;
        TweenRef first = To(x, 1, 0.5f), second = To(x, 2, 0.5f);
        Watch(first, "a"), Watch(second, "b");
        SequenceRef seq = Tweens::CreateSequence();
        seq.Append(first).AppendCallback([&] { ++middles; }).Append(second).AppendCallback([&] { ++ends; });
        seq.SetLoops(2, c.type);
        float now = 0;
        for (const Check& check : c.checks) {
            for (; now < check.at - 1e-4f; now += 0.25f) Step(1);
            EXPECT_NEAR(x, check.x, 1e-5f) << "at " << check.at;
            EXPECT_EQ(middles, check.middles) << "at " << check.at;
            EXPECT_EQ(ends, check.ends) << "at " << check.at;
        }
        EXPECT_FALSE(seq.IsActive());
        // Nested tweens start and complete once however often the sequence passes them.
        EXPECT_EQ(log, "aS,aC,bS,bC,aK,bK,");
        // Compares both ways: the Incremental case has to warn, and the other two must not.
        EXPECT_EQ(capture.Contains(LogLevel::Warning, "Incremental"), c.type == LoopType::Incremental);
    }
}

TEST_F(SequenceTest, EndlessSequenceKeepsLooping) {
    SequenceRef seq = Tweens::CreateSequence();
    seq.Append(To(x, 1, 0.5f)).SetLoops(-1, LoopType::Yoyo);
    Step(41);  // 10.25 s: 20 legs done, a quarter through the 21st (forward)
    EXPECT_TRUE(seq.IsActive());
    // A leg lasts 0.5 s, so the remaining 0.25 s is half a leg and x is 0.5.
    EXPECT_NEAR(x, 0.5f, 1e-4f);
}

TEST_F(SequenceTest, TimeScaleAndEaseOfTheSequenceDriveItsItems) {
    SequenceRef fast = Tweens::CreateSequence();
    // At double speed a 0.25 s frame covers 0.5 s of the timeline, exactly one item.
    fast.Append(To(x, 1, 0.5f)).Append(To(x, 2, 0.5f)).SetTimeScale(2);
    SequenceRef eased = Tweens::CreateSequence();
    // The ease bends the position on the whole timeline, while y itself stays linear. After 0.25 s
    // the position is 0.25 squared, 0.0625; after 0.5 s it is 0.25.
    eased.Append(To(y, 1, 1)).SetEase(Ease::InQuad);
    Step(1);
    EXPECT_NEAR(x, 1.0f, 1e-5f);
    EXPECT_NEAR(y, 0.0625f, 1e-5f);
    Step(1);
    EXPECT_NEAR(x, 2.0f, 1e-5f);
    EXPECT_NEAR(y, 0.25f, 1e-5f);
    EXPECT_FALSE(fast.IsActive());
}

TEST_F(SequenceTest, ItemsIgnoreTheirOwnClockSettingsOncePlaced) {
    LogCapture capture;
    // A delay set before placing stays part of the item: the length is 0.25 + 1, and after 0.75 s
    // the tween is 0.5 s in. Time scale and pause set afterwards are ignored with a warning.
    TweenRef t = To(x, 1, 1).SetDelay(0.25f);
    SequenceRef seq = Tweens::CreateSequence();
    seq.Append(t);
    t.SetTimeScale(10);
    t.Pause();
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "SetTimeScale"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Pause"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
    Step(3);
    EXPECT_NEAR(x, 0.5f, 1e-5f);
    // The manager steps the sequence, not the item.
    EXPECT_EQ(rt.Module<TweenManager>().ActiveCount(), 1u);
}

TEST_F(SequenceTest, EndingTheSequenceEndsItsItemsOnce) {
    struct Case {
        std::string name;
        int framesBefore;
        bool complete;
        std::string log;
        float x, y;
    };
    // a: x 0 -> 1 over [0, 0.5]; b: y 0 -> 1 over [0.5, 1]; a callback at 0.75.
    const std::vector<Case> cases = {
        // Completing early plays the rest of the timeline in order, callbacks included.
        {"plays out", 4, false, "sS,aS,aC,bS,cb,bC,sC,aK,bK,sK,", 1, 1},
        {"Kill before b", 1, false, "sS,aS,aK,bK,sK,", 0.5f, 0},
        {"Kill in b", 3, false, "sS,aS,aC,bS,cb,aK,bK,sK,", 1, 0.5f},
        {"Complete before b", 1, true, "sS,aS,aC,bS,cb,bC,sC,aK,bK,sK,", 1, 1},
        {"Complete before the start", 0, true, "sS,aS,aC,bS,cb,bC,sC,aK,bK,sK,", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        x = y = 0;
        log.clear();
        TweenRef a = To(x, 1, 0.5f), b = To(y, 1, 0.5f);
        Watch(a, "a"), Watch(b, "b");
        SequenceRef seq = Tweens::CreateSequence();
        seq.Append(a).Append(b).InsertCallback(0.75f, [this] { log += "cb,"; });
        Watch(seq, "s");
        Step(c.framesBefore);
        // In the first case four frames already finish the 1 s timeline, so there is nothing left
        // to kill.
        if (seq.IsActive()) seq.Kill(c.complete);
        // Further frames would expose a callback that still fires after the end.
        Step(2);
        EXPECT_EQ(log, c.log);
        EXPECT_NEAR(x, c.x, 1e-5f);
        EXPECT_NEAR(y, c.y, 1e-5f);
    }
}

TEST_F(SequenceTest, CompletingFromInsideItsOwnCallbackRunsEachCallbackOnce) {
    int first = 0, second = 0;
    SequenceRef seq = Tweens::CreateSequence();
    // Complete is called while the sequence is in the middle of firing this callback. It has to
    // play the remaining items, including the second callback at the same time 0.5, without
    // running this one again.
    seq.Append(To(x, 1, 0.5f)).AppendCallback([&] {
        ++first;
        seq.Complete();
    });
    seq.AppendCallback([&] { ++second; }).Append(To(y, 1, 0.5f));
    // A second handle to the same sequence, used to set its own end callbacks.
    TweenRef self = seq;
    self.OnComplete([this] { log += "C"; }).OnKill([this] { log += "K"; });
    Step(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(log, "CK");
    EXPECT_FLOAT_EQ(y, 1);
}

TEST_F(SequenceTest, ItemWithADestroyedTargetDropsOutSilently) {
    auto& piece = rt.CreateGameObject("piece");
    auto& other = rt.CreateGameObject("other");
    TweenRef moving = Tweens::LocalPositionX(piece.GetTransform(), 5, 1);
    TweenRef counting = To(x, 1, 1);
    Watch(moving, "m"), Watch(counting, "c");
    SequenceRef seq = Tweens::CreateSequence();
    // The last item runs from 1 to 1.5 s, so the seven frames in total, 1.75 s, play past it. The
    // log has mS but neither mC nor mK, while the other items finish normally.
    seq.Append(moving).Join(counting).Append(Tweens::LocalPositionY(other.GetTransform(), 3, 0.5f));
    Watch(seq, "s");
    Step(1);
    rt.Destroy(piece);
    Step(6);
    EXPECT_EQ(log, "sS,mS,cS,cC,sC,cK,sK,");
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(other.GetTransform().LocalPosition().y, 3);
}

TEST_F(SequenceTest, DestroyedTargetOfTheSequenceSilencesEverything) {
    auto& owner = rt.CreateGameObject("owner");
    TweenRef inner = To(x, 1, 1);
    Watch(inner, "i");
    SequenceRef seq = Tweens::CreateSequence();
    // Here the target belongs to the sequence, not to an item. Its destruction ends the inner
    // tween as well, and neither logs C or K although 1.5 s more would have finished both.
    seq.Append(inner).SetTarget(owner);
    Watch(seq, "s");
    Step(1);
    rt.Destroy(owner);
    Step(6);
    EXPECT_EQ(log, "sS,iS,");
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, KillAllReachesIntoSequences) {
    auto& target = rt.CreateGameObject("target");
    TweenRef aimed = To(x, 1, 1).SetTarget(target);
    TweenRef other = To(y, 1, 1);
    Watch(aimed, "a"), Watch(other, "o");
    SequenceRef seq = Tweens::CreateSequence();
    seq.Append(aimed).Join(other);
    Step(1);
    // Matches just the aimed item, so the count is 1 and the sequence plays on. That item gets its
    // K at once rather than at the end of the sequence, and later frames must not move x again.
    EXPECT_EQ(Tweens::KillAll(target, true), 1);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_TRUE(seq.IsActive());
    Step(4);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 1);
    EXPECT_EQ(log, "aS,oS,aC,aK,oC,oK,");
}

TEST_F(SequenceTest, NestedSequencesLoopWithTheirParent) {
    SequenceRef inner = Tweens::CreateSequence();
    inner.Append(To(x, 1, 0.5f)).Append(To(x, 2, 0.5f));
    SequenceRef outer = Tweens::CreateSequence();
    // The inner sequence and y both span one second, the length of an outer leg. On the way back
    // at 1.25 s the position is 0.75, giving x 1.5 and y 0.75; at 1.75 s it is 0.25 and x is 0.5.
    outer.Append(inner).Join(To(y, 1, 1)).SetLoops(2, LoopType::Yoyo);
    Step(3);
    EXPECT_NEAR(x, 1.5f, 1e-5f);
    Step(2);  // 1.25: on the way back
    EXPECT_NEAR(x, 1.5f, 1e-5f);
    EXPECT_NEAR(y, 0.75f, 1e-5f);
    Step(2);
    EXPECT_NEAR(x, 0.5f, 1e-5f);
    Step(1);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, PrependAndIntervalsShiftTheTimeline) {
    SequenceRef seq = Tweens::CreateSequence();
    // Each prepend pushes what is already there later: x moves from 0 to 0.25 and then to 0.5. The
    // result is y over [0, 0.25], a pause, and x over [0.5, 1].
    seq.Append(To(x, 1, 0.5f)).PrependInterval(0.25f).Prepend(To(y, 1, 0.25f));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    Step(1);
    EXPECT_FLOAT_EQ(y, 1);
    EXPECT_FLOAT_EQ(x, 0);
    Step(2);
    EXPECT_NEAR(x, 0.5f, 1e-5f);
}

TEST_F(SequenceTest, RefusesItemsItCannotOwn) {
    // Each act misuses a sequence in one way; the refusal is seen as a logged error containing the
    // given text.
    struct Case {
        std::string name;
        std::function<void()> act;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"itself",
         [] {
             SequenceRef s = Tweens::CreateSequence();
             s.Append(s);
         },
         "cannot contain itself"},
        {"a tween that already played",
         [this] {
             TweenRef t = To(x, 1, 1);
             // A short frame is enough to start the tween, which is what makes it unusable as an
             // item.
             rt.Step(0.1f);
             Tweens::CreateSequence().Append(t);
         },
         "already played"},
        {"a tween of another sequence",
         [this] {
             TweenRef t = To(x, 1, 1);
             Tweens::CreateSequence().Append(t);
             Tweens::CreateSequence().Join(t);
         },
         "another sequence"},
        {"after it started",
         [this] {
             SequenceRef s = Tweens::CreateSequence().AppendInterval(1);
             rt.Step(0.1f);
             s.Append(To(x, 1, 1));
         },
         "has started"},
        {"once inside another sequence",
         [this] {
             SequenceRef inner = Tweens::CreateSequence();
             Tweens::CreateSequence().Append(inner);
             inner.Append(To(x, 1, 1));
         },
         "inside another sequence"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        c.act();
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.error));
        // Ends whatever the case left running, and the step after it lets the manager process that
        // before the next case.
        Tweens::KillAll();
        rt.Step(0.1f);
    }
}

}  // namespace
}  // namespace Engine
