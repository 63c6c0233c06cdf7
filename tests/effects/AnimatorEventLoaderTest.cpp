/*
 * Binds callbacks to shares of an animation clip's length and checks when they run, how they are
 * removed and which clip object receives them. The fixture builds an animator on a clip it also
 * holds itself, so a test can tell the shared original from a copy by comparing pointers. Tests
 * bind a loader first and look up the played clip afterwards, because binding with a rebuild swaps
 * the clips inside the animator. Time moves only through fixed steps of the runtime.
 */
#include "effects/AnimatorEventLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace {

constexpr float kFrame = 0.1f;

std::shared_ptr<Engine::AnimationClip> Clip(const std::string& name, float length) {
    auto clip = std::make_shared<Engine::AnimationClip>(name);
    clip->SetLength(length);
    return clip;
}

class AnimatorEventLoaderTest : public ::testing::Test {
protected:
    // An animator playing "Pop" (1 s, not looping) from its default state.
    Engine::Animator& MakeAnimator(const char* name = "toy") {
        // The controller is destroyed when this function returns, so the tests rely on the
        // animator keeping hold of the states it was given.
        Engine::AnimatorController controller;
        controller.AddState("Pop", popClip, 1.0f, false);
        controller.AddState("Idle", Clip("Idle", 0.5f));
        auto& animator = rt.CreateGameObject(name).AddComponent<Engine::Animator>();
        animator.SetController(controller);
        return animator;
    }
    // Finds a clip by name among those the animator holds now, so the answer changes after a
    // rebuild. It returns null when no clip has the name, and the first match when several do.
    std::shared_ptr<const Engine::AnimationClip> PlayedClip(const Engine::Animator& animator,
                                                            const std::string& name) {
        for (const auto& clip : animator.GetAnimationClips())
            if (clip->Name() == name) return clip;
        return nullptr;
    }
    // Steps until `frames` have passed, noting the frame of each call.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Set before the step, so a callback that fires during the step reads the number of
            // the frame it runs in, counted from 1. A second Run would start at 1 again.
            frame = i + 1;
            rt.Step(kFrame);
        }
    }

    Engine::Runtime rt;
    std::shared_ptr<Engine::AnimationClip> popClip = Clip("Pop", 1.0f);
    int frame = 0;
};

TEST_F(AnimatorEventLoaderTest, EventsFireAtTheirShareOfTheClipInOrderWithCountingIds) {
    auto& animator = MakeAnimator();
    auto& loader = AnimatorEventLoader::BuildBind(animator, true);
    auto clip = PlayedClip(animator, "Pop");
    std::vector<std::string> calls;
    const int half = loader.AddEvent(clip, 0.5f, [&] { calls.push_back("half@" + std::to_string(frame)); });
    const int end = loader.AddEvent(clip, 1.0f, [&] { calls.push_back("end@" + std::to_string(frame)); });
    // Ids start at the lowest int and count up by one. The value is written as a subtraction
    // because 2147483648 does not fit in an int, so negating it would not give an int constant.
    EXPECT_EQ(half, -2147483647 - 1);
    EXPECT_EQ(end, -2147483647);
    // Fifteen frames make 1.5 s, well past the end of the 1 s clip, so an event that fired again
    // after the end would show up as a third call.
    Run(15);
    ASSERT_EQ(calls.size(), 2u);
    // 0.1 s frames: half a second in, and at the full second.
    EXPECT_EQ(calls[0], "half@5");
    EXPECT_EQ(calls[1], "end@10");
    EXPECT_TRUE(popClip->Events().empty()) << "the shared clip asset is untouched";
}

TEST_F(AnimatorEventLoaderTest, RemovedCallbacksRunNothing) {
    auto& animator = MakeAnimator();
    auto& loader = AnimatorEventLoader::BuildBind(animator, true);
    auto clip = PlayedClip(animator, "Pop");
    int dropped = 0, kept = 0;
    const int id = loader.AddEvent(clip, 0.3f, [&] { ++dropped; });
    loader.AddEvent(clip, 0.6f, [&] { ++kept; });
    // Removal by id drops only the callback. The clip still holds both events, and the one at 0.3
    // s finds nothing to run when playback passes it.
    loader.RemoveEventForEventId(id);
    EXPECT_EQ(clip->Events().size(), 2u) << "the clip keeps the event";
    // Twelve frames make 1.2 s, which passes both 0.3 s and 0.6 s.
    Run(12);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(kept, 1);

    loader.RemoveClipEvent(clip);
    EXPECT_TRUE(clip->Events().empty());
    // After two ids have been handed out, this also puts the id counter back to its starting
    // value.
    loader.RemoveAllEvent();
    EXPECT_EQ(loader.GetEventId(), -2147483647 - 1);
}

TEST_F(AnimatorEventLoaderTest, BuildBindTwiceReturnsTheSameLoaderAndCopiesOnce) {
    auto& animator = MakeAnimator();
    auto& first = AnimatorEventLoader::BuildBind(animator, true);
    auto copy = PlayedClip(animator, "Pop");
    EXPECT_NE(copy.get(), popClip.get());
    // Copying again here would leave events already added to the first copy on a clip that is no
    // longer played.
    auto& second = AnimatorEventLoader::BuildBind(animator, true);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(PlayedClip(animator, "Pop").get(), copy.get());
    EXPECT_EQ(first.GetAnimator(), &animator);
}

TEST_F(AnimatorEventLoaderTest, WithoutRebuildTheSharedClipGetsTheEvent) {
    auto& animator = MakeAnimator();
    auto& loader = AnimatorEventLoader::BuildBind(animator, false);
    EXPECT_EQ(PlayedClip(animator, "Pop").get(), popClip.get());
    // With no copy made, the event lands on the asset itself, so anything else that uses popClip
    // would see it too.
    loader.AddEvent(PlayedClip(animator, "Pop"), 0.5f, [] {});
    EXPECT_EQ(popClip->Events().size(), 1u);
}

TEST_F(AnimatorEventLoaderTest, SameNamedClipsAreCopiedOnceWithAnError) {
    Engine::AnimatorController controller;
    // Two different clips share the name "Pop", one 1 s long and one 2 s long, so the length shows
    // which of them was copied.
    controller.AddState("A", popClip, 1.0f, false);
    controller.AddState("B", Clip("Pop", 2.0f));
    auto& animator = rt.CreateGameObject("twins").AddComponent<Engine::Animator>();
    animator.SetController(controller);
    Engine::LogCapture cap;
    AnimatorEventLoader::RebuildInstantiateAnimatorClips(animator, true, "");
    EXPECT_EQ(cap.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "存在同名的动画片段：Pop"));
    // Both states end up on a copy of the 1 s clip, so state B loses its own 2 s clip.
    for (const auto& clip : animator.GetAnimationClips()) {
        EXPECT_NE(clip.get(), popClip.get());
        EXPECT_FLOAT_EQ(clip->Length(), 1.0f) << "the first clip of the name is the one copied";
    }
}

TEST_F(AnimatorEventLoaderTest, OneClipCopyLeavesTheOthersShared) {
    auto& animator = MakeAnimator();
    // Taken before the rebuild, so the later comparison shows that this pointer was left in place.
    auto idle = PlayedClip(animator, "Idle");
    AnimatorEventLoader::RebuildInstantiateAnimatorClips(animator, false, "Pop");
    EXPECT_NE(PlayedClip(animator, "Pop").get(), popClip.get());
    EXPECT_EQ(PlayedClip(animator, "Idle").get(), idle.get());
}

}  // namespace
