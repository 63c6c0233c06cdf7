#include "effects/BonusLevelEffects.h"

#include <gtest/gtest.h>

#include "effects/UIGradient.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "progression/GradientConfig.h"
#include "progression/LevelBonusItemInfo.h"
#include "screens/BonusPanelData.h"
#include "screens/GamePanel.h"

namespace {

// The offer's gradient list cycles behind the toy as the camera's backdrop while the bonus level is
// played; the table, the backdrop and the background colour come back with the level after it.
TEST(BonusLevelEffectsTest, TheBonusLookComesWithTheBonusLevelAndGoesWithTheLevelAfterIt) {
    Engine::Runtime rt;
    auto& camera = rt.CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
    camera.SetBackgroundColor({0.2f, 0.3f, 0.4f, 1.0f});
    auto& table = rt.CreateGameObject("Table");
    auto& backdrop = rt.CreateGameObject("Backdrop Gradient");
    auto& gradient = backdrop.AddComponent<UIGradient>();
    backdrop.SetActive(false);
    auto& effects = rt.CreateGameObject("Bonus Level Effects").AddComponent<BonusLevelEffects>();
    effects.Setup(&table, &gradient);
    rt.Step(1 / 60.f);
    EXPECT_FALSE(camera.Backdrop().has_value());

    const auto* info = Engine::Assets::Load<LevelBonusItemInfo>("bonus/BonusLevel1");
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->GradientConfig(), nullptr);
    GamePanel::OnStartBonusLevel.Invoke(BonusPanelData{true, info});
    EXPECT_EQ(effects.BonusLevel(), info);
    EXPECT_FALSE(table.ActiveSelf());
    rt.Step(1 / 60.f);
    rt.Step(1 / 60.f);
    ASSERT_TRUE(camera.Backdrop().has_value());
    const auto& first = info->GradientConfig()->Gradients().front();
    // The list's first entry from the start, already blending towards the next.
    EXPECT_LT(glm::distance(camera.Backdrop()->to, glm::vec4(first.startColor)), 0.02f);
    EXPECT_LT(glm::distance(camera.Backdrop()->from, glm::vec4(first.endColor)), 0.02f);
    for (int i = 0; i < 90; ++i) rt.Step(1 / 60.f);
    EXPECT_GT(glm::distance(camera.Backdrop()->to, glm::vec4(first.startColor)), 0.05f) << "on to the next";

    GamePanel::OnEndBonusLevel.Invoke();
    rt.Step(1 / 60.f);
    EXPECT_EQ(effects.BonusLevel(), nullptr);
    EXPECT_FALSE(effects.HasBackgroundEffect());
    EXPECT_TRUE(table.ActiveSelf());
    EXPECT_FALSE(camera.Backdrop().has_value());
    EXPECT_FALSE(backdrop.ActiveSelf());
    EXPECT_EQ(camera.BackgroundColor(), glm::vec4(1.0f));
}

}  // namespace
