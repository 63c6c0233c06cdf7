/*
 * Checks how an Animation component plays clips on an object and writes their curves into it.
 * Clips added with AddClip become named, indexed states with their own time, speed, weight and
 * wrap mode. Play or Blend starts them, their curve paths and property names are bound to targets,
 * and Runtime::Step advances them and writes the blended result. The tests read the outcome from
 * transforms, states and the captured log. LinearClip is the usual probe: it moves localPosition.x
 * by one unit per second, so x shows the clip time that was applied.
 */
#include "engine/anim/Animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimTestSupport.h"
#include "engine/anim/AnimationBindings.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace Engine {
namespace {

using Testing::LinearClip;

float X(const GameObject& go) {
    return go.GetTransform().LocalPosition().x;
}

class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() : m_go(m_runtime.CreateGameObject("Button")), m_anim(m_go.AddComponent<Animation>()) {
        m_runtime.GetTime().maximumDeltaTime = 100.0f;  // steps here are chosen, not clamped
    }

    Runtime m_runtime;
    GameObject& m_go;
    Animation& m_anim;
};

TEST(AnimationWrapTest, WrapModesMapPlaybackTimeAndDecideWhenPlayingStops) {
    struct Case {
        ClipWrapMode mode;
        std::vector<float> x;  // after each step of 0.25, 0.5, 0.5, 0.5
        std::vector<bool> playing;
    };
    // The steps add up to 0.25, 0.75, 1.25 and 1.75 on a clip of length 1. Loop turns the last two
    // into 0.25 and 0.75, and ping-pong runs them back as 0.75 and 0.25. Once and ClampForever
    // both hold 1; what tells them apart is that ClampForever still counts as playing.
    const Case cases[] = {
        {ClipWrapMode::Once, {0.25f, 0.75f, 1.0f, 1.0f}, {true, true, false, false}},
        {ClipWrapMode::Loop, {0.25f, 0.75f, 0.25f, 0.75f}, {true, true, true, true}},
        {ClipWrapMode::PingPong, {0.25f, 0.75f, 0.75f, 0.25f}, {true, true, true, true}},
        {ClipWrapMode::ClampForever, {0.25f, 0.75f, 1.0f, 1.0f}, {true, true, true, true}},
    };
    const float steps[] = {0.25f, 0.5f, 0.5f, 0.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Runtime rt;
        rt.GetTime().maximumDeltaTime = 100.0f;
        auto& go = rt.CreateGameObject("Bubble");
        auto& anim = go.AddComponent<Animation>();
        anim.AddClip(LinearClip("Move", 1.0f, c.mode));
        ASSERT_TRUE(anim.Play("Move"));
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            rt.Step(steps[i]);
            EXPECT_NEAR(X(go), c.x[i], 1e-5f) << "step " << i;
            EXPECT_EQ(anim.IsPlaying("Move"), c.playing[i]) << "step " << i;
        }
    }
}

TEST_F(AnimationTest, StateSettingsOverrideTheClip) {
    AnimationState& state = m_anim.AddClip(LinearClip("Move", 1.0f));
    state.SetWrapMode(ClipWrapMode::Loop);
    state.SetSpeed(2.0f);
    m_anim.Play("Move");
    m_runtime.Step(0.25f);
    EXPECT_NEAR(X(m_go), 0.5f, 1e-5f);
    m_runtime.Step(0.375f);  // 1.25 seconds of clip time: looped
    EXPECT_NEAR(X(m_go), 0.25f, 1e-5f);
    // Time and NormalizedTime keep counting past the end; wrapping changes just the time at which
    // the curves are read, 0.25 here.
    EXPECT_NEAR(state.Time(), 1.25f, 1e-5f);
    EXPECT_NEAR(state.NormalizedTime(), 1.25f, 1e-5f);

    // Backwards from the end, a Once clip ends at its start.
    state.SetWrapMode(ClipWrapMode::Once);
    state.SetSpeed(-1.0f);
    // Moves the time back inside the clip before the next step. The four steps then reach 0.75,
    // 0.5, 0.25 and 0, and arriving at 0 ends a Once clip that plays backwards.
    state.SetTime(1.0f);
    m_runtime.Step(0.25f);
    EXPECT_NEAR(X(m_go), 0.75f, 1e-5f);
    EXPECT_TRUE(state.IsPlaying());
    m_runtime.Step(0.25f);
    m_runtime.Step(0.25f);
    m_runtime.Step(0.25f);
    EXPECT_NEAR(X(m_go), 0.0f, 1e-5f);
    EXPECT_FALSE(state.IsPlaying());
}

