/*
 * Checks which clip events reach the receivers on an object as its Animation advances. A step
 * moves the playing clip's time, the events crossed on the way are offered in order to the
 * EventRecorder components on the same object, and the recorders append "<frame>:<function>" to a
 * log. Most tests compare that log, joined with spaces, with an expected text, which pins both the
 * order and the frame of the calls. The logs are held by shared_ptr, so they can still be read
 * after a receiver has been destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimTestSupport.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace Engine {
namespace {

using Testing::EventRecorder;
using Testing::Joined;
using Testing::LinearClip;
using Testing::WithEvents;

// Events at the start, the middle and the end of a one-second clip.
AnimationClip ThreeEvents(ClipWrapMode mode) {
    return WithEvents(LinearClip("Clip", 1.0f, mode), {{0.0f, "start"}, {0.5f, "mid"}, {1.0f, "end"}});
}

class AnimationEventTest : public ::testing::Test {
protected:
    AnimationEventTest()
        : m_log(std::make_shared<std::vector<std::string>>()),
          m_go(m_runtime.CreateGameObject("Button")),
          m_anim(m_go.AddComponent<Animation>()) {
        // Large steps are part of the point; the frame-time clamp would hide them.
        m_runtime.GetTime().maximumDeltaTime = 100.0f;
    }

    // Declared first because members are initialised in declaration order, and m_go and m_anim are
    // references to what this runtime creates.
    Runtime m_runtime;
    std::shared_ptr<std::vector<std::string>> m_log;
    GameObject& m_go;
    Animation& m_anim;
};

TEST_F(AnimationEventTest, EachCrossingFiresOnceInOrderWhateverTheStep) {
    struct Case {
        const char* label;
        ClipWrapMode mode;
        std::vector<float> steps;
        const char* expected;  // "<frame>:<function>"
    };
    // Passing 1 in a loop fires "end" and then "start" in the same frame, as it ends one pass and
    // begins the next. A step of 2.25 covers two passes and stops short of the third "mid" at 2.5.
    // In ping-pong a turning point belongs to both directions but counts once: a step of 2.5
    // crosses 0, 0.5 and 1, then 0.5, 0 and 0.5 again.
    const Case cases[] = {
        {"once, small steps", ClipWrapMode::Once, {0.25f, 0.25f, 0.25f, 0.25f, 0.25f}, "1:start 2:mid 4:end"},
        {"once, one large step", ClipWrapMode::Once, {5.0f, 1.0f}, "1:start 1:mid 1:end"},
        {"once, zero first frame", ClipWrapMode::Once, {0.0f, 0.0f, 0.5f}, "1:start 3:mid"},
        {"loop: the end and the next start at each pass",
         ClipWrapMode::Loop,
         {0.5f, 0.5f, 0.5f, 0.5f},
         "1:start 1:mid 2:end 2:start 3:mid 4:end 4:start"},
        {"loop, several passes in one step",
         ClipWrapMode::Loop,
         {2.25f},
         "1:start 1:mid 1:end 1:start 1:mid 1:end 1:start"},
        {"loop, landing past the end", ClipWrapMode::Loop, {0.75f, 0.5f}, "1:start 1:mid 2:end 2:start"},
        {"ping-pong: out and back, turning points once",
         ClipWrapMode::PingPong,
         {0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
         "1:start 1:mid 2:end 3:mid 4:start 5:mid"},
        {"ping-pong, one large step",
         ClipWrapMode::PingPong,
         {2.5f},
         "1:start 1:mid 1:end 1:mid 1:start 1:mid"},
        {"clamp forever: nothing after the end",
         ClipWrapMode::ClampForever,
         {0.75f, 0.75f, 5.0f},
         "1:start 1:mid 2:end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh runtime per case restarts the frame count, which the expected texts rely on.
        Runtime rt;
        rt.GetTime().maximumDeltaTime = 100.0f;
        auto log = std::make_shared<std::vector<std::string>>();
        auto& go = rt.CreateGameObject("Bubble");
        go.AddComponent<EventRecorder>(log);
        auto& anim = go.AddComponent<Animation>();
        anim.AddClip(ThreeEvents(c.mode));
        anim.Play("Clip");
        for (float step : c.steps) rt.Step(step);
        EXPECT_EQ(Joined(*log), c.expected);
    }
}

TEST_F(AnimationEventTest, ReplayingAndRewindingFireTheStartAgain) {
    m_go.AddComponent<EventRecorder>(m_log);
    m_anim.AddClip(ThreeEvents(ClipWrapMode::Once));
    m_anim.Play("Clip");
    m_runtime.Step(2.0f);  // the whole clip; it stops
    m_anim.Play("Clip");
    m_runtime.Step(0.25f);
    m_anim.Rewind("Clip");
    // Rewind put the time back at 0 and this step covers 0 to 0.25, so "start" comes in frame 3 as
    // well. Without the rewind the step would go on from 0.25 and reach "mid" instead.
    m_runtime.Step(0.25f);
    m_anim.GetState("Clip")->SetTime(0.5f);  // a jump onto an event fires it
    // No time passes, yet the event at the new time is still due.
    m_runtime.Step(0.0f);
    EXPECT_EQ(Joined(*m_log), "1:start 1:mid 1:end 2:start 3:start 4:mid");
}

TEST_F(AnimationEventTest, ArgumentsCarryTheParametersClipAndPlayer) {
    std::string seen;
    m_go.AddComponent<EventRecorder>(m_log, [&](std::string_view, const AnimationEventArgs& args) {
        seen = std::to_string(args.IntParameter(-1)) + "/" + std::string(args.StringParameter()) + "/" +
               args.clip.Name() + "/" + (args.player.Get() == &m_anim ? "anim" : "?");
        return true;
    });
    AnimationClip clip = LinearClip("Pop", 1.0f);
    clip.AddEvent({0.5f, "Burst", 7, std::string("gold")});
    m_anim.AddClip(clip);
    m_anim.Play("Pop");
    m_runtime.Step(0.5f);
    EXPECT_EQ(seen, "7/gold/Pop/anim");
}

TEST_F(AnimationEventTest, EveryEnabledReceiverIsOfferedAndUnhandledEventsWarnOnce) {
    auto other = std::make_shared<std::vector<std::string>>();
    auto disabledLog = std::make_shared<std::vector<std::string>>();
    // This receiver takes "mid" alone and the next one takes nothing, so "start" and "end" go
    // unhandled while "mid" does not.
    m_go.AddComponent<EventRecorder>(
        m_log, [](std::string_view f, const AnimationEventArgs&) { return f == "mid"; });
    m_go.AddComponent<EventRecorder>(other,
                                     [](std::string_view, const AnimationEventArgs&) { return false; });
    m_go.AddComponent<EventRecorder>(disabledLog).SetEnabled(false);
    m_anim.AddClip(ThreeEvents(ClipWrapMode::Loop));

    LogCapture log;
    m_anim.Play("Clip");
    m_runtime.Step(0.5f);
    m_runtime.Step(0.5f);
    m_runtime.Step(0.5f);
    // Recorders log what they are offered, whatever they return, so equal logs show that an event
    // taken by the first still went to the second.
    EXPECT_EQ(Joined(*m_log), Joined(*other));
    EXPECT_TRUE(disabledLog->empty());
    // Three half-second steps over the loop cross "start" in frames 1 and 2, yet one warning is
    // expected.
    int startWarnings = 0;
    for (const LogEntry& e : log.Entries()) {
        if (e.text.find("no receiver took event \"start\"") != std::string::npos) ++startWarnings;
        EXPECT_EQ(e.text.find("\"mid\""), std::string::npos) << e.text;
    }
    EXPECT_EQ(startWarnings, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Animation clip \"Clip\" on \"Button\": no receiver took event \"end\""));
}

TEST_F(AnimationEventTest, ReceiversMayStopRemoveOrDestroyFromInsideTheCall) {
    struct Case {
        const char* label;
        std::function<void(Runtime&, GameObject&, Animation&)> act;
        const char* expected;
        bool objectSurvives;
    };
    const Case cases[] = {
        {"stop", [](Runtime&, GameObject&, Animation& a) { a.Stop(); }, "1:start 1:mid", true},
        {"play another clip", [](Runtime&, GameObject&, Animation& a) { a.Play("Other"); }, "1:start 1:mid",
         true},
        {"remove the clip", [](Runtime&, GameObject&, Animation& a) { a.RemoveClip("Clip"); },
         "1:start 1:mid", true},
        {"destroy the animation", [](Runtime& rt, GameObject&, Animation& a) { rt.Destroy(a); },
         "1:start 1:mid", true},
        {"destroy the object", [](Runtime& rt, GameObject& go, Animation&) { rt.Destroy(go); },
         "1:start 1:mid", false},
        {"destroy the object's parent",
         [](Runtime& rt, GameObject& go, Animation&) { rt.Destroy(*go.ParentObject()); }, "1:start 1:mid",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Runtime rt;
        rt.GetTime().maximumDeltaTime = 100.0f;
        auto log = std::make_shared<std::vector<std::string>>();
        auto& parent = rt.CreateGameObject("Panel");
        auto& go = rt.CreateGameObject("Bubble", &parent.GetTransform());
        auto& anim = go.AddComponent<Animation>();
        // The change is made while the Animation is still working through the events of this step.
        // The loop has "end" and further passes ahead of it, so anything logged after "mid" would
        // mean that it went on with a clip, component or object that had been stopped or removed.
        go.AddComponent<EventRecorder>(log, [&](std::string_view f, const AnimationEventArgs&) {
            if (f == "mid") c.act(rt, go, anim);
            return true;
        });
        anim.AddClip(ThreeEvents(ClipWrapMode::Loop));
        anim.AddClip(WithEvents(LinearClip("Other", 1.0f), {{0.0f, "other"}}));
        // The handle can be asked whether the object still exists; the reference go may not be
        // used once the object has been destroyed.
        Handle<GameObject> handle(go);
        anim.Play("Clip");
        rt.Step(3.0f);  // would cross several more events
        EXPECT_EQ(Joined(*log), c.expected);
        EXPECT_EQ(static_cast<bool>(handle), c.objectSurvives);
        // A further frame must also run on whatever is left. The log is not compared again, since
        // "Other" may fire its own event by now.
        rt.Step(1.0f);
    }
}

TEST_F(AnimationEventTest, AnEventAddedToACopyAtRunTimeFiresOnlyForTheCopy) {
    // The file has to be written under the content root before Load asks for it. The clip is then
    // known as "Pop", after its file.
    Testing::ContentFolder content;
    Assets::SetContentRoot(content.Root());
    content.Write("anim/Pop.json", R"({ "type": "AnimationClip",
        "curves": [ { "property": "localScale.x", "keys": [[0, 1], [1, 2]] } ],
        "events": [ { "time": 1, "function": "Popped" } ] })");
    const AnimationClip* shared = Assets::Load<AnimationClip>("anim/Pop");
    ASSERT_NE(shared, nullptr);

    // The loaded clip is shared and const, so the event goes into a copy by value, and the shared
    // clip must keep its single event.
    AnimationClip copy = *shared;
    copy.AddEvent({0.5f, "Halfway", std::nullopt, std::nullopt});
    m_go.AddComponent<EventRecorder>(m_log);
    m_anim.AddClip(copy);

    auto plainLog = std::make_shared<std::vector<std::string>>();
    auto& plain = m_runtime.CreateGameObject("Plain");
    plain.AddComponent<EventRecorder>(plainLog);
    plain.AddComponent<Animation>().AddClip(*shared);

    m_runtime.Step(0.75f);  // both play their default clip automatically
    m_runtime.Step(0.5f);
    EXPECT_EQ(Joined(*m_log), "1:Halfway 2:Popped");
    EXPECT_EQ(Joined(*plainLog), "2:Popped");
    EXPECT_EQ(shared->Events().size(), 1u);

    // A further copy with one more event takes the state's place.
    AnimationClip again = *m_anim.GetClip("Pop");
    // The copy already carries "Halfway", so a step of 0.5 from the start crosses both 0.25 and
    // 0.5 in frame 3.
    again.AddEvent({0.25f, "Quarter", std::nullopt, std::nullopt});
    m_anim.AddClip(again);
    m_anim.Play("Pop");
    m_runtime.Step(0.5f);
    EXPECT_EQ(Joined(*m_log), "1:Halfway 2:Popped 3:Quarter 3:Halfway");
}

}  // namespace
}  // namespace Engine
