/*
 * Drives an Animator with hand-picked time steps and checks its state, the x its clips write to
 * the object's local position and the events they fire. One fixture plays controllers built in
 * code; the other writes them as JSON into a throwaway content folder and loads them through
 * Assets. A trigger is taken in the next Step, which enters the new state at its start, so x
 * begins to move one Step later. A state entered with Play is already current when the next Step
 * comes, and that Step advances it.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimTestSupport.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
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

// The clips here animate localPosition.x, so this one number shows which clip was sampled and how
// far it had run: a constant 2 for Idle, a ramp from 0 for Press.
float X(const GameObject& go) {
    return go.GetTransform().LocalPosition().x;
}

// Keeps the order the controller gives its clips in, so callers compare order as well as content.
// Entries are dereferenced untested: a state without a clip, such as Hidden, must add no entry to
// the list.
std::vector<std::string> Names(const std::vector<std::shared_ptr<const AnimationClip>>& clips) {
    std::vector<std::string> names;
    for (const auto& clip : clips) names.push_back(clip->Name());
    return names;
}

// Idle holds x at 2 and loops; Press moves x from 0 to 1 in a second and says so at its end; Press
// leads from Idle to Pressed, Pressed returns to Idle at its end, Hide leads from anywhere to a state
// without a clip.
AnimatorController ButtonController(float pressFade = 0.0f) {
    AnimationClip idle("Idle", ClipWrapMode::Loop);
    // The value 2 lies outside the 0 to 1 that Press covers, so x alone tells the two states
    // apart.
    idle.SetCurve("", "localPosition.x", AnimationCurve::Constant(0, 1, 2.0f));
    AnimatorController controller;
    // The order of the AddState calls matters: the first state becomes the default, and a later
    // test takes States()[1] to be Pressed.
    controller.AddState("Idle", idle);
    controller.AddState("Pressed", WithEvents(LinearClip("Press", 1.0f), {{1.0f, "Pressed"}}));
    controller.AddState("Hidden", nullptr);
    controller.AddTrigger("Press");
    controller.AddTrigger("Hide");
    // In order: from, to, trigger, whether an exit time applies, the exit time, the fade length.
    // With the flag false the trigger alone decides, and the 1.0 beside it does not hold the
    // transition back until Idle has played through.
    controller.AddTransition({"Idle", "Pressed", "Press", false, 1.0f, pressFade});
    // Has no trigger, so Press playing to its end is what leads back to Idle.
    controller.AddTransition({"Pressed", "Idle", "", true, 1.0f, 0.0f});
    controller.AddTransition(
        {std::string(AnimatorTransition::kAnyState), "Hidden", "Hide", false, 1.0f, 0.0f});
    return controller;
}

// Puts an EventRecorder on the same object as the Animator, so the events of its clips end up in
// m_log for the tests to read.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest()
        : m_log(std::make_shared<std::vector<std::string>>()),
          m_go(m_runtime.CreateGameObject("Button")),
          m_animator(m_go.AddComponent<Animator>()) {
        m_go.AddComponent<EventRecorder>(m_log);
        m_runtime.GetTime().maximumDeltaTime = 100.0f;  // steps here are chosen, not clamped
    }

    // Has to stay the first member: the initialisers of m_go and m_animator use it, and members
    // are initialised in the order of declaration.
    Runtime m_runtime;
    std::shared_ptr<std::vector<std::string>> m_log;
    GameObject& m_go;
    Animator& m_animator;
};

// One round trip in four steps: Idle, Pressed at 0, Pressed at 0.5, then the end of Press and Idle
// again.
TEST_F(AnimatorTest, TriggersAndExitTimesMoveBetweenStates) {
    m_animator.SetController(ButtonController());
    EXPECT_EQ(m_animator.GetCurrentStateName(), "Idle");  // the first state by default
    m_runtime.Step(0.25f);
    EXPECT_FLOAT_EQ(X(m_go), 2.0f);

    EXPECT_TRUE(m_animator.SetTrigger("Press"));
    EXPECT_TRUE(m_animator.IsTriggerSet("Press"));
    m_runtime.Step(0.25f);
    EXPECT_TRUE(m_animator.IsInState("Pressed"));
    EXPECT_FALSE(m_animator.IsTriggerSet("Press"));  // used up
    EXPECT_FLOAT_EQ(X(m_go), 0.0f);                  // entered at 0
    m_runtime.Step(0.5f);
    EXPECT_NEAR(X(m_go), 0.5f, 1e-5f);
    EXPECT_NEAR(m_animator.GetNormalizedTime(), 0.5f, 1e-5f);
    EXPECT_TRUE(m_log->empty());

    m_runtime.Step(0.5f);  // reaches its end: the event fires, then the exit transition
    // The 4 matches the fourth Step of this runtime. The same step also samples Idle, as x is back
    // at 2 below: event, exit and new pose do not spread over several frames.
    EXPECT_EQ(Joined(*m_log), "4:Pressed");
    EXPECT_TRUE(m_animator.IsInState("Idle"));
    EXPECT_FLOAT_EQ(X(m_go), 2.0f);
}

// A step takes one transition here, not a chain of them: the step that ends Press lands in Idle
// and leaves the waiting trigger for the step after.
TEST_F(AnimatorTest, TriggersWaitUntilATransitionUsesThemOrTheyAreReset) {
    m_animator.SetController(ButtonController());
    m_animator.Play("Pressed");
    m_animator.SetTrigger("Press");  // nothing leaves Pressed on Press
    m_runtime.Step(0.5f);
    EXPECT_TRUE(m_animator.IsTriggerSet("Press"));
    m_runtime.Step(0.5f);  // back to Idle, where the waiting trigger is taken next frame
    EXPECT_TRUE(m_animator.IsInState("Idle"));
    m_runtime.Step(0.1f);
    EXPECT_TRUE(m_animator.IsInState("Pressed"));

    // Pressed was entered at 0 just above, so two half-second steps lead back to Idle. The trigger
    // has been withdrawn, so the last 0.1 finds nothing to take; left set, it would lead to
    // Pressed as it did before.
    m_animator.SetTrigger("Press");
    EXPECT_TRUE(m_animator.ResetTrigger("Press"));
    m_runtime.Step(0.5f);
    m_runtime.Step(0.5f);
    m_runtime.Step(0.1f);
    EXPECT_TRUE(m_animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, AnyStateTransitionsPlayAndUnknownNames) {
    m_animator.SetController(ButtonController());
    // The second argument is where in the clip to start. The step of length 0 then applies the
    // pose without advancing it, so x is Press at 0.5.
    ASSERT_TRUE(m_animator.Play("Pressed", 0.5f));
    m_runtime.Step(0.0f);
    EXPECT_NEAR(X(m_go), 0.5f, 1e-5f);

    // Pressed has no Hide transition of its own; the any-state one applies to it.
    m_animator.SetTrigger("Hide");
    m_runtime.Step(0.1f);
    EXPECT_TRUE(m_animator.IsInState("Hidden"));
    EXPECT_FLOAT_EQ(m_animator.GetNormalizedTime(), 1.0f);  // no clip

    LogCapture log;
    // Unknown names give false and a warning instead of an exception, and the current state is
    // kept, as the last check shows.
    EXPECT_FALSE(m_animator.Play("Pressd"));
    EXPECT_FALSE(m_animator.SetTrigger("Jump"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no state named \"Pressd\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no trigger named \"Jump\""));
    EXPECT_TRUE(m_animator.IsInState("Hidden"));
}

// The fade begins with no weight on the new state in the step that takes the trigger. IsInState
// names the target from that moment on, not from the end of the fade.
TEST_F(AnimatorTest, TransitionsWithADurationCrossfade) {
    m_animator.SetController(ButtonController(0.5f));
    m_runtime.Step(0.1f);
    m_animator.SetTrigger("Press");
    m_runtime.Step(0.1f);
    EXPECT_TRUE(m_animator.IsInState("Pressed"));
    EXPECT_TRUE(m_animator.IsInTransition());
    EXPECT_FLOAT_EQ(X(m_go), 2.0f);  // all Idle still
    m_runtime.Step(0.25f);
    // A quarter second into a half-second fade the weights are equal. Idle gives 2 and Press, 0.25
    // seconds in, gives 0.25: 1 + 0.125 = 1.125.
    EXPECT_NEAR(X(m_go), 0.5f * 2.0f + 0.5f * 0.25f, 1e-5f);
    // Completes the fade, 0.25 + 0.25 = 0.5. Press kept running under it, so x is its value at 0.5
    // rather than at 0.
    m_runtime.Step(0.25f);
    EXPECT_FALSE(m_animator.IsInTransition());
    EXPECT_NEAR(X(m_go), 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, OverrideControllerSwapsClipsByName) {
    const AnimatorController base = ButtonController();
    AnimatorOverrideController big(base);
    AnimationClip bigPress("BigPress");
    bigPress.SetCurve("", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 5));
    // The key is the name of the clip in the base controller, neither the state's name (Pressed)
    // nor the replacement's. A name the base does not play is refused with false.
    EXPECT_TRUE(big.Override("Press", bigPress));
    EXPECT_FALSE(big.Override("Jump", bigPress));
    // The override changes its own view of the clips and leaves the base as it was, which the
    // second check confirms.
    EXPECT_EQ(Names(big.GetAnimationClips()), (std::vector<std::string>{"Idle", "BigPress"}));
    EXPECT_EQ(Names(base.GetAnimationClips()), (std::vector<std::string>{"Idle", "Press"}));

    m_animator.SetController(base);
    m_animator.Play("Pressed");
    m_runtime.Step(0.25f);
    EXPECT_NEAR(X(m_go), 0.25f, 1e-5f);
    m_animator.SetController(big);  // same state names: it stays in Pressed, at its time
    EXPECT_EQ(Names(m_animator.GetAnimationClips()), (std::vector<std::string>{"Idle", "BigPress"}));
    m_runtime.Step(0.25f);
    EXPECT_TRUE(m_animator.IsInState("Pressed"));
    // Time ran on from 0.25 to 0.5 across the swap, and BigPress reaches 5 at time 1, so x is 0.5
    // * 5 = 2.5. Had the state restarted, x would be 1.25.
    EXPECT_NEAR(X(m_go), 2.5f, 1e-5f);

    // Still addressed as Press, although BigPress is what plays in its place.
    EXPECT_TRUE(big.Override("Press", nullptr));  // back to the original
    EXPECT_EQ(Names(big.GetAnimationClips()), (std::vector<std::string>{"Idle", "Press"}));
}

TEST_F(AnimatorTest, AnEventAddedToACopiedClipFiresThroughTheOverride) {
    const AnimatorController base = ButtonController();
    // Copied by value, so AddEvent below leaves the base's clip with its single event. The copy
    // brings along that event at 1.0, which is why both events are expected in the log.
    AnimationClip press = *base.States()[1].clip;
    press.AddEvent({0.5f, "Half", std::nullopt, std::nullopt});
    AnimatorOverrideController withHalf(base);
    withHalf.Override("Press", press);

    m_animator.SetController(withHalf);
    m_animator.SetTrigger("Press");
    m_runtime.Step(0.1f);  // switches
    // Steps 2 to 5 bring Press to 0.25, 0.5, 0.75 and 1.0, so Half fires in the third step and
    // Pressed in the fifth.
    for (int i = 0; i < 4; ++i) m_runtime.Step(0.25f);
    EXPECT_EQ(Joined(*m_log), "3:Half 5:Pressed");
    EXPECT_EQ(base.States()[1].clip->Events().size(), 1u);
}

TEST_F(AnimatorTest, AReceiverMayDestroyTheObjectFromAnAnimatorEvent) {
    auto log = std::make_shared<std::vector<std::string>>();
    auto& go = m_runtime.CreateGameObject("Doomed");
    auto& animator = go.AddComponent<Animator>();
    // Destroys the object while its own Animator is firing events, so the Animator has to stop
    // there and not go on to the crossings that remain.
    go.AddComponent<EventRecorder>(log, [&](std::string_view, const AnimationEventArgs&) {
        m_runtime.Destroy(go);
        return true;
    });
    AnimatorController controller;
    controller.AddState("Blink",
                        WithEvents(LinearClip("Blink", 1.0f, ClipWrapMode::Loop), {{0.5f, "Blinked"}}));
    animator.SetController(controller);
    // Taken before the step because the references go and animator must not be used once the
    // object is destroyed; the handle turns false instead.
    Handle<GameObject> handle(go);
    // The looping clip meets its event at 0.5, 1.5 and 2.5 within this one step, and the receiver
    // may hear the first alone.
    m_runtime.Step(3.0f);  // would cross three
    EXPECT_EQ(Joined(*log), "1:Blinked");
    EXPECT_FALSE(handle);
}

// Loads the same kind of button from JSON, with Pressed at double speed and an override controller
// on top of it.
class AnimatorContentTest : public ::testing::Test {
protected:
    AnimatorContentTest() {
        Assets::SetContentRoot(m_content.Root());
        // None of the clip files holds a name. The names used later, such as Press and BigPress,
        // match the last part of the path.
        m_content.Write("anim/Idle.json", R"({ "type": "AnimationClip", "wrapMode": "loop",
            "curves": [ { "property": "localPosition.x", "keys": [[0, 2], [1, 2]] } ] })");
        m_content.Write("anim/Press.json", R"({ "type": "AnimationClip",
            "curves": [ { "property": "localPosition.x", "keys": [[0, 0, 1, 1], [1, 1, 1, 1]] } ] })");
        m_content.Write("anim/BigPress.json", R"({ "type": "AnimationClip",
            "curves": [ { "property": "localPosition.x", "keys": [[0, 0, 5, 5], [1, 5, 5, 5]] } ] })");
        // Pressed is listed first while defaultState says Idle, so falling back to the first state
        // would fail the test.
        m_content.Write("anim/Button.json", R"({
            "type": "AnimatorController",
            "defaultState": "Idle",
            "parameters": [ { "name": "Press", "type": "trigger" } ],
            "states": [
                { "name": "Pressed", "clip": "anim/Press", "speed": 2 },
                { "name": "Idle", "clip": "anim/Idle" }
            ],
            "transitions": [
                { "from": "Idle", "to": "Pressed", "trigger": "Press" },
                { "from": "Pressed", "to": "Idle", "hasExitTime": true, "exitTime": 1 }
            ]
        })");
        // The overrides are keyed by the base's clip name, and the values are asset paths.
        m_content.Write("anim/BigButton.json", R"({ "type": "AnimatorOverrideController",
            "controller": "anim/Button", "overrides": { "Press": "anim/BigPress" } })");
    }

    Runtime m_runtime;
    Testing::ContentFolder m_content;
};

TEST_F(AnimatorContentTest, ControllersAndOverridesLoadAndRunFromTemplates) {
    const auto* controller = Assets::Load<AnimatorController>("anim/Button");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->DefaultState(), "Idle");
    EXPECT_FLOAT_EQ(controller->States()[0].speed, 2.0f);
    const auto* big = Assets::Load<AnimatorOverrideController>("anim/BigButton");
    ASSERT_NE(big, nullptr);
    // Follows the order of the states in the file, with BigPress standing where Press was.
    EXPECT_EQ(Names(big->GetAnimationClips()), (std::vector<std::string>{"BigPress", "Idle"}));

    // The template names the override controller by path, so the instantiated object plays without
    // a call to SetController.
    m_content.Write("Prefabs/Button.json", R"({ "type": "Template",
        "components": [ { "type": "Animator", "controller": "anim/BigButton" } ] })");
    auto tmpl = Assets::LoadTemplate("Prefabs/Button");
    ASSERT_NE(tmpl, nullptr);
    GameObject& button = m_runtime.Instantiate(*tmpl);
    auto* animator = button.GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    m_runtime.Step(0.1f);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FLOAT_EQ(X(button), 2.0f);
    animator->SetTrigger("Press");
    // Takes the trigger and enters Pressed at 0. The next step adds 0.125 * 2 = 0.25, where
    // BigPress gives 0.25 * 5 = 1.25: the speed comes from the base's state, the clip from the
    // override.
    m_runtime.Step(0.1f);
    m_runtime.Step(0.125f);  // a quarter of the clip at speed 2
    EXPECT_TRUE(animator->IsInState("Pressed"));
    EXPECT_NEAR(X(button), 1.25f, 1e-5f);
}

TEST_F(AnimatorContentTest, FaultyControllersNameTheFileAndTheField) {
    // Two valid states, one of them without a clip, for the cases to build on, so that a case
    // fails for the one fault it adds.
    const std::string states =
        R"("states": [ { "name": "Idle", "clip": "anim/Idle" }, { "name": "Pressed" } ])";
    const std::string press = R"("parameters": [ { "name": "Press", "type": "trigger" } ])";
    struct Case {
        std::string body;
        const char* message;
    };
    // Besides broken values, the cases cover a transition that could never be taken, for want of
    // both trigger and exit time, and a misspelt field, which is an error rather than being
    // ignored.
    const Case cases[] = {
        {states + R"(, "transitions": [ { "from": "Idle", "to": "Nowhere", "hasExitTime": true } ])",
         "content/anim/Bad.json: transitions[0].to: expected the name of one of the states, got \"Nowhere\""},
        {states + R"(, "transitions": [ { "from": "Idle", "to": "Pressed", "trigger": "Press" } ])",
         "content/anim/Bad.json: transitions[0].trigger: expected the name of a trigger parameter"},
        {press + ", " + states + R"(, "transitions": [ { "from": "*", "to": "Pressed" } ])",
         "content/anim/Bad.json: transitions[0]: a transition needs a trigger or \"hasExitTime\": true"},
        {R"("parameters": [ { "name": "On", "type": "bool" } ], )" + states,
         "content/anim/Bad.json: parameters[0].type: expected one of \"trigger\", got \"bool\""},
        {R"("states": [ { "name": "Idle" }, { "name": "Idle" } ])",
         "content/anim/Bad.json: states[1].name: a second state named \"Idle\""},
        {R"("states": [ { "name": "Idle", "clip": "anim/Missing" } ])",
         "content/anim/Bad.json: states[0].clip: expected the path of a loadable asset"},
        {R"("states": [])", "content/anim/Bad.json: states: expected at least one state"},
        {states + R"(, "defaultState": "Walk")",
         "content/anim/Bad.json: defaultState: expected the name of one of the states"},
        {states + R"(, "transitons": [])", "content/anim/Bad.json: transitons: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // The same path is rewritten on every round, which works because a failed load leaves
        // nothing in the cache. The capture lives for one round, so a message from an earlier case
        // cannot satisfy a later one.
        m_content.Write("anim/Bad.json", R"({ "type": "AnimatorController", )" + c.body + "}");
        LogCapture log;
        EXPECT_EQ(Assets::Load<AnimatorController>("anim/Bad"), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message))
            << (log.Entries().empty() ? "" : log.Entries().back().text);
    }

    // In a file, an unknown clip name fails the whole load, whereas Override called from code
    // returns false and leaves the controller usable.
    m_content.Write("anim/BadOverride.json", R"({ "type": "AnimatorOverrideController",
        "controller": "anim/Button", "overrides": { "Jump": "anim/BigPress" } })");
    LogCapture log;
    EXPECT_EQ(Assets::Load<AnimatorOverrideController>("anim/BadOverride"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "content/anim/BadOverride.json: overrides.Jump: the controller plays "
                             "no clip named \"Jump\""));
}

}  // namespace
}  // namespace Engine
