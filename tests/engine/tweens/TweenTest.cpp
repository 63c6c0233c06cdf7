/*
 * Steps a Runtime through short frames and compares tweened values, callback order and handle
 * states with results worked out by hand. Many cases animate a plain float behind counting
 * accessors, so they can tell whether a tween touched its value at all, and record the callbacks
 * as a string such as "SCK". Tables cover easing, looping and the many ways to end; the remaining
 * tests deal with targets that are deactivated or destroyed, time scales, creation order within a
 * frame, and lifetime. A tween joins the Runtime when it is created and moves only when that
 * Runtime steps.
 */
#include "engine/tweens/Tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/tweens/TweenManager.h"
#include "engine/tweens/Tweens.h"

namespace Engine {
namespace {

// A float reached only through a tween's accessors, counting every access.
struct Box {
    float value = 0;
    // Stays at 0 until the tween starts, then goes to 1, because the start value is read once and
    // kept.
    int gets = 0;
    int sets = 0;

    // Both accessors capture this, so the Box must stay in place for as long as the tween can
    // still be stepped. With the default empty handle, the tween has no target whose end could
    // stop it.
    TweenRef To(float end, float duration, Handle<Object> target = {}) {
        return Tweens::To(
            [this] {
                ++gets;
                return value;
            },
            [this](float v) {
                ++sets;
                value = v;
            },
            end, duration, std::move(target));
    }
};

// Records the callbacks a tween fires, in order: S(tart), C(omplete), K(ill); `react` runs inside
// each of them after it is recorded.
struct Events {
    std::string log;
    std::function<void(char)> react;
    // Fills all three callback slots of the tween. A later OnStart, OnComplete or OnKill on the
    // same tween replaces the one set here. The callbacks point to this object, so it has to
    // outlive them.
    void Watch(TweenRef& t) {
        t.OnStart([this] { Record('S'); }).OnComplete([this] { Record('C'); }).OnKill([this] {
            Record('K');
        });
    }
    void Record(char c) {
        log += c;
        if (react) react(c);
    }
};

class TweenTest : public ::testing::Test {
protected:
    // The default frame of 0.25 s has an exact binary form, so four frames make exactly one second
    // and loop or end points are hit without rounding.
    void Step(int frames, float dt = 0.25f) {
        for (int i = 0; i < frames; ++i) rt.Step(dt);
    }
    Runtime rt;
};

TEST_F(TweenTest, EasesShapeAFloatTween) {
    struct Case {
        std::string name;
        std::function<void(TweenRef&)> ease;
        float at;        // seconds into a 1 s tween from 2 to 6
        float expected;  // value there
    };
    // Expected values are 2 + 4 * eased progress. At 0.5 s OutQuad gives 1 - 0.5 * 0.5 = 0.75 and
    // so 5, InCubic gives 0.125 and so 2.5, and OutCubic gives 0.875 and so 5.5. The overshooting
    // case lies near 6.26, beyond the end value of 6.
    const std::vector<Case> cases = {
        {"default is OutQuad", [](TweenRef&) {}, 0.5f, 2 + 4 * 0.75f},
        {"Linear", [](TweenRef& t) { t.SetEase(Ease::Linear); }, 0.25f, 3.0f},
        {"InQuad", [](TweenRef& t) { t.SetEase(Ease::InQuad); }, 0.5f, 3.0f},
        {"InCubic", [](TweenRef& t) { t.SetEase(Ease::InCubic); }, 0.5f, 2.5f},
        {"OutBack without overshoot is OutCubic", [](TweenRef& t) { t.SetEase(Ease::OutBack, 0.0f); }, 0.5f,
         2 + 4 * 0.875f},
        {"OutBack overshoots", [](TweenRef& t) { t.SetEase(Ease::OutBack); }, 0.75f, 2 + 4 * 1.0641366f},
        // A curve that goes out and comes back: full value at the midpoint, start value at the end.
        {"curve at its peak",
         [](TweenRef& t) {
             t.SetEase(AnimationCurve({{0, 0}, {0.5f, 1}, {1, 0}}));
         },
         0.5f, 6.0f},
        {"curve at its end",
         [](TweenRef& t) {
             // The curve ends at 0, so the finished tween must rest at the start value 2 and not
             // be forced to its end value 6.
             t.SetEase(AnimationCurve({{0, 0}, {0.5f, 1}, {1, 0}}));
         },
         1.0f, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Box box{2.0f};
        TweenRef t = box.To(6, 1);
        c.ease(t);
        // Times in the table must be multiples of 0.25, or the cast would cut off part of a frame:
        // 0.75 s gives 3 frames.
        Step(static_cast<int>(c.at / 0.25f));
        EXPECT_NEAR(box.value, c.expected, 1e-4f);
        // The Box dies with this pass of the loop, so the tween must end first or the next steps
        // would write through a dangling pointer.
        t.Kill();
    }
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEnds) {
    Box box{1.0f};
    Events events;
    TweenRef t = box.To(3, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    events.Watch(t);
    Step(1);
    EXPECT_EQ(box.gets, 0);
    EXPECT_EQ(box.sets, 0);
    EXPECT_EQ(events.log, "");
    // Elapsed time leaves out the delay, so it is still 0 after the first 0.25 s.
    EXPECT_FLOAT_EQ(t.Elapsed(), 0);
    box.value = 2;  // moved by someone else during the delay
    Step(1);
    // 0.5 s: the delay is just over; the tween starts from 2.
    EXPECT_EQ(events.log, "S");
    EXPECT_FLOAT_EQ(box.value, 2);
    rt.Step(0.2f);
    rt.Step(0.2f);  // 0.4 s in
    // Linear from the changed start: 2 + 0.4 * (3 - 2) = 2.4. A start value taken at creation
    // would give 1.8.
    EXPECT_NEAR(box.value, 2.4f, 1e-5f);
    // One read serves the whole tween; later frames work from the stored start value.
    EXPECT_EQ(box.gets, 1);
    Step(3);
    EXPECT_FLOAT_EQ(box.value, 3);
    EXPECT_EQ(events.log, "SCK");
}

TEST_F(TweenTest, LoopsRepeatBounceOrAccumulate) {
    struct Check {
        float at;
        float value;
        int completedLoops;
    };
    struct Case {
        LoopType type;
        int loops;
        Ease ease;
        std::vector<Check> checks;  // in time order; the tween ends on the last one
    };
    // Yoyo with OutQuad at 1.25 s is a quarter into the way back: eased progress is 1 - 0.75 *
    // 0.75 = 0.4375, so the value is 1 - 0.4375. Two Yoyo legs end at the start value 0 and three
    // end at 1, while Incremental adds 1 per loop and ends at 3.
    const Case cases[] = {
        {LoopType::Restart,
         3,
         Ease::Linear,
         {{0.5f, 0.5f, 0}, {1.25f, 0.25f, 1}, {2.75f, 0.75f, 2}, {3, 1, 3}}},
        // Each Yoyo leg eases as usual: on the way back OutQuad leaves the end quickly.
        {LoopType::Yoyo, 2, Ease::OutQuad, {{0.5f, 0.75f, 0}, {1.25f, 1 - 0.4375f, 1}, {2, 0, 2}}},
        {LoopType::Yoyo, 3, Ease::Linear, {{1.75f, 0.25f, 1}, {2.5f, 0.5f, 2}, {3, 1, 3}}},
        {LoopType::Incremental, 3, Ease::Linear, {{0.75f, 0.75f, 0}, {1.5f, 1.5f, 1}, {3, 3, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        SCOPED_TRACE(c.loops);
        Box box;
        Events events;
        TweenRef t = box.To(1, 1).SetEase(c.ease).SetLoops(c.loops, c.type);
        events.Watch(t);
        float now = 0;
        for (std::size_t i = 0; i < c.checks.size(); ++i) {
            const Check& check = c.checks[i];
            // Time runs on from one check to the next, which is why the checks must be in time
            // order. The small tolerance prevents an extra frame if the sum of frame times falls
            // just short.
            for (; now < check.at - 1e-4f; now += 0.25f) rt.Step(0.25f);
            EXPECT_NEAR(box.value, check.value, 1e-5f) << "at " << check.at;
            EXPECT_EQ(t.CompletedLoops(), check.completedLoops) << "at " << check.at;
            // Before the last check only the start may have been recorded; the tween has to end
            // exactly on the last one.
            if (i + 1 < c.checks.size()) {
                EXPECT_EQ(events.log, "S") << "ended early, at " << check.at;
            }
        }
        EXPECT_EQ(events.log, "SCK");
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, LeftoverFrameTimeCarriesIntoTheNextLoop) {
    Box box;
    TweenRef t = box.To(1, 0.5f).SetEase(Ease::Linear).SetLoops(2);
    rt.Step(0.2f);
    rt.Step(0.2f);
    rt.Step(0.2f);  // 0.6 s: 0.1 s into the second loop
    // The boundary at 0.5 s falls inside the third frame. The 0.1 s beyond it gives 0.1 / 0.5 =
    // 0.2; restarting the loop from zero would lose it.
    EXPECT_NEAR(box.value, 0.2f, 1e-5f);
    // Elapsed counts across loops and does not start again with each one.
    EXPECT_NEAR(t.Elapsed(), 0.6f, 1e-5f);
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteByThemselves) {
    Box box;
    Events events;
    // A count of -1 repeats without end.
    TweenRef t = box.To(1, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
    events.Watch(t);
    Step(41);  // 10.25 s
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(events.log, "S");
    // 10.25 s is 20 full loops of 0.5 s and 0.25 s of the next, which is halfway.
    EXPECT_NEAR(box.value, 0.5f, 1e-4f);
    // Completing ends the loop in progress.
    t.Complete();
    EXPECT_FLOAT_EQ(box.value, 1);
    EXPECT_EQ(events.log, "SCK");
}

// Every way a tween can end, including from inside its own callbacks: each callback runs once, and
// OnComplete always comes before OnKill.
TEST_F(TweenTest, EachTweenEndsOnceWithItsCallbacksOnce) {
    struct Case {
        std::string name;
        // Called with the tween after `framesBefore` frames; may also wire reactions to callbacks.
        std::function<void(TweenRef&, Events&)> act;
        // Cases that wire reactions use 0, so they are in place before the first frame; the others
        // act in the middle of the tween, where two frames mean a value of 0.5.
        int framesBefore;
        std::string events;
        float value;  // after everything; a 1 s Linear tween from 0 to 1, stepped by 0.25 s
    };
    // The first ending decides. Kill followed by Kill(true) stays at 0.5 without a 'C'. A tween
    // killed in its delay has not started and so logs only "K", while one completed in its delay
    // must start first and logs all three.
    const std::vector<Case> cases = {
        {"plays to the end", [](TweenRef&, Events&) {}, 4, "SCK", 1.0f},
        {"Kill", [](TweenRef& t, Events&) { t.Kill(); }, 2, "SK", 0.5f},
        {"Kill twice", [](TweenRef& t, Events&) { t.Kill(), t.Kill(true); }, 2, "SK", 0.5f},
        {"Kill(true)", [](TweenRef& t, Events&) { t.Kill(true); }, 2, "SCK", 1.0f},
        {"Complete", [](TweenRef& t, Events&) { t.Complete(); }, 1, "SCK", 1.0f},
        {"Complete then Kill", [](TweenRef& t, Events&) { t.Complete(), t.Kill(); }, 1, "SCK", 1.0f},
        {"Kill during the delay", [](TweenRef& t, Events&) { t.SetDelay(1), t.Kill(); }, 0, "K", 0.0f},
        {"Complete during the delay", [](TweenRef& t, Events&) { t.SetDelay(1), t.Complete(); }, 0, "SCK",
         1.0f},
        {"Kill from OnUpdate",
         [](TweenRef& t, Events&) {
             t.OnUpdate([t] {
                 // True on the second frame. The value for that frame is already written when
                 // OnUpdate runs, so the kill leaves it at 0.5.
                 if (t.Elapsed() >= 0.5f) t.Kill();
             });
         },
         0, "SK", 0.5f},
        {"Complete from OnUpdate",
         [](TweenRef& t, Events&) {
             t.OnUpdate([t] {
                 if (t.Elapsed() >= 0.5f) t.Complete();
             });
         },
         0, "SCK", 1.0f},
        {"Kill from OnStart",
         [](TweenRef& t, Events& e) {
             e.react = [t](char c) {
                 // The kill comes before the first write, so the value has to stay 0 although the
                 // frame had time to advance it.
                 if (c == 'S') t.Kill();
             };
         },
         0, "SK", 0.0f},
        {"Complete from OnStart",
         [](TweenRef& t, Events& e) {
             e.react = [t](char c) {
                 if (c == 'S') t.Complete();
             };
         },
         0, "SCK", 1.0f},
        {"Kill(true) from OnComplete",
         [](TweenRef& t, Events& e) {
             e.react = [t](char c) {
                 // The tween is already completing here. The nested call must not record a second
                 // 'C', and 'K' must still follow once.
                 if (c == 'C') t.Kill(true);
             };
         },
         0, "SCK", 1.0f},
        {"Kill from OnKill",
         [](TweenRef& t, Events& e) {
             e.react = [t](char c) {
                 if (c == 'K') t.Kill(true);
             };
             // The reaction has to be in place before this call, because OnKill runs inside it.
             t.Kill();
         },
         2, "SK", 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Box box;
        Events events;
        TweenRef t = box.To(1, 1).SetEase(Ease::Linear);
        events.Watch(t);
        Step(c.framesBefore);
        c.act(t, events);
        // Drives the cases that act from callbacks to their end, and shows for tweens already
        // ended that further frames change neither value nor log.
        Step(6);
        EXPECT_EQ(events.log, c.events);
        EXPECT_FLOAT_EQ(box.value, c.value);
        EXPECT_FALSE(t.IsActive());
        // A killed tween is inactive but not complete, so this has to agree with whether 'C' was
        // recorded.
        EXPECT_EQ(t.IsComplete(), c.events.find('C') != std::string::npos);
    }
}

TEST_F(TweenTest, KillingFromOnCompleteOrOnKillRunsNothingTwice) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        Box box;
        Events events;
        TweenRef t = box.To(1, 0.5f);
        events.Watch(t);
        // Replaces the handler from Watch, so 'C' is logged once; only 'S' still comes from there.
        // The kill inside must not run the completion again or add a second 'K'.
        t.OnComplete([t, complete, &events] { events.log += 'C', t.Kill(complete); });
        t.OnKill([t, complete, &events] { events.log += 'K', t.Kill(complete); });
        Step(4);
        EXPECT_EQ(events.log, "SCK");
    }
}

// A deactivated target ends its tweens as it ends its routines: for good, as by Kill(false), even
// when it is active again before their next step; a parent's deactivation counts too.
TEST_F(TweenTest, ADeactivatedTargetKillsItsTweensForGood) {
    struct Case {
        const char* name;
        bool deactivateParent;
        bool reactivateAtOnce;
    };
    // The third case switches the object off and on with no step in between, so a check of the
    // active state at the next step alone would miss it.
    for (const Case c : {Case{"the target", false, false}, Case{"its parent", true, false},
                         Case{"off and on again", false, true}}) {
        SCOPED_TRACE(c.name);
        GameObject& parent = rt.CreateGameObject("parent");
        GameObject& go = rt.CreateGameObject("target", &parent.GetTransform());
        Events events;
        TweenRef move = Tweens::LocalPositionX(go.GetTransform(), 10.0f, 1.0f);
        events.Watch(move);
        // A tween bound to a component of the object, and a sequence about the object.
        Box box;
        // The target is a component, so the tween has to follow the active state of the object
        // that owns it.
        TweenRef value = box.To(1.0f, 1.0f, Handle<Object>(go.GetTransform()));
        SequenceRef sequence = Tweens::CreateSequence();
        // Only the inner tween names the object; the sequence itself is given no target, yet it
        // must end too.
        sequence.Append(Tweens::LocalScale(go.GetTransform(), 2.0f, 1.0f));
        Step(1);
        // Kept to show that the object stops where it was: it is neither moved on to 10 nor put
        // back to 0.
        const float x = go.GetTransform().LocalPosition().x;
        EXPECT_GT(x, 0.0f);

        GameObject& off = c.deactivateParent ? parent : go;
        off.SetActive(false);
        if (c.reactivateAtOnce) off.SetActive(true);
        // Two seconds, longer than the one-second tweens, so one that survived would have reached
        // its end and logged 'C'.
        Step(8);
        EXPECT_EQ(events.log, "SK");
        EXPECT_FALSE(move.IsActive());
        EXPECT_FALSE(value.IsActive());
        EXPECT_FALSE(sequence.IsActive());
        EXPECT_EQ(go.GetTransform().LocalPosition().x, x);
        EXPECT_LT(box.value, 1.0f);

        // A tween made once the object is active again plays as usual.
        off.SetActive(true);
        TweenRef again = Tweens::LocalPositionX(go.GetTransform(), 20.0f, 0.5f);
        Step(4);
        EXPECT_FALSE(again.IsActive());
        EXPECT_EQ(go.GetTransform().LocalPosition().x, 20.0f);
        // The child's tweens have ended by now; the extra step lets the destruction take effect
        // before the next case creates objects with the same names.
        rt.Destroy(parent);
        Step(1);
    }
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenSilently) {
    auto& go = rt.CreateGameObject("piece");
    Box box;
    Events events;
    TweenRef t = box.To(1, 1, go).OnUpdate([&] { events.log += 'U'; });
    events.Watch(t);
    Step(1);
    EXPECT_EQ(events.log, "SU");
    rt.Destroy(go);
    Step(1);  // the object lives to the end of this frame, so the tween still runs once
    // Taken after the last frame in which the tween may run, so any later access shows up as a
    // difference.
    const int gets = box.gets, sets = box.sets;
    Step(3);
    // Two updates and then nothing: unlike deactivation, destruction of the target does not fire
    // OnKill.
    EXPECT_EQ(events.log, "SUU");
    EXPECT_EQ(box.gets, gets);
    EXPECT_EQ(box.sets, sets);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsComplete());
}

TEST_F(TweenTest, DestroyedTargetStaysSilentWhenKilledPausedOrNotYetStarted) {
    struct Case {
        std::string name;
        std::function<void(TweenRef&)> beforeDestroy;
        std::function<void(TweenRef&)> afterDestroy;
    };
    const std::vector<Case> cases = {
        {"killed after", [](TweenRef&) {}, [](TweenRef& t) { t.Kill(); }},
        {"completed after", [](TweenRef&) {}, [](TweenRef& t) { t.Complete(); }},
        {"paused", [](TweenRef& t) { t.Pause(); }, [](TweenRef&) {}},
        {"in its delay", [](TweenRef& t) { t.SetDelay(5); }, [](TweenRef&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& go = rt.CreateGameObject("piece");
        Box box;
        Events events;
        TweenRef t = box.To(1, 1, go);
        c.beforeDestroy(t);
        Step(1);
        // Watched only after the first step, when running tweens are past their OnStart, so
        // anything in the log comes from after the destruction.
        events.Watch(t);
        const int accesses = box.gets + box.sets;
        rt.Destroy(go);
        // Carries out the destruction at once, without a step, so Kill and Complete below meet a
        // target that is already gone.
        rt.FlushDestroyed();
        c.afterDestroy(t);
        Step(2);
        EXPECT_EQ(events.log, "");
        EXPECT_EQ(box.gets + box.sets, accesses);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
    Box scaled, unscaled;
    scaled.To(1, 1).SetEase(Ease::Linear);
    unscaled.To(1, 1).SetEase(Ease::Linear).SetUnscaled();
    Time::SetTimeScale(0);
    Step(2);
    EXPECT_FLOAT_EQ(scaled.value, 0);
    // The unscaled tween takes the plain frame time, 2 * 0.25 s, although game time stands still.
    EXPECT_FLOAT_EQ(unscaled.value, 0.5f);
    Time::SetTimeScale(1);
    Step(1);
    // Only this one frame counts for the scaled tween; the time during the stop is not made up.
    EXPECT_FLOAT_EQ(scaled.value, 0.25f);
    EXPECT_FLOAT_EQ(unscaled.value, 0.75f);
}

TEST_F(TweenTest, TimeScalesMultiply) {
    Box fast, slow;
    TweenRef f = fast.To(1, 1).SetEase(Ease::Linear).SetTimeScale(2);
    slow.To(1, 1).SetEase(Ease::Linear).SetTimeScale(0.5f);
    Time::SetTimeScale(0.5f);
    Step(2);  // 0.25 s of game time
    // The tween's own scale applies on top of the global one: 2 * 0.25 * 0.5 = 0.25 s, doubled to
    // 0.5 here and halved to 0.125 for the slow one.
    EXPECT_FLOAT_EQ(fast.value, 0.5f);
    EXPECT_FLOAT_EQ(slow.value, 0.125f);
    Step(2);
    EXPECT_FLOAT_EQ(fast.value, 1);
    EXPECT_FALSE(f.IsActive());
}

TEST_F(TweenTest, PauseHoldsTheTweenWherePlayResumes) {
    Box box;
    TweenRef t = box.To(1, 1).SetEase(Ease::Linear);
    Step(1);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // Paused and ended are different states: a paused tween remains active and can be resumed.
    EXPECT_TRUE(t.IsActive());
    Step(3);
    // The three paused frames must not count, then or later: after Play() one frame leads to 0.5
    // and not to 1.
    EXPECT_FLOAT_EQ(box.value, 0.25f);
    t.Play();
    Step(1);
    EXPECT_FLOAT_EQ(box.value, 0.5f);
    EXPECT_TRUE(t.IsPlaying());
}

TEST_F(TweenTest, TweensCreatedDuringTheStepStartNextFrame) {
    Box first, second;
    TweenRef chained;
    first.To(1, 0.25f).OnComplete([&] { chained = second.To(1, 1).SetEase(Ease::Linear); });
    Step(1);
    EXPECT_FLOAT_EQ(first.value, 1);
    EXPECT_TRUE(chained.IsActive());
    // Created inside the tween step, it has not even read its start value yet. The next frame then
    // gives it one full frame, 0.25, with no catching up.
    EXPECT_EQ(second.gets, 0);
    Step(1);
    EXPECT_FLOAT_EQ(second.value, 0.25f);
}

TEST_F(TweenTest, TweensCreatedBeforeTheStepRunThatFrame) {
    struct Starter : Component {
        Box* box = nullptr;
        bool started = false;
        void OnFrame() override {
            // OnFrame runs again on later frames; the guard keeps it to a single tween.
            if (started) return;
            started = true;
            box->To(1, 1).SetEase(Ease::Linear);
        }
    };
    Box box;
    // The pointer is set before the first step because OnFrame uses it without a check.
    rt.CreateGameObject("starter").AddComponent<Starter>().box = &box;
    Step(1);
    EXPECT_FLOAT_EQ(box.value, 0.25f);
}

TEST_F(TweenTest, KillAllByTarget) {
    auto& a = rt.CreateGameObject("a");
    auto& b = rt.CreateGameObject("b");
    Box ba1, ba2, bb, none;
    std::string killed;
    ba1.To(1, 1, a).SetEase(Ease::Linear).OnKill([&] { killed += "a1"; });
    // Bound through SetTarget and not through the creating call; KillAll must find both kinds.
    ba2.To(1, 1).SetTarget(a).SetEase(Ease::Linear).OnKill([&] { killed += "a2"; });
    TweenRef tb = bb.To(1, 1, b);
    TweenRef tn = none.To(1, 1);
    Step(1);
    // The second argument completes the tweens before killing them, hence the end values below.
    // The result is the number of tweens ended, which run their callbacks in order of creation.
    EXPECT_EQ(Tweens::KillAll(a, true), 2);
    EXPECT_EQ(killed, "a1a2");
    EXPECT_FLOAT_EQ(ba1.value, 1);
    EXPECT_FLOAT_EQ(ba2.value, 1);
    EXPECT_TRUE(tb.IsActive());
    EXPECT_TRUE(tn.IsActive());
    // A destroyed handle reads as none; it must not match the tweens that have no target.
    Handle<Object> dead;
    {
        auto& gone = rt.CreateGameObject("gone");
        dead = gone;
        rt.Destroy(gone);
        rt.FlushDestroyed();
    }
    EXPECT_EQ(Tweens::KillAll(dead), 0);
    EXPECT_TRUE(tn.IsActive());
    // Without a target it ends the two that are left, one bound to b and one with no target.
    EXPECT_EQ(Tweens::KillAll(), 2);
    EXPECT_FALSE(tb.IsActive());
    EXPECT_FALSE(tn.IsActive());
    EXPECT_EQ(rt.Module<TweenManager>().ActiveCount(), 0u);
}

TEST_F(TweenTest, EndedTweensLetGoOfTheirCallbacks) {
    // A callback holding its own tween is a reference cycle until the tween ends and is dropped.
    Box box;
    // A weak pointer watches the tween without keeping it alive. The scope below drops the test's
    // own handle, so afterwards only the runtime and the callback can hold the tween.
    std::weak_ptr<Tween> watch;
    {
        TweenRef t = box.To(1, 0.25f);
        t.OnUpdate([t] { (void)t.Elapsed(); });
        watch = t.Shared();
    }
    Step(1);
    EXPECT_TRUE(watch.expired());
}

TEST_F(TweenTest, RuntimeTeardownEndsTweensWithoutCallbacks) {
    Events events;
    TweenRef t;
    Box box;
    {
        // A second Runtime beside the fixture's. The tween is created while this one exists and is
        // advanced by its step, so it ends with it; the handle, callbacks and Box are declared
        // outside and live on.
        Runtime inner;
        t = box.To(1, 1);
        events.Watch(t);
        inner.Step(0.25f);
    }
    EXPECT_EQ(events.log, "S");
    EXPECT_FALSE(t.IsActive());
    // The handle outlives its runtime and must stay usable: a late Kill(true) neither completes
    // nor reports anything.
    t.Kill(true);
    EXPECT_EQ(events.log, "S");
}

TEST_F(TweenTest, EmptyRefIgnoresEverything) {
    TweenRef t;
    // Setters on an empty handle can still be chained and drop what they are given, so the failing
    // callback must not run at the kill.
    t.SetEase(Ease::Linear).SetDelay(1).OnKill([] { FAIL(); });
    t.Kill(true);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(t.Duration(), 0);
}

}  // namespace
}  // namespace Engine
