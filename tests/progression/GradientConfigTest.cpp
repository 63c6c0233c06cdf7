/*
 * Gradient lists are loaded from JSON, reached through a bonus record and played by a UIGradient,
 * whose colours are checked as the runtime is stepped. Other tests feed in lists that must be
 * refused at load time with a message naming the field, or build a list in code from random
 * colours. The content root is set in the fixture before any load, and time moves only when a test
 * calls Step.
 */
#include "progression/GradientConfig.h"

#include <gtest/gtest.h>

#include "effects/UIGradient.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "progression/LevelBonusItemInfo.h"

namespace {

class GradientConfigTest : public ::testing::Test {
protected:
    GradientConfigTest() { Engine::Assets::SetContentRoot(m_content.Root()); }

    Engine::Runtime m_rt;
    Engine::Testing::ContentFolder m_content;
};

TEST_F(GradientConfigTest, ABonusRecordsListDrivesTheBackgroundGradient) {
    // The first gradient leaves out its angle, which must then read as 0, while the second sets
    // 90.
    m_content.Write("gradients/spin.json", R"({"type": "GradientConfig", "lerpDuration": 2,
        "m_gradients": [{"startColor": [1, 0, 0, 1], "endColor": [0, 0, 1, 1]},
                        {"startColor": [0, 1, 0, 1], "endColor": [0, 0, 0, 1], "angle": 90}]})");
    m_content.Write("bonus/spin.json",
                    R"({"type": "LevelBonusItemInfo", "m_gradientConfig": "gradients/spin"})");
    const auto* info = Engine::Assets::Load<LevelBonusItemInfo>("bonus/spin");
    ASSERT_NE(info, nullptr);
    const GradientConfig* config = info->GradientConfig();
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->Gradients().size(), 2u);
    EXPECT_EQ(config->Gradients()[0].angle, 0.0f);
    EXPECT_EQ(config->Gradients()[1].angle, 90.0f);

    auto& rect = Engine::RectTransform::Create("background");
    rect.GetGameObject().AddComponent<Engine::Image>();
    auto& gradient = rect.GetGameObject().AddComponent<UIGradient>();
    // This frame runs before the colours are set, so it does not count towards the 2 second blend.
    m_rt.Step(0.25f);
    gradient.SetColors(*config);
    EXPECT_EQ(gradient.lerpTime, 2.0f);
    EXPECT_EQ(gradient.Color1(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(gradient.Color2(), glm::vec4(0, 0, 1, 1));
    // Eight steps of 0.25 make exactly 2 seconds, the lerpDuration. Since 0.25 has an exact binary
    // form the sum carries no rounding error, and the colours can be compared for equality with
    // the second gradient.
    for (int i = 0; i < 8; ++i) m_rt.Step(0.25f);
    EXPECT_EQ(gradient.Color1(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(gradient.Angle(), 90.0f);

    m_content.Write("bonus/plain.json", R"({"type": "LevelBonusItemInfo"})");
    EXPECT_EQ(Engine::Assets::Load<LevelBonusItemInfo>("bonus/plain")->GradientConfig(), nullptr);
}

TEST_F(GradientConfigTest, ListsThatCannotCycleAreRejectedNamingTheField) {
    // Each body breaks a single rule and keeps its other values valid, so the message can be tied
    // to one cause: an empty list, a channel of 2 where 1 is the limit, or a duration of 0.
    struct Case {
        const char* body;
        const char* message;
    } cases[] = {
        {R"("m_gradients": [], "lerpDuration": 2)", "m_gradients: expected at least one gradient"},
        {R"("m_gradients": [{"startColor": [1, 0, 0, 1], "endColor": [0, 0, 2, 1]}], "lerpDuration": 2)",
         "m_gradients[0].endColor: expected four channels between 0 and 1"},
        {R"("m_gradients": [{"startColor": [1, 0, 0, 1], "endColor": [0, 0, 1, 1]}], "lerpDuration": 0)",
         "lerpDuration: expected a duration above 0 seconds"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const std::string path = "gradients/bad" + std::to_string(n++);
        m_content.Write(path + ".json", std::string(R"({"type": "GradientConfig", )") + c.body + "}");
        Engine::LogCapture cap;
        EXPECT_EQ(Engine::Assets::Load<GradientConfig>(path), nullptr);
        EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, c.message));
    }
}

TEST_F(GradientConfigTest, AddRandomAppendsTwoColoursAtAngleZero) {
    // A fixed seed makes the drawn colours repeatable, which the final check that the two start
    // colours differ relies on.
    Engine::Random::InitState(7);
    GradientConfig config;
    config.AddRandom();
    config.AddRandom();
    ASSERT_EQ(config.Gradients().size(), 2u);
    for (const GradientData& g : config.Gradients()) {
        EXPECT_EQ(g.angle, 0.0f);
        // Covers red, green and blue; alpha is not random and is checked separately as 1.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(g.startColor[i], 0.0f);
            EXPECT_LE(g.endColor[i], 1.0f);
        }
        EXPECT_EQ(g.startColor.a, 1.0f);
    }
    EXPECT_NE(config.Gradients()[0].startColor, config.Gradients()[1].startColor);
}

}  // namespace
