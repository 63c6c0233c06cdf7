#include "effects/BonusLevelEffects.h"

#include <gtest/gtest.h>

#include "effects/UIGradient.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "progression/LevelBonusItemInfo.h"
#include "screens/BonusPanelData.h"
#include "screens/GamePanel.h"

namespace {

TEST(BonusLevelEffectsTest, TheBonusLookComesWithTheBonusLevelAndGoesWithTheLevelAfterIt) {
    Engine::Runtime rt;
    auto& camera = rt.CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
    camera.SetBackgroundColor({0.2f, 0.3f, 0.4f, 1.0f});
    auto& table = rt.CreateGameObject("Table");
    auto& canvas = rt.CreateGameObject("Bonus Background").AddComponent<Engine::Canvas>();
    auto& fill = Engine::RectTransform::Create("Fill", canvas.GetRectTransform());
    fill.GetGameObject().AddComponent<Engine::Image>();
    auto& gradient = fill.GetGameObject().AddComponent<UIGradient>();
    canvas.GetGameObject().SetActive(false);
    auto& effects = rt.CreateGameObject("Bonus Level Effects").AddComponent<BonusLevelEffects>();
    effects.Setup(&table, &canvas.GetGameObject(), &gradient);
    rt.Step(1 / 60.f);

    const auto* info = Engine::Assets::Load<LevelBonusItemInfo>("bonus/BonusLevel1");
    ASSERT_NE(info, nullptr);
    GamePanel::OnStartBonusLevel.Invoke(BonusPanelData{true, info});
    EXPECT_EQ(effects.BonusLevel(), info);
    EXPECT_FALSE(table.ActiveSelf());
    EXPECT_TRUE(canvas.GetGameObject().ActiveSelf());

    GamePanel::OnEndBonusLevel.Invoke();
    EXPECT_EQ(effects.BonusLevel(), nullptr);
    EXPECT_FALSE(effects.HasBackgroundEffect());
    EXPECT_TRUE(table.ActiveSelf());
    EXPECT_FALSE(canvas.GetGameObject().ActiveSelf());
    EXPECT_EQ(camera.BackgroundColor(), glm::vec4(1.0f));
}

}  // namespace
