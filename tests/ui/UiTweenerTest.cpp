/*
 * Plays tweeners built from lists of tween descriptions and checks the values they write to one
 * shared target. Play applies the start values at once, the frames then move them, and the tweener
 * counts as playing until its descriptions finish or it is stopped. The tests cover each kind of
 * tween, curves, loops, input switching during fades, replacement, stopping and playing on
 * creation. Time moves only through the fixture's frames, so expected values can be worked out by
 * hand.
 */
#include "ui/UiTweener.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/glm.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using Quillmont::Core::Ui::AnimType;
using Quillmont::Core::Ui::UiAnimTweenObj;
using Quillmont::Core::Ui::UiTweener;
using Kind = UiTweener::TweenAnimType;

// Quarter-second frames add up exactly, so a one-second tween ends on the fourth.
constexpr float kFrame = 0.25f;

class UiTweenerTest : public ::testing::Test {
protected:
    // The runtime is declared before the target, so it already exists when the rect is created
    // here.
    UiTweenerTest() : target(Engine::RectTransform::Create("target")) {}

    void Frames(int count) {
        for (int i = 0; i < count; ++i) rt.Step(kFrame);
    }

    UiTweener& MakeTweener(std::vector<UiAnimTweenObj> objs) {
        // The tweener sits on an object of its own. A test can destroy it after a case and go on
        // using the target.
        auto& tweener = rt.CreateGameObject("tweener").AddComponent<UiTweener>();
        tweener.SetAnimTweenObjs(std::move(objs));
        return tweener;
    }

    UiAnimTweenObj Obj(Kind kind, float seconds = 1.0f) {
        // The shared target is what lets later tests set two descriptions, or two tweeners,
        // against each other.
        return UiAnimTweenObj().SetTweenAnimType(kind).SetRect(target).SetTime(seconds);
    }

    Engine::Runtime rt;
    Engine::RectTransform& target;
};

// Each kind sets its start at once, passes the midpoint halfway and lands on its end value.
struct KindCase {
    const char* name;
    // Changes a ready description that already has the target and a time of 1 s.
    std::function<void(UiAnimTweenObj&)> setup;
    // Brings each kind's value into four numbers so that one loop can compare them. Kinds with
    // fewer parts are filled up with zeros, the fade with copies of its alpha.
    std::function<glm::vec4(Engine::RectTransform&)> read;
    glm::vec4 start, mid, end;
};