TEST_F(AnimationTest, CurvePathsReachDescendants) {
    auto& dummy = m_runtime.CreateGameObject("dummy", &m_go.GetTransform());
    auto& combo = m_runtime.CreateGameObject("Combo", &dummy.GetTransform());
    AnimationClip clip("Combo");
    // Paths start below the object that holds the Animation and leave out its own name. The third
    // one leads nowhere, which must cost a warning but not the other two curves.
    clip.SetCurve("dummy/Combo", "localScale.x", AnimationCurve::Linear(0, 1, 1, 3));
    clip.SetCurve("dummy", "localPosition.y", AnimationCurve::Linear(0, 0, 1, 4));
    clip.SetCurve("dummy/Nowhere", "localPosition.z", AnimationCurve::Linear(0, 0, 1, 4));
    m_anim.AddClip(clip);

    LogCapture log;
    m_anim.Play("Combo");
    m_runtime.Step(0.25f);
    m_runtime.Step(0.25f);
    EXPECT_NEAR(combo.GetTransform().LocalScale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(dummy.GetTransform().LocalPosition().y, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(m_go.GetTransform().LocalScale().x, 1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no object at path \"dummy/Nowhere\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Combo\""));
}

TEST_F(AnimationTest, EulerAnglesPastNinetyDegreesKeepTheirOtherAxes) {
    // Written one axis at a time, x = 120 reads back as (60, 180, 180) and the y write would land on
    // the wrong triple.
    AnimationClip clip("Flip");
    clip.SetCurve("", "localEulerAngles.x", AnimationCurve::Linear(0, 0, 1, 120));
    clip.SetCurve("", "localEulerAngles.y", AnimationCurve::Constant(0, 1, 30));
    m_anim.AddClip(clip);
    m_anim.Play("Flip");
    // The x angle goes through 30, 60, 90 and 120, so just the last step is past ninety, while y
    // stays at 30.
    for (int i = 0; i < 4; ++i) m_runtime.Step(0.25f);
    const glm::quat expected = Transform::EulerToQuat({120.0f, 30.0f, 0.0f});
    // A quaternion and its negation are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(m_go.GetTransform().LocalRotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(AnimationTest, ActiveCurveSwitchesAnInactiveChildOn) {
    auto& combo = m_runtime.CreateGameObject("Combo", &m_go.GetTransform());
    combo.SetActive(false);
    AnimationClip clip("Show");
    // The infinite tangent holds 0 until the second key, so the child stays off at 0.25 and turns
    // on at exactly 0.5. It has to be found by path while it is still inactive.
    clip.SetCurve("Combo", "active", AnimationCurve{{0.0f, 0.0f, 0.0f, INFINITY}, {0.5f, 1.0f}});
    m_anim.AddClip(clip);
    m_anim.Play("Show");
    m_runtime.Step(0.25f);
    EXPECT_FALSE(combo.ActiveSelf());
    m_runtime.Step(0.25f);
    EXPECT_TRUE(combo.ActiveSelf());
}

TEST_F(AnimationTest, PlayByNameStatesByIndexAndUnknownNames) {
    m_anim.AddClip(LinearClip("Idle", 1.0f));
    m_anim.AddClip(LinearClip("Press", 1.0f), "Pressed");
    ASSERT_EQ(m_anim.GetClipCount(), 2);
    EXPECT_EQ(m_anim.GetState(1)->Name(), "Pressed");
    EXPECT_EQ(m_anim.GetState("Pressed")->Index(), 1);
    EXPECT_EQ(m_anim.GetState(2), nullptr);
    EXPECT_EQ(m_anim.DefaultClip(), "Idle");  // the first added

    LogCapture log;
    EXPECT_FALSE(m_anim.Play("Press"));  // the state is named Pressed
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no clip named \"Press\""));
    EXPECT_FALSE(m_anim.IsPlaying());

    EXPECT_TRUE(m_anim.Play("Pressed"));
    EXPECT_TRUE(m_anim.Play());  // the default: stops Pressed
    EXPECT_TRUE(m_anim.IsPlaying("Idle"));
    EXPECT_FALSE(m_anim.IsPlaying("Pressed"));

    EXPECT_TRUE(m_anim.RemoveClip("Idle"));
    EXPECT_EQ(m_anim.GetClipCount(), 1);
    // Indices stay dense: removing state 0 moves Pressed from 1 to 0.
    EXPECT_EQ(m_anim.GetState("Pressed")->Index(), 0);
    EXPECT_FALSE(m_anim.Play());  // the default clip is gone
}

