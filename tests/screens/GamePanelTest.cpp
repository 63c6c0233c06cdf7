#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "../core/ScopedStoreKeys.h"
#include "boot/BootScenes.h"
#include "boot/InitHelper.h"
#include "core/StoredKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Store.h"
#include "engine/time/Clock.h"
#include "engine/ui/Text.h"
#include "gameplay/LevelController.h"
#include "screens/GamePanel.h"
#include "sdk/OrvSdk.h"
#include "ui/GameScenes.h"
#include "ui/UiPanelBase.h"

namespace {

constexpr float kFrame = 1 / 60.f;

// The in-level panel of the booted game, on its first level.
class GamePanelTest : public ::testing::Test {
protected:
    GamePanelTest() {
        Game::BootScenes::Register();
        Quillmont::Core::InitHelper::Init();
        rt.Scenes().LoadSceneAsync(Game::BootScenes::kLoading);
        for (int i = 0; i < 60 * 20 && !Panel(); ++i) Step(1);
        Step(60);
    }
    GamePanel* Panel() { return rt.FindObjectOfType<GamePanel>(); }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            rt.Step(kFrame);
            clock->Advance(kFrame);
        }
    }
    int Crystals() { return Engine::Store::Get().GetInt(StoredKeys::kPlayerCrystals, 0); }

    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
    CoreTesting::ScopedStoreKeys keys{StoredKeys::kPlayerLevel, StoredKeys::kPlayerCrystals,
                                      StoredKeys::kFirstSettle};
};

// Each grade pays its crystals (1, 2, 3) once per chain, its banner replaces the one before, and
// every banner is gone shortly after the last one's two seconds.
TEST_F(GamePanelTest, ComboGradesPayOncePerChainAndTheirBannersGoTwoSecondsAfterTheLast) {
    GamePanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    const int before = Crystals();
    struct Case {
        const char* what;
        int grade;  // -1: the chain breaks
        int paid;   // crystals credited at once
        int shown;  // the banner showing afterwards
    };
    const Case cases[] = {
        {"grade 0", 0, 1, 0}, {"grade 1", 1, 2, 1},           {"grade 1 again in the same chain", 1, 0, 1},
        {"grade 2", 2, 3, 2}, {"the chain breaks", -1, 0, 2}, {"grade 1 in a new chain", 1, 2, 1},
    };
    int total = before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.grade < 0) {
            LevelController::OnExitCombo.Invoke();
        } else {
            LevelController::OnCombo.Invoke(c.grade);
        }
        total += c.paid;
        EXPECT_EQ(Crystals(), total);
        EXPECT_EQ(panel->ComboShown(), c.shown);
        Step(30);  // half a second between grades
    }
    // The last banner came 0.5 s ago: still up at 1.9 s, gone once it has shrunk away.
    Step(80);
    EXPECT_EQ(panel->ComboShown(), 1);
    Step(10 + static_cast<int>(GamePanel::kComboAwaySeconds * 60) + 2);
    EXPECT_EQ(panel->ComboShown(), -1);
}

// The banner and the small video belong to the start screen: the customize panel opened from it
// does not sit under them.
TEST_F(GamePanelTest, TheCustomizePanelOpensWithoutTheStartScreensAdverts) {
    GamePanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    rt.Module<OrvSdk>().SetSettings(OrvSettings{});  // every advert ready at once
    Step(5);
    OrvSdk& ads = rt.Module<OrvSdk>();
    ASSERT_NE(ads.Rectangle("banner"), nullptr);
    ASSERT_NE(ads.Rectangle("mini_video"), nullptr);
    panel->CustomizeButtonClick();
    Quillmont::Core::Ui::UiPanelBase* customize = nullptr;
    for (int i = 0; i < 120 && !customize; ++i) {
        Step(1);
        Engine::GameObject* root = rt.Find(Game::GameScenes::CustomizePanel);
        customize = root ? root->GetComponent<Quillmont::Core::Ui::UiPanelBase>() : nullptr;
    }
    ASSERT_NE(customize, nullptr);
    Step(5);
    EXPECT_EQ(ads.Rectangle("banner"), nullptr);
    EXPECT_EQ(ads.Rectangle("mini_video"), nullptr);
}

// The tip breathes between its full size and a little more on every start screen, also after the
// first tap switched it off: a clip's scale and the breathing do not mix.
TEST_F(GamePanelTest, TheTipBreathesAtItsFullSizeOnEveryStartScreen) {
    GamePanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    Engine::Transform& tip = panel->tip->GetTransform();
    // "点击开始" as drawn, against the safe area that holds the tip.
    const Engine::Transform& label = panel->tip->GetComponentInChildren<Engine::Text>()->GetTransform();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "the first start screen" : "the next level's");
        Step(40);  // the start screen's show
        float low = 10.0f, high = 0.0f;
        for (int i = 0; i < 120; ++i) {
            Step(1);
            const float scale = label.LossyScale().x / tip.Parent()->LossyScale().x;
            low = std::min(low, scale);
            high = std::max(high, scale);
        }
        EXPECT_GE(low, 0.99f);
        EXPECT_LE(high, 1.09f);
        EXPECT_GT(high - low, 0.04f) << "breathing";
        // As at the first tap, then as the next level's panel starts again.
        panel->tip->SetActive(false);
        Step(2);
        panel->Init();
    }
}

}  // namespace