TEST_F(UiTweenerTest, EachKindRunsFromItsStartToItsEnd) {
    // The color and fade cases need these components, as a description whose target lacks its
    // component does nothing.
    target.GetGameObject().AddComponent<Engine::Image>();
    target.GetGameObject().AddComponent<Engine::CanvasGroup>();
    const std::vector<KindCase> cases = {
        {"rotate",
         [](UiAnimTweenObj& o) {
             o.SetTweenAnimType(Kind::Rotate).SetStartValue({0, 0, 10}).SetEndValue({0, 0, 50});
         },
         [](Engine::RectTransform& r) { return glm::vec4(r.GetTransform().LocalEulerAngles(), 0); },
         {0, 0, 10, 0},
         {0, 0, 30, 0},
         {0, 0, 50, 0}},
        {"scale",
         [](UiAnimTweenObj& o) {
             o.SetTweenAnimType(Kind::Scale).SetStartValue({0, 0, 0}).SetEndValue({2, 4, 1});
         },
         [](Engine::RectTransform& r) { return glm::vec4(r.GetTransform().LocalScale(), 0); },
         {0, 0, 0, 0},
         {1, 2, 0.5f, 0},
         {2, 4, 1, 0}},
        {"move",
         [](UiAnimTweenObj& o) {
             // An anchored position has only x and y, so the z values 7 and 9 have no effect on
             // what is read back.
             o.SetTweenAnimType(Kind::MoveToAnchoredPosition)
                 .SetStartValue({-100, 20, 7})
                 .SetEndValue({100, 60, 9});
         },
         [](Engine::RectTransform& r) { return glm::vec4(r.AnchoredPosition(), 0, 0); },
         {-100, 20, 0, 0},
         {0, 40, 0, 0},
         {100, 60, 0, 0}},
        {"color",
         [](UiAnimTweenObj& o) {
             o.SetTweenAnimType(Kind::Color).SetStartColor({1, 0, 0, 1}).SetEndColor({0, 0, 1, 0});
         },
         [](Engine::RectTransform& r) { return r.GetComponent<Engine::Image>()->Color(); },
         {1, 0, 0, 1},
         {0.5f, 0, 0.5f, 0.5f},
         {0, 0, 1, 0}},
        {"fade",
         [](UiAnimTweenObj& o) {
             o.SetTweenAnimType(Kind::CanvasGroup).SetStartAlpha(0.2f).SetEndAlpha(0.6f);
         },
         [](Engine::RectTransform& r) { return glm::vec4(r.GetComponent<Engine::CanvasGroup>()->Alpha()); },
         glm::vec4(0.2f), glm::vec4(0.4f), glm::vec4(0.6f)},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The kind given here is a placeholder, since each setup sets its own.
        UiAnimTweenObj obj = Obj(Kind::Rotate, 1.0f);
        c.setup(obj);
        UiTweener& tweener = MakeTweener({obj});
        tweener.Play();
        EXPECT_TRUE(tweener.IsPlaying());
        // No frame has run yet, so Play itself must have written the start value.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(c.read(target)[i], c.start[i], 1e-4f) << "axis " << i;
        // Two frames of 0.25 s are half of the 1 s tween. With no curve set the progress is even,
        // so scale 0 to 4 stands at 2.
        Frames(2);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(c.read(target)[i], c.mid[i], 1e-4f) << "axis " << i;
        EXPECT_TRUE(tweener.IsPlaying());
        Frames(2);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(c.read(target)[i], c.end[i], 1e-4f) << "axis " << i;
        EXPECT_FALSE(tweener.IsPlaying());
        // Destroying the tweener and running a frame keeps one case from reaching into the next on
        // the shared target.
        rt.Destroy(tweener.GetGameObject());
        Frames(1);
    }
}

TEST_F(UiTweenerTest, RotationFollowsTheWholeEulerDifference) {
    // 0 -> 720 is two full turns, not standing still; -90 -> 90 turns through 0, not through 180.
    UiTweener& spin = MakeTweener({Obj(Kind::Rotate).SetEndValue({0, 0, 720})});
    spin.Play();
    // A quarter of 720 degrees is 180. A tween taking the shortest way would see no difference and
    // stay at 0.
    Frames(1);
    EXPECT_NEAR(target.GetTransform().LocalEulerAngles().z, 180.0f, 1e-3f);

    UiTweener& half = MakeTweener({Obj(Kind::Rotate).SetStartValue({0, 0, -90}).SetEndValue({0, 0, 90})});
    half.Play();
    Frames(2);
    // Turning an up vector avoids comparing angles that can be written in several ways. Through 0
    // it still points up, through 180 it would point down. The earlier spin would stand at 540
    // degrees by now, also upside down, so the result has to come from the second tweener.
    const glm::vec3 up = target.GetTransform().LocalRotation() * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.x, 0.0f, 1e-4f);
    EXPECT_NEAR(up.y, 1.0f, 1e-4f);
}

TEST_F(UiTweenerTest, TheCurveEasesTheProgress) {
    // Flat tangents at both ends: a quarter of the time covers 5/32 of the way.
    UiTweener& tweener = MakeTweener({Obj(Kind::MoveToAnchoredPosition)
                                          .SetEndValue({320, 0, 0})
                                          .SetAnimCurveType(Engine::AnimationCurve::EaseInOut(0, 0, 1, 1))});
    tweener.Play();
    Frames(1);
    // The smooth curve gives 3 * 0.25^2 - 2 * 0.25^3 = 5/32, and 320 * 5/32 = 50. Even progress
    // would give 80.
    EXPECT_NEAR(target.AnchoredPosition().x, 50.0f, 1e-3f);
}

