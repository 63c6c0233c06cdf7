/*
 * Checks that UI values can be animated by property name. The first test plays a clip through an
 * Animator in a child process, where a helper compares the results and hands its verdict back as
 * an exit code. The second looks names up in the binding table directly, without creating a
 * runtime.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

// An animator slides and fades an image: no clip player of any kind has been made in this process.
int AnimateWithAFreshProcess() {
    Runtime rt;
    Screen::Get().SetSize(1080, 1920);
    auto& canvas = rt.CreateGameObject("Canvas").AddComponent<Canvas>();
    auto& rect = RectTransform::Create("Badge", canvas.GetRectTransform());
    rect.GetGameObject().AddComponent<Image>();
    auto& group = rect.GetGameObject().AddComponent<CanvasGroup>();
    AnimationClip slide("Slide");
    slide.SetCurve("", "anchoredPosition.x", AnimationCurve::Linear(0, 0, 1, 100));
    slide.SetCurve("", "alpha", AnimationCurve::Linear(0, 1, 1, 0));
    slide.SetCurve("", "color.g", AnimationCurve::Constant(0, 1, 0.25f));
    AnimatorController controller;
    controller.AddState("Slide", slide);
    // Capturing starts before the controller is set, so a warning logged while it is set or during
    // the steps is seen.
    LogCapture log;
    rect.GetGameObject().AddComponent<Animator>().SetController(controller);
    // Two quarter-second steps bring the clip to 0.5 s: x is halfway from 0 to 100, so 50, and
    // alpha halfway from 1 to 0, so 0.5.
    rt.Step(0.25f);
    rt.Step(0.25f);
    const bool moved = std::abs(rect.AnchoredPosition().x - 50.0f) < 0.5f;
    const bool faded = std::abs(group.Alpha() - 0.5f) < 0.01f;
    // Exact comparison works here because the curve is constant and 0.25 has an exact float
    // representation.
    const bool tinted = rect.GetGameObject().GetComponent<Image>()->Color().g == 0.25f;
    const bool quiet = !log.Contains(LogLevel::Warning, "unknown property");
    if (moved && faded && tinted && quiet) return 0;
    std::fprintf(stderr, "x %.2f alpha %.2f green %.2f%s\n", rect.AnchoredPosition().x, group.Alpha(),
                 rect.GetGameObject().GetComponent<Image>()->Color().g, quiet ? "" : " (unknown property)");
    return 1;
}

TEST(UiAnimationPropertiesDeathTest, AnAnimatorMovesUiValuesBeforeAnyClipPlayerExists) {
    // A process of its own, so no other test has made a player first.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Only the child evaluates this statement; std::exit turns the helper's 0 or 1 into the status
    // checked here.
    EXPECT_EXIT(std::exit(AnimateWithAFreshProcess()), ::testing::ExitedWithCode(0), "");
}

TEST(UiAnimationPropertiesTest, TheUiNamesAreRegisteredAtStart) {
    for (const char* name : {"anchoredPosition.x", "anchoredPosition.y", "sizeDelta.x", "sizeDelta.y",
                             "color.r", "color.a", "fillAmount", "alpha"}) {
        EXPECT_TRUE(AnimationBindings::Has(name)) << name;
    }
}

}  // namespace
}  // namespace Engine
