/*
 * Checks how SafeArea turns the screen's safe rectangle into anchors for the RectTransform it sits
 * on. Each side's inset is multiplied by its own factor and divided by the screen size. If nothing
 * remains to keep clear, the authored anchors stay; otherwise all four are replaced. The fit
 * happens when the component is enabled, so the screen and the factors have to be set before that.
 */
#include "ui/SafeArea.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace {

using Quillmont::Core::Ui::SafeArea;

// A factor of 1 keeps the whole inset clear and 0 ignores it.
struct Factors {
    float left = 1, right = 1, top = 1, bottom = 1;
};

class SafeAreaTest : public ::testing::Test {
protected:
    // Must stay the first member, because the screen is taken from it and the rect is created
    // while it is running.
    Engine::Runtime rt;
    Engine::Screen& screen = rt.Module<Engine::Screen>();
    Engine::RectTransform& rect = Engine::RectTransform::Create("content");

    void SetUp() override {
        screen.SetSize(1080, 2400);
        // Authored anchors, to tell "left alone" from "set to the whole screen".
        rect.SetAnchors({0.1f, 0.2f}, {0.9f, 0.8f});
    }

    // Adds the component with its factors in place before it is enabled, as a loaded template has.
    SafeArea& AddSafeArea(Factors f = {}) {
        // The batch holds back enabling until it goes out of scope at the return. Without it the
        // component would fit itself with its default factors before the setters run.
        Engine::Runtime::LifecycleBatch batch(rt);
        auto& safeArea = rect.GetGameObject().AddComponent<SafeArea>();
        safeArea.SetLeftNotSafeAreaMultiplier(f.left);
        safeArea.SetRightNotSafeAreaMultiplier(f.right);
        safeArea.SetTopNotSafeAreaMultiplier(f.top);
        safeArea.SetBottomNotSafeAreaMultiplier(f.bottom);
        return safeArea;
    }

    void ExpectAnchors(glm::vec2 min, glm::vec2 max) {
        EXPECT_FLOAT_EQ(rect.AnchorMin().x, min.x);
        EXPECT_FLOAT_EQ(rect.AnchorMin().y, min.y);
        EXPECT_FLOAT_EQ(rect.AnchorMax().x, max.x);
        EXPECT_FLOAT_EQ(rect.AnchorMax().y, max.y);
    }
};

TEST_F(SafeAreaTest, WholeScreenLeavesTheAnchorsAlone) {
    screen.SetSafeArea({0, 0, 1080, 2400});
    AddSafeArea();
    ExpectAnchors({0.1f, 0.2f}, {0.9f, 0.8f});
}

TEST_F(SafeAreaTest, ZeroFactorsIgnoreAnyInsets) {
    screen.SetSafeArea({30, 50, 1010, 2270});
    AddSafeArea({0, 0, 0, 0});
    ExpectAnchors({0.1f, 0.2f}, {0.9f, 0.8f});
}

TEST_F(SafeAreaTest, HalfOfATopNotchIsKeptClear) {
    // The rectangle is x, y, width and height with y counted from the bottom, so a height of 2320
    // leaves 80 pixels at the top. Half of that is 40, which puts the upper anchor at 2360/2400.
    screen.SetSafeArea({0, 0, 1080, 2400 - 80});
    AddSafeArea({.top = 0.5f});
    ExpectAnchors({0, 0}, {1, (2400.0f - 40) / 2400});
}

TEST_F(SafeAreaTest, EverySideUsesItsOwnInsetAndFactor) {
    // Insets: left 30, bottom 50, right 40, top 80.
    screen.SetSafeArea({30, 50, 1080 - 30 - 40, 2400 - 50 - 80});
    AddSafeArea({.left = 1, .right = 0.5f, .top = 0.25f, .bottom = 2});
    // Left is 30 x 1 = 30, bottom 50 x 2 = 100, right 40 x 0.5 = 20 and top 80 x 0.25 = 20, each
    // divided by the screen's width or height.
    ExpectAnchors({30.0f / 1080, 100.0f / 2400}, {(1080.0f - 20) / 1080, (2400.0f - 20) / 2400});
}

TEST_F(SafeAreaTest, FitsWhenEnabledNotEveryFrame) {
    screen.SetSafeArea({0, 0, 1080, 2400 - 80});
    SafeArea& safeArea = AddSafeArea();
    ExpectAnchors({0, 0}, {1, 2320.0f / 2400});

    // The inset moves from the top to the bottom. A frame alone must not pick that up, whereas
    // disabling and enabling again does.
    screen.SetSafeArea({0, 100, 1080, 2300});
    rt.Step(1 / 60.0f);
    ExpectAnchors({0, 0}, {1, 2320.0f / 2400});

    safeArea.SetEnabled(false);
    safeArea.SetEnabled(true);
    ExpectAnchors({0, 100.0f / 2400}, {1, 1});
}

}  // namespace