TEST_F(AnimationTest, PlayQueuedStartsWhenTheCurrentClipEnds) {
    m_anim.AddClip(LinearClip("First", 0.5f));
    AnimationClip second("Second");
    second.SetCurve("", "localPosition.y", AnimationCurve::Linear(0, 0, 1, 1));
    m_anim.AddClip(second);

    m_anim.Play("First");
    EXPECT_TRUE(m_anim.PlayQueued("Second"));
    EXPECT_FALSE(m_anim.PlayQueued("Third"));
    m_runtime.Step(0.25f);
    EXPECT_FALSE(m_anim.IsPlaying("Second"));
    m_runtime.Step(0.25f);  // First ends on its last pose; Second takes over
    EXPECT_NEAR(X(m_go), 0.5f, 1e-5f);
    EXPECT_FALSE(m_anim.IsPlaying("First"));
    EXPECT_TRUE(m_anim.IsPlaying("Second"));
    // First ended exactly on 0.5 with no time left over, so Second stands at 0.25 after this step.
    m_runtime.Step(0.25f);
    EXPECT_NEAR(m_go.GetTransform().LocalPosition().y, 0.25f, 1e-5f);

    // Nothing playing: it starts at once.
    m_anim.Stop();
    EXPECT_TRUE(m_anim.PlayQueued("First"));
    EXPECT_TRUE(m_anim.IsPlaying("First"));
}

TEST_F(AnimationTest, StopKeepsThePoseAndRewinds) {
    m_anim.AddClip(LinearClip("Move", 1.0f, ClipWrapMode::Loop));
    AnimationClip lift("Lift", ClipWrapMode::Loop);
    lift.SetCurve("", "localPosition.y", AnimationCurve::Linear(0, 0, 1, 1));
    m_anim.AddClip(lift);
    m_anim.Play("Move");
    // Blend starts Lift without stopping Move, which a second Play would do.
    m_anim.Blend("Lift");
    m_runtime.Step(0.25f);

    EXPECT_TRUE(m_anim.Stop("Move"));
    EXPECT_FALSE(m_anim.IsPlaying("Move"));
    EXPECT_TRUE(m_anim.IsPlaying());
    EXPECT_FLOAT_EQ(m_anim.GetState("Move")->Time(), 0.0f);
    m_runtime.Step(0.25f);
    EXPECT_NEAR(X(m_go), 0.25f, 1e-5f);  // left where it was
    EXPECT_NEAR(m_go.GetTransform().LocalPosition().y, 0.5f, 1e-5f);

    m_anim.Stop();
    EXPECT_FALSE(m_anim.IsPlaying());
    m_runtime.Step(0.25f);
    EXPECT_NEAR(m_go.GetTransform().LocalPosition().y, 0.5f, 1e-5f);
}

TEST_F(AnimationTest, WeightsBlendAndTopUpWithTheRestValue) {
    // Set before the clips play, so that 2 is the rest value the blend falls back on.
    m_go.GetTransform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    AnimationClip low("Low");
    low.SetCurve("", "localPosition.x", AnimationCurve::Constant(0, 1, 4.0f));
    AnimationClip high("High");
    high.SetCurve("", "localPosition.x", AnimationCurve::Constant(0, 1, 8.0f));
    m_anim.AddClip(low).SetWrapMode(ClipWrapMode::Loop);
    m_anim.AddClip(high).SetWrapMode(ClipWrapMode::Loop);
    m_anim.Play("Low");
    m_anim.Blend("High", 3.0f);
    m_runtime.Step(0.1f);
    EXPECT_NEAR(X(m_go), 7.0f, 1e-5f);  // (4 * 1 + 8 * 3) / 4

    // Weights that add up to less than 1 are not scaled up; the missing half comes from the rest
    // value. That is the 2 from before playing, not the 7 now in the transform, which would give 3
    // + 0.5 * 7 = 6.5.
    m_anim.GetState("Low")->SetWeight(0.25f);
    m_anim.GetState("High")->SetWeight(0.25f);
    m_runtime.Step(0.1f);
    EXPECT_NEAR(X(m_go), 4.0f, 1e-5f);  // 1 + 2, plus half of the rest value 2
}