TEST_F(UiTweenerTest, LoopingDescriptionsRepeatAndKeepTheTweenerPlaying) {
    struct LoopCase {
        Engine::LoopType type;
        float xAfterSixFrames;  // 1.5 loops of a 0 -> 100 move
    };
    for (const LoopCase& c : {LoopCase{Engine::LoopType::Restart, 50}, LoopCase{Engine::LoopType::Yoyo, 50},
                              LoopCase{Engine::LoopType::Incremental, 150}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        UiTweener& tweener = MakeTweener({Obj(Kind::MoveToAnchoredPosition)
                                              .SetEndValue({100, 0, 0})
                                              .SetNeedLoop(true)
                                              .SetLoopTweenType(c.type)});
        tweener.Play();
        Frames(5);
        // Restart and Yoyo both stand at 50 after 1.5 loops, so the frame before tells them apart.
        // At 1.25 loops Yoyo is on its way back at 75, while Restart is going up at 25.
        const float afterFive = target.AnchoredPosition().x;
        Frames(1);
        EXPECT_NEAR(target.AnchoredPosition().x, c.xAfterSixFrames, 1e-3f);
        if (c.type == Engine::LoopType::Yoyo) {
            EXPECT_GT(afterFive, target.AnchoredPosition().x);
        }
        // Ten more loops show that a looping tweener does not finish by itself and plays until
        // stopped.
        Frames(40);
        EXPECT_TRUE(tweener.IsPlaying());
        EXPECT_TRUE(tweener.HaveAnyLoopTween());
        tweener.Stop();
        EXPECT_FALSE(tweener.IsPlaying());
        rt.Destroy(tweener.GetGameObject());
        Frames(1);
    }
}

TEST_F(UiTweenerTest, AFadeWithInputSwitchingBlocksInputAndGivesItBackNearOpaque) {
    auto& group = target.GetGameObject().AddComponent<Engine::CanvasGroup>();
    struct FadeCase {
        float from, to;
        bool changeInteractable;
        // What both input flags should be halfway through the fade and after its end.
        bool inputDuring, inputAfter;
    };
    const std::vector<FadeCase> cases = {
        {1, 0, true, false, false},     {0, 1, true, false, true}, {0, 0.95f, true, false, true},
        {0, 0.85f, true, false, false}, {1, 1, true, true, true},  {0, 1, false, true, true},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        // The group is shared by the cases, and some of them end with input off.
        group.SetInteractable(true);
        group.SetBlocksRaycasts(true);
        UiTweener& tweener = MakeTweener({Obj(Kind::CanvasGroup)
                                              .SetStartAlpha(c.from)
                                              .SetEndAlpha(c.to)
                                              .SetChangeInteractable(c.changeInteractable)});
        tweener.Play();
        Frames(2);
        EXPECT_EQ(group.Interactable(), c.inputDuring);
        EXPECT_EQ(group.BlocksRaycasts(), c.inputDuring);
        // One frame more than the 1 s fade needs.
        Frames(3);
        EXPECT_FLOAT_EQ(group.Alpha(), c.to);
        EXPECT_EQ(group.Interactable(), c.inputAfter);
        EXPECT_EQ(group.BlocksRaycasts(), c.inputAfter);
        rt.Destroy(tweener.GetGameObject());
        Frames(1);
    }
}

TEST_F(UiTweenerTest, ADescriptionWhoseTargetLacksItsComponentIsSkippedButCountsAsPlaying) {
    // No graphic and no canvas group on the target.
    UiTweener& tweener = MakeTweener({Obj(Kind::Color).SetStartColor({1, 0, 0, 1}), Obj(Kind::CanvasGroup)});
    tweener.Play();
    // Five seconds pass for descriptions of 1 s. A skipped one has no tween that could finish, so
    // only Stop ends the playing state.
    Frames(20);
    EXPECT_TRUE(tweener.IsPlaying());
    EXPECT_EQ(target.GetComponent<Engine::Graphic>(), nullptr);
    tweener.Stop();
    EXPECT_FALSE(tweener.IsPlaying());
}

TEST_F(UiTweenerTest, PlayingAgainRestartsFromTheStartValue) {
    UiTweener& tweener =
        MakeTweener({Obj(Kind::MoveToAnchoredPosition).SetStartValue({0, 0, 0}).SetEndValue({100, 0, 0})});
    tweener.Play();
    // The first run is at 75 here, with one frame left to go.
    Frames(3);
    tweener.Play();
    EXPECT_FLOAT_EQ(target.AnchoredPosition().x, 0.0f);
    // The first run, killed, neither finishes the move nor ends the playing state early.
    Frames(2);
    EXPECT_NEAR(target.AnchoredPosition().x, 50.0f, 1e-3f);
    EXPECT_TRUE(tweener.IsPlaying());
    Frames(2);
    EXPECT_FLOAT_EQ(target.AnchoredPosition().x, 100.0f);
    EXPECT_FALSE(tweener.IsPlaying());
}

TEST_F(UiTweenerTest, ALaterDescriptionOfTheSameKindOnTheSameTargetReplacesTheEarlier) {
    UiTweener& tweener = MakeTweener({
        Obj(Kind::MoveToAnchoredPosition, 2.0f).SetEndValue({100, 0, 0}),
        Obj(Kind::MoveToAnchoredPosition, 1.0f).SetStartValue({0, 50, 0}).SetEndValue({0, 100, 0}),
        Obj(Kind::Scale, 2.0f).SetStartValue({1, 1, 1}).SetEndValue({3, 3, 3}),
    });
    tweener.Play();
    Frames(4);
    // Had the first description run on, x would be 50 at half of its 2 s.
    EXPECT_EQ(target.AnchoredPosition(), glm::vec2(0, 100));
    // The scale runs on: a different kind on the same target is not replaced.
    EXPECT_TRUE(tweener.IsPlaying());
    // One second is half of the 2 s scale from 1 to 3.
    EXPECT_NEAR(target.GetTransform().LocalScale().x, 2.0f, 1e-4f);
    Frames(4);
    EXPECT_FALSE(tweener.IsPlaying());
    EXPECT_FLOAT_EQ(target.GetTransform().LocalScale().x, 3.0f);
}

TEST_F(UiTweenerTest, StopLeavesValuesWhereTheyAre) {
    UiTweener& tweener =
        MakeTweener({Obj(Kind::MoveToAnchoredPosition).SetEndValue({100, 0, 0}),
                     Obj(Kind::Scale, 2.0f).SetStartValue({1, 1, 1}).SetEndValue({2, 2, 2})});
    tweener.Play();
    Frames(2);
    tweener.Stop();
    EXPECT_FALSE(tweener.IsPlaying());
    // Two more seconds would have finished both tweens. The move stays at 50, and the scale at a
    // quarter of the way from 1 to 2, which is 1.25.
    Frames(8);
    EXPECT_NEAR(target.AnchoredPosition().x, 50.0f, 1e-3f);
    EXPECT_NEAR(target.GetTransform().LocalScale().x, 1.25f, 1e-4f);
    // The longest time comes from the descriptions, so it can be read while nothing plays.
    EXPECT_FLOAT_EQ(tweener.GetLongestTime(), 2.0f);

    tweener.Restart();
    EXPECT_FLOAT_EQ(target.AnchoredPosition().x, 0.0f);
    EXPECT_TRUE(tweener.IsPlaying());
}

TEST_F(UiTweenerTest, PlaysOnCreationWhenAsked) {
    UiTweener* tweener = nullptr;
    {
        // The batch holds back the start of the new component until this block closes. Without it,
        // play on awake would be looked at before the setters below had run.
        Engine::Runtime::LifecycleBatch batch(rt);
        tweener = &rt.CreateGameObject("intro").AddComponent<UiTweener>();
        tweener->SetAnimType(AnimType::Show);
        tweener->SetPlayOnAwake(true);
        tweener->AddAnimTweenObj(Obj(Kind::MoveToAnchoredPosition).SetStartValue({-40, 0, 0}));
        EXPECT_FALSE(tweener->IsPlaying());
    }
    EXPECT_TRUE(tweener->IsPlaying());
    EXPECT_FLOAT_EQ(target.AnchoredPosition().x, -40.0f);
}

TEST_F(UiTweenerTest, AnUnknownKindIsAnError) {
    UiTweener& tweener = MakeTweener({Obj(static_cast<Kind>(9))});
    // A kind outside the enum is accepted when the description is stored, and the error comes only
    // with Play.
    EXPECT_THROW(tweener.Play(), std::out_of_range);
}

}  // namespace
