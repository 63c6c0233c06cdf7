/*
 * Checks that UI components can be built from JSON templates, and that mistakes in that JSON are
 * reported precisely. Each test writes a template into a content folder, loads it by path and then
 * inspects the outcome. The first two tests instantiate the template and read component values
 * back, driving the advert markers and the tween to show that references inside the template
 * resolved. The last feeds in broken components and expects a null template plus a logged message
 * naming the faulty field. Loading works only because the fixture first points the asset system at
 * that folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "effects/UIGradient.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/ButtonController.h"
#include "ui/SafeArea.h"
#include "ui/UiTweener.h"
#include "ui/UiTweenerComponent.h"

namespace Quillmont::Core::Ui {
namespace {

// A bottom bar kept clear of the home indicator, with an advert button and its two markers.
constexpr const char* kBar = R"({
    "type": "Template", "name": "Bar",
    "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
        {"type": "SafeArea", "topNotSafeAreaMultiplier": 0, "leftNotSafeAreaMultiplier": 0.5}
    ],
    "children": [
        {"name": "Watch", "components": [
            {"type": "Image", "sprite": "button"},
            {"type": "ButtonController", "buttonType": "Ads", "adsIcon": "Camera", "adsDownload": "Spinner",
             "colors": {"pressed": [0.9, 0.9, 0.9, 1]}}
        ], "children": [{"name": "Camera"}, {"name": "Spinner"}]}
    ]
})";

// GoogleTest builds a new fixture for each test, so the files written and the objects created by
// one test are not carried into the next through these members.
class UiTemplateTypesTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the folder and the runtime both exist by
    // the time the content root is set.
    UiTemplateTypesTest() { Engine::Assets::SetContentRoot(m_content.Root()); }

    // Declared before the runtime, so it is destroyed after it and outlives the runtime's
    // teardown.
    Engine::Testing::ContentFolder m_content;
    Engine::Runtime m_runtime;
};

// Expected anchors are the safe area divided by the screen size, with each inset scaled by its
// multiplier; sides the template leaves out keep their full inset.
TEST_F(UiTemplateTypesTest, TheGamesButtonAndSafeAreaComeFromTemplates) {
    Engine::Screen& screen = m_runtime.Module<Engine::Screen>();
    screen.SetSize(1000, 2000);
    // The screen must be set up before the template is instantiated, because the anchors are read
    // below without stepping a frame.
    screen.SetSafeArea({40, 100, 920, 1800});  // 40 left, 40 right, 100 bottom, 100 top
    m_content.Write("Layouts/UI/Bar.json", kBar);
    auto tmpl = Engine::Assets::LoadTemplate("Layouts/UI/Bar");
    ASSERT_NE(tmpl, nullptr);
    Engine::GameObject& bar = m_runtime.Instantiate(*tmpl);

    // Half the left inset, none of the top, all of the right and bottom.
    auto* rect = bar.GetComponent<Engine::RectTransform>();
    // Left inset 40 / 1000 = 0.04, times the multiplier 0.5, gives 0.02.
    EXPECT_FLOAT_EQ(rect->AnchorMin().x, 0.02f);
    // Bottom inset 100 / 2000 = 0.05, unscaled.
    EXPECT_FLOAT_EQ(rect->AnchorMin().y, 0.05f);
    // Right edge (40 + 920) / 1000 = 0.96, unscaled.
    EXPECT_FLOAT_EQ(rect->AnchorMax().x, 0.96f);
    // The safe area ends at 1900 / 2000 = 0.95, but a multiplier of 0 drops the top inset, so the
    // anchor stays at 1.
    EXPECT_FLOAT_EQ(rect->AnchorMax().y, 1.0f);

    Engine::Transform& watch = *bar.GetTransform().Find("Watch");
    auto* button = watch.GetGameObject().GetComponent<ButtonController>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetButtonType(), ButtonController::ButtonType::Ads);
    EXPECT_EQ(button->Colors().pressed, glm::vec4(0.9f, 0.9f, 0.9f, 1));
    // The markers the template named are the ones the advert state shows and hides.
    button->ShowAdsStatus(false);
    EXPECT_FALSE(watch.Find("Camera")->GetGameObject().ActiveSelf());
    EXPECT_TRUE(watch.Find("Spinner")->GetGameObject().ActiveSelf());
    // Switching back proves that both markers follow the flag in each direction, rather than
    // happening to start in the expected state.
    button->ShowAdsStatus(true);
    EXPECT_TRUE(watch.Find("Camera")->GetGameObject().ActiveSelf());
    EXPECT_FALSE(watch.Find("Spinner")->GetGameObject().ActiveSelf());
}

// A badge that slides in with its tweener, glows with a gradient and carries a clip player.
constexpr const char* kBadge = R"({
    "type": "Template", "name": "Badge",
    "components": [
        {"type": "RectTransform", "sizeDelta": [200, 200]},
        {"type": "Image", "sprite": "circle"},
        {"type": "UIGradient", "ignoreRatio": false, "lerpTime": 2,
         "gradients": [{"startColor": [1, 0.8, 0.9, 1], "endColor": [0.8, 0.9, 1, 1], "angle": 45}]},
        {"type": "UiTweener", "animType": "Show", "tweens": [
            {"type": "MoveToAnchoredPosition", "start": [0, -300, 0], "end": [0, 0, 0], "time": 0.5,
             "curve": [[0, 0], [1, 1]]},
            {"type": "CanvasGroup", "rect": "Glow", "startAlpha": 0, "endAlpha": 1, "time": 0.25}]},
        {"type": "UiTweenerComponent"},
        {"type": "Animation", "playAutomatically": false}
    ],
    "children": [{"name": "Glow", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}]}]
})";

TEST_F(UiTemplateTypesTest, PlayersTweenersAndGradientsComeFromTemplates) {
    m_runtime.Module<Engine::Screen>().SetSize(1080, 1920);
    m_content.Write("Layouts/UI/Badge.json", kBadge);
    auto tmpl = Engine::Assets::LoadTemplate("Layouts/UI/Badge");
    ASSERT_NE(tmpl, nullptr);
    auto& canvas = m_runtime.CreateGameObject("Canvas").AddComponent<Engine::Canvas>();
    // Parented to the canvas at creation, so the badge's RectTransform sits under a canvas from
    // the start.
    Engine::GameObject& badge = m_runtime.Instantiate(*tmpl, &canvas.GetTransform());

    auto* tweener = badge.GetComponent<UiTweener>();
    ASSERT_NE(tweener, nullptr);
    EXPECT_EQ(tweener->AnimType(), AnimType::Show);
    // An assertion rather than an expectation, since the lines below index both entries.
    ASSERT_EQ(tweener->AnimTweenObjs().size(), 2u);
    // The first tween names no rect, so it falls back to the one on the tweener's own object; the
    // second names the child "Glow".
    EXPECT_EQ(tweener->AnimTweenObjs()[0].Rect().Get(), badge.GetComponent<Engine::RectTransform>());
    EXPECT_EQ(tweener->AnimTweenObjs()[1].Rect().Get(),
              badge.GetTransform().Find("Glow")->GetGameObject().GetComponent<Engine::RectTransform>());
    // The longest of 0.5 and 0.25, not their sum of 0.75.
    EXPECT_FLOAT_EQ(tweener->GetLongestTime(), 0.5f);
    auto* player = badge.GetComponent<UiTweenerComponent>();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->Tweeners().size(), 1u) << "the tweeners on its own object";
    EXPECT_EQ(player->Tweeners()[0].Get(), tweener);
    EXPECT_NE(badge.GetComponent<Engine::Animation>(), nullptr);

    auto* gradient = badge.GetComponent<UIGradient>();
    ASSERT_NE(gradient, nullptr);
    EXPECT_FALSE(gradient->IgnoreRatio());
    // One frame has to run before the gradient's colour and angle are read.
    m_runtime.Step(1 / 60.0f);
    EXPECT_EQ(gradient->Color1(), glm::vec4(1, 0.8f, 0.9f, 1)) << "its list starts at the first frame";
    EXPECT_FLOAT_EQ(gradient->Angle(), 45.0f);

    player->PlayByType(AnimType::Show, {});
    // 40 frames of 1/60 s make about 0.67 s, past the 0.5 s move, so y should have travelled from
    // -300 to its end at 0.
    for (int i = 0; i < 40; ++i) m_runtime.Step(1 / 60.0f);
    EXPECT_NEAR(badge.GetComponent<Engine::RectTransform>()->AnchoredPosition().y, 0.0f, 0.01f);
}

// Every case must fail on its own, so the checks in the loop are expectations and a failing case
// does not stop the later ones.
TEST_F(UiTemplateTypesTest, BadFieldsFailTheLoadNamingThem) {
    // The message may be just a fragment of the logged text: the expected lists stop after "None"
    // or "Rotate" although other values, such as "Show" and "Scale", are accepted.
    struct Case {
        const char* component;
        const char* message;
    };
    // Each entry holds a single component, which is why every path begins with components[0];
    // nested mistakes extend it, as in components[0].tweens[0].curve.
    const Case cases[] = {
        {R"({"type": "ButtonController", "buttonType": "Video"})",
         "components[0].buttonType: expected one of \"Simple\", \"Setting\", \"Ads\""},
        {R"({"type": "ButtonController", "onClick": "Play"})",
         "components[0].onClick: unknown field of a ButtonController"},
        {R"({"type": "SafeArea", "topMultiplier": 0})",
         "components[0].topMultiplier: unknown field of a SafeArea"},
        {R"({"type": "UIGradient", "colours": []})", "components[0].colours: unknown field of a UIGradient"},
        {R"({"type": "UIGradient", "gradients": [{"start": [1, 1, 1, 1]}]})",
         "components[0].gradients[0].start: unknown field"},
        {R"({"type": "UIGradient", "lerpTime": 0})", "components[0].lerpTime: expected a positive number"},
        {R"({"type": "UiTweener", "animType": "Appear"})",
         "components[0].animType: expected one of \"None\""},
        {R"({"type": "UiTweener", "tweens": [{"type": "Fade"}]})",
         "components[0].tweens[0].type: expected one of \"Rotate\""},
        {R"({"type": "UiTweener", "tweens": [{"type": "Scale", "curve": []}]})",
         "components[0].tweens[0].curve: expected at least one key"},
        {R"({"type": "UiTweener", "tweens": [{"type": "Scale", "duration": 1}]})",
         "components[0].tweens[0].duration: unknown field"},
        {R"({"type": "UiTweenerComponent", "tweens": []})",
         "components[0].tweens: unknown field of a UiTweenerComponent"},
        {R"({"type": "Animation", "clip": "anim/Show"})", "components[0].clip: unknown field of a Animation"},
        {R"({"type": "Animator", "controller": "anim/None"})",
         "components[0].controller: expected the path of an AnimatorController"},
        {R"({"type": "Animator", "speeed": 2})", "components[0].speeed: unknown field of a Animator"},
    };
    // Numbers the files Bad0, Bad1 and so on, so that no case loads a path an earlier one has
    // used.
    int n = 0;
    for (const Case& c : cases) {
        // All cases fail on the same lines, so the trace tells which component was being loaded.
        SCOPED_TRACE(c.component);
        const std::string path = "Layouts/UI/Bad" + std::to_string(n++);
        // The file needs the .json extension, while the load below takes the path without it.
        m_content.Write(path + ".json",
                        std::string(R"({"type": "Template", "components": [)") + c.component + "]}");
        // Created anew for each case and before the load, so a message from an earlier case cannot
        // satisfy this one.
        Engine::LogCapture log;
        EXPECT_EQ(Engine::Assets::LoadTemplate(path), nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.message));
    }
}

}  // namespace
}  // namespace Quillmont::Core::Ui