TEST_F(AnimationTest, DisabledPausesUnscaledStatesIgnoreTimeScaleAndSampleWritesNow) {
    AnimationState& move = m_anim.AddClip(LinearClip("Move", 1.0f));
    AnimationClip lift("Lift");
    lift.SetCurve("", "localPosition.y", AnimationCurve::Linear(0, 0, 1, 1));
    AnimationState& up = m_anim.AddClip(lift);
    up.SetUseUnscaledTime(true);
    m_anim.Play("Move");
    m_anim.Blend("Lift");

    // With the scale at 0 a step passes no scaled time, so Move waits while Lift, on unscaled
    // time, advances by the full 0.25.
    Time::SetTimeScale(0.0f);
    m_runtime.Step(0.25f);
    EXPECT_FLOAT_EQ(move.Time(), 0.0f);
    EXPECT_NEAR(up.Time(), 0.25f, 1e-5f);
    // The scale is set through a static call and not on this runtime, so it is put back before the
    // steps that expect normal speed.
    Time::SetTimeScale(1.0f);

    m_anim.SetEnabled(false);
    m_runtime.Step(0.25f);
    EXPECT_FLOAT_EQ(move.Time(), 0.0f);
    m_anim.SetEnabled(true);
    // The time spent disabled is not made up: Move goes from 0 to 0.25, not to 0.5.
    m_runtime.Step(0.25f);
    EXPECT_NEAR(move.Time(), 0.25f, 1e-5f);

    move.SetTime(0.75f);
    // Sample writes the pose for the current times at once and leaves the times alone, so x shows
    // 0.75 without a step.
    m_anim.Sample();
    EXPECT_NEAR(X(m_go), 0.75f, 1e-5f);
    EXPECT_NEAR(move.Time(), 0.75f, 1e-5f);
}

TEST(AnimationAutoPlayTest, PlaysTheDefaultClipAutomaticallyUnlessToldNot) {
    Runtime rt;
    auto& on = rt.CreateGameObject("On");
    auto& onAnim = on.AddComponent<Animation>();
    onAnim.AddClip(LinearClip("Move", 1.0f));
    auto& off = rt.CreateGameObject("Off");
    auto& offAnim = off.AddComponent<Animation>();
    offAnim.AddClip(LinearClip("Move", 1.0f));
    offAnim.SetPlayAutomatically(false);
    rt.Step(0.25f);
    EXPECT_TRUE(onAnim.IsPlaying("Move"));
    EXPECT_NEAR(X(on), 0.25f, 1e-5f);
    EXPECT_FALSE(offAnim.IsPlaying());
}

// A component standing in for UI code that registers its own animatable properties.
class Fader : public Component {
public:
    float alpha = 1.0f;
    glm::vec2 tint{0.0f};
};

