/*
 * Drives UI tweens on a live runtime in fixed 0.1 s steps. One test checks that values pass
 * through a midpoint and land on their targets, the other that tweens end by an explicit kill or
 * with their target's destruction.
 */
#include "engine/ui/UiTweens.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTestSupport.h"

namespace {

using namespace Engine;
using UiTest::UiFixture;

class UiTweensTest : public UiFixture {
protected:
    // Steps whole 0.1 s frames until `seconds` is covered, so Run(0.5f) makes five steps.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 0.1f) rt.Step(0.1f);
    }
};

TEST_F(UiTweensTest, UiValuesReachTheirEnds) {
    auto& rect = Element("panel", Root(), {100, 100});
    auto& image = rect.GetGameObject().AddComponent<Image>();
    auto& group = rect.GetGameObject().AddComponent<CanvasGroup>();
    Tweens::AnchoredPosition(rect, {200, -50}, 0.5f);
    Tweens::SizeDelta(rect, {300, 20}, 0.5f);
    Tweens::Color(image, {1, 0, 0, 1}, 0.5f);
    Tweens::Fade(group, 0.2f, 0.5f);
    Tweens::FillAmount(image, 0.5f, 0.5f);
    rt.Step(0.1f);
    rt.Step(0.1f);
    // At most 0.2 s of the 0.5 s has passed, so x must lie strictly between its ends.
    const glm::vec2 midway = rect.AnchoredPosition();
    EXPECT_GT(midway.x, 0);
    EXPECT_LT(midway.x, 200);
    Run(1);
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(200, -50));
    EXPECT_EQ(rect.SizeDelta(), glm::vec2(300, 20));
    EXPECT_EQ(image.Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(group.Alpha(), 0.2f);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.5f);
    Tweens::Fade(image, 0, 0.3f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(image.Color().a, 0);
}

TEST_F(UiTweensTest, ATweenDiesWithItsTarget) {
    auto& rect = Element("panel", Root(), {100, 100});
    auto& image = rect.GetGameObject().AddComponent<Image>();
    TweenRef fade = Tweens::Fade(image, 0, 1);
    TweenRef move = Tweens::AnchoredPositionX(rect, 100, 1);
    rt.Step(0.1f);
    // The count is 1 because the fade targets the image, not the rect, though both share one
    // object.
    EXPECT_EQ(Tweens::KillAll(Handle<Object>(&rect)), 1);
    EXPECT_FALSE(move.IsActive());
    rt.Destroy(rect.GetGameObject());
    rt.Step(0.1f);
    rt.Step(0.1f);
    // Only three 0.1 s steps have run, so the one-second fade cannot have ended by finishing.
    EXPECT_FALSE(fade.IsActive());
}

}  // namespace
