/*
 * Plays an animation clip on an object that also carries the relay component and counts the
 * relay's signals. An event named "AnimationEvent" must raise one signal; one with another name
 * must raise none and leave a warning.
 */
#include "core/SimpleEvent.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace {

TEST(SimpleEventTest, AClipEventOnItsObjectRaisesTheSignalOnceAtItsTime) {
    Engine::Runtime rt;
    auto& go = rt.CreateGameObject("bar");
    auto& animation = go.AddComponent<Engine::Animation>();
    // Keeps the clip from starting before Play, from which the steps below count.
    animation.SetPlayAutomatically(false);
    Engine::AnimationClip clip("Fill");
    clip.SetLength(1.0f);
    clip.AddEvent({0.5f, "AnimationEvent", std::nullopt, std::nullopt});
    clip.AddEvent({0.75f, "SomethingElse", std::nullopt, std::nullopt});
    animation.AddClip(clip);
    auto& relay = go.AddComponent<Quillmont::Core::SimpleEvent>();
    int signals = 0;
    auto sub = relay.OnSignal.Subscribe([&] { ++signals; });

    animation.Play("Fill");
    Engine::LogCapture log;
    // Four steps reach about 0.4, short of the event at 0.5; the next eight pass both events and
    // the clip's end.
    for (int i = 0; i < 4; ++i) rt.Step(0.1f);
    EXPECT_EQ(signals, 0);
    for (int i = 0; i < 8; ++i) rt.Step(0.1f);
    EXPECT_EQ(signals, 1);
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "\"AnimationEvent\""));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"SomethingElse\""))
        << "other events are not its own";
}

}  // namespace