TEST_F(AnimationTest, RegisteredPropertiesAnimateAndUnknownOnesAreReportedOncePerClip) {
    // The getter's nullopt says that the object cannot take the property. The setter counts on
    // this: it is meant to run just for objects on which the getter found a Fader.
    AnimationBindings::Register(
        "testAlpha", [](GameObject& o, float v, int) { o.GetComponent<Fader>()->alpha = v; },
        [](GameObject& o, int) -> std::optional<float> {
            auto* f = o.GetComponent<Fader>();
            return f ? std::optional<float>(f->alpha) : std::nullopt;
        });
    // Two channel names make two properties, testTint.r and testTint.g. The index passed to the
    // lambdas is the channel's place in the list, so g writes tint[1], which is tint.y.
    AnimationBindings::Register(
        "testTint", {"r", "g"}, [](GameObject& o, float v, int i) { o.GetComponent<Fader>()->tint[i] = v; },
        [](GameObject& o, int i) -> std::optional<float> {
            auto* f = o.GetComponent<Fader>();
            return f ? std::optional<float>(f->tint[i]) : std::nullopt;
        });
    EXPECT_TRUE(AnimationBindings::Has("testTint.g"));

    auto clip = std::make_shared<AnimationClip>("Fade");
    clip->SetCurve("", "testAlpha", AnimationCurve::Linear(0, 1, 1, 0));
    clip->SetCurve("", "testTint.g", AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve("", "bogus.x", AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve("", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1));

    auto& fader = m_go.AddComponent<Fader>();
    auto& bare = m_runtime.CreateGameObject("Bare");  // has no Fader
    auto& bareAnim = bare.AddComponent<Animation>();
    // Both Animations hold the same clip object, so a report made once per clip can be told from
    // one made per Animation or per binding.
    m_anim.AddClip(std::shared_ptr<const AnimationClip>(clip));
    bareAnim.AddClip(std::shared_ptr<const AnimationClip>(clip));

    LogCapture log;
    m_anim.Play("Fade");
    bareAnim.Play("Fade");
    m_runtime.Step(0.25f);
    // Stop rewinds, so the second Play starts over and m_go ends at 0.25, while Bare, left
    // playing, reaches 0.5.
    m_anim.Stop();
    m_anim.Play("Fade");  // binds again
    m_runtime.Step(0.25f);

    EXPECT_NEAR(fader.alpha, 0.75f, 1e-5f);
    EXPECT_NEAR(fader.tint.y, 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(fader.tint.x, 0.0f);
    EXPECT_NEAR(X(m_go), 0.25f, 1e-5f);  // the other curves still play
    EXPECT_NEAR(X(bare), 0.5f, 1e-5f);
    // The unknown property comes up for both objects, and again when Button binds anew, but is
    // reported once. The missing target is reported for Bare, which has no Fader.
    int unknown = 0;
    int missing = 0;
    for (const LogEntry& e : log.Entries()) {
        if (e.text.find("Animation clip \"Fade\": unknown property \"bogus.x\"") != std::string::npos)
            ++unknown;
        if (e.text.find("\"Bare\" has nothing to take \"testAlpha\"") != std::string::npos) ++missing;
    }
    EXPECT_EQ(unknown, 1);
    EXPECT_EQ(missing, 1);

    // Registration goes through static calls, so entries left behind would still be there for
    // later tests. The two channels are removed one by one under their full names.
    EXPECT_TRUE(AnimationBindings::Unregister("testAlpha"));
    AnimationBindings::Unregister("testTint.r");
    AnimationBindings::Unregister("testTint.g");
    EXPECT_FALSE(AnimationBindings::Has("testAlpha"));
}

TEST_F(AnimationTest, AddingAClipOfTheSameNameReplacesItsClip) {
    m_anim.AddClip(LinearClip("Move", 1.0f));
    m_anim.Play("Move");
    m_runtime.Step(0.25f);
    AnimationClip longer = LinearClip("Move", 4.0f);
    // The count stays at 1, but the state takes the longer clip and is stopped, even though Move
    // was playing.
    AnimationState& state = m_anim.AddClip(longer);
    EXPECT_EQ(m_anim.GetClipCount(), 1);
    EXPECT_FALSE(state.IsPlaying());
    EXPECT_FLOAT_EQ(state.Length(), 4.0f);
}

TEST(AnimationTemplateTest, DataTemplatesConfigureTheAnimation) {
    Runtime rt;
    Testing::ContentFolder content;
    Assets::SetContentRoot(content.Root());
    // Keys hold a time, a value and two tangents; tangents equal to the slope make both curves
    // straight.
    content.Write("anim/Grow.json", R"({ "type": "AnimationClip",
        "curves": [ { "property": "localScale.x", "keys": [[0, 1, 1, 1], [1, 2, 1, 1]] } ] })");
    content.Write("anim/Shrink.json", R"({ "type": "AnimationClip",
        "curves": [ { "property": "localScale.x", "keys": [[0, 1, -0.5, -0.5], [1, 0.5, -0.5, -0.5]] } ] })");
    // The default clip is given by name, not by path, and is the second in the list, so falling
    // back on the first would be noticed.
    content.Write("Prefabs/Bubble.json", R"({ "type": "Template",
        "components": [ { "type": "Animation", "clips": ["anim/Grow", "anim/Shrink"], "defaultClip": "Shrink" } ] })");
    auto tmpl = Assets::LoadTemplate("Prefabs/Bubble");
    ASSERT_NE(tmpl, nullptr);
    GameObject& bubble = rt.Instantiate(*tmpl);
    auto* anim = bubble.GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetClipCount(), 2);
    rt.Step(0.25f);
    EXPECT_TRUE(anim->IsPlaying("Shrink"));
    // Shrink gives 1 - 0.5 * 0.25 = 0.875, where Grow would have given 1.25.
    EXPECT_NEAR(bubble.GetTransform().LocalScale().x, 0.875f, 1e-5f);
}

}  // namespace
}  // namespace Engine
