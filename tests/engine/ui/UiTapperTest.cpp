/*
 * Drives buttons through UiTapper, which finds a control by name or path and taps its centre with
 * the fixture's pointer. A successful tap is only queued; Run plays it, and the button's onClick
 * then appends its name to clicks. The refusal test arranges one obstacle at a time and checks the
 * outcome, the message, an idle pointer and the absence of clicks.
 */
#include <gtest/gtest.h>

#include "engine/ui/PointerTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTapper.h"

namespace {

using namespace Engine;
using Outcome = UiTapper::Outcome;

class UiTapperTest : public PointerTest::PointerFixture {
protected:
    // Builds Panel, Window and the two buttons Play and Close. The nesting matters: paths are
    // resolved from the panel, and a CanvasGroup put on the panel affects the buttons inside.
    UiTapperTest() {
        panel = &Box("Panel", {540, 960}, {1000, 1800});
        auto& window = RectTransform::Create("Window", RectOf(*panel));
        window.SetPointAnchored({0.5f, 0.5f}, {800, 800});
        play = &Button(window, "Play", {0, -200});
        // Its label takes raycasts too: a tap on it still reaches the button.
        auto& label = RectTransform::Create("Label", RectOf(*play));
        label.SetStretched();
        label.GetGameObject().AddComponent<Text>().SetText("开始");
        Button(window, "Close", {300, 300});
    }

    // The method hides the type's name inside the class, hence the qualified Engine::Button. The
    // handler captures the name as a bare pointer, so pass string literals or text that outlives
    // the fixture.
    Engine::Button& Button(RectTransform& parent, const char* name, glm::vec2 at) {
        auto& rect = RectTransform::Create(name, parent);
        rect.SetPointAnchored({0.5f, 0.5f}, {300, 120}, at);
        rect.GetGameObject().AddComponent<Image>();
        auto& button = rect.GetGameObject().AddComponent<Engine::Button>();
        subscriptions.push_back(button.onClick.Subscribe([this, name] { clicks.push_back(name); }));
        return button;
    }

    Image* panel = nullptr;
    Engine::Button* play = nullptr;
    std::vector<std::string> clicks;
    std::vector<Subscription> subscriptions;
    UiTapper tapper{pointer};
};

TEST_F(UiTapperTest, ATapByNameOrPathReachesTheButtonsClick) {
    Frames();
    const UiTapper::Result byName = tapper.TapSelectable(rt, "Play");
    ASSERT_TRUE(byName) << byName.message;
    EXPECT_NEAR(byName.screenPoint.x, 540, 0.01f);
    // The panel is centred at y 960 and Play sits 200 below the centre: 960 - 200 = 760.
    EXPECT_NEAR(byName.screenPoint.y, 760, 0.01f);
    Run();
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});

    ASSERT_TRUE(tapper.TapPath(panel->GetGameObject(), "Window/Close"));
    Run();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Close"}));
}

TEST_F(UiTapperTest, WhatAFingerCouldNotTapIsReportedAndNotTapped) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        Outcome outcome;
        const char* message;
    };
    // The lambdas run later, one per loop turn, and each change made here must be undone at the
    // end of the loop body, or it leaks into the following cases.
    const Case cases[] = {
        {"inactive", [&] { play->GetGameObject().SetActive(false); }, Outcome::Hidden, "\"Play\" is hidden"},
        {"faded out", [&] { panel->GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0); },
         Outcome::Hidden, "\"Play\" is hidden"},
        {"switched off", [&] { play->SetInteractable(false); }, Outcome::NotInteractable,
         "\"Play\" is not interactable"},
        {"in a group that lets taps through",
         [&] { panel->GetGameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false); },
         Outcome::NotInteractable, "not interactable"},
        {"moved off the screen",
         [&] {
             // 960 - 2000 puts the centre at y -1040, far below the screen's bottom edge.
             RectOf(*play).SetAnchoredPosition({0, -2000});
         },
         Outcome::OffScreen, "\"Play\" is off the screen"},
        {"under a dim",
         [&] {
             // Created on the canvas after the panel, so as a later sibling it lies on top and
             // takes the raycast.
             auto& dim = RectTransform::Create("Dim", canvas->GetRectTransform());
             dim.SetStretched();
             dim.GetGameObject().AddComponent<Image>();
         },
         Outcome::Covered, "\"Play\" is covered at its centre by \"Dim\""},
    };
    for (const Case& c : cases) {
        c.arrange();
        Frames();
        const UiTapper::Result r = tapper.TapSelectable(rt, "Play");
        EXPECT_EQ(r.outcome, c.outcome) << c.what << ": " << r.message;
        // Only a part of the message is matched, so a case may give just the words that matter.
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.what << ": " << r.message;
        EXPECT_TRUE(pointer.Idle()) << c.what << ": nothing queued";
        Run();
        EXPECT_TRUE(clicks.empty()) << c.what;
        // Put back for the next case.
        play->GetGameObject().SetActive(true);
        play->SetInteractable(true);
        RectOf(*play).SetAnchoredPosition({0, -200});
        // Two of the cases add a CanvasGroup; a leftover one would hide or disable Play in later
        // turns.
        if (auto* g = panel->GetGameObject().GetComponent<CanvasGroup>()) rt.Destroy(*g);
        if (GameObject* dim = rt.Find("Dim")) rt.Destroy(*dim);
        Frames();
    }
    EXPECT_EQ(tapper.TapPath(panel->GetGameObject(), "Window/Missing").outcome, Outcome::NotFound);
    EXPECT_EQ(tapper.TapSelectable(rt, "Nope").outcome, Outcome::NotFound);
    // The tap is accepted only if the loop restored everything, so this also guards the clean-up
    // above.
    EXPECT_TRUE(tapper.TapSelectable(rt, "Play")) << "and once all is put back, it taps";
}

}  // namespace
