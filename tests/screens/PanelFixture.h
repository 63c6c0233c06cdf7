/*
 * Lets a test open a reward panel by its scene name and drive it directly, over content written
 * for that test. Write comes first: it lays down the catalogues and the reward track, initialises
 * the skin data from them and registers the panel scenes. Open then loads one of those scenes,
 * gives it frames to appear and calls Init and Show on the panel, and Close unloads it again. The
 * touch-lock event is mirrored into touchLocked, so a test can see whether the open panel blocks
 * touches.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../progression/SkinFixture.h"
#include "core/StoredKeys.h"
#include "engine/core/GameObject.h"
#include "engine/events/Subscription.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/TouchLock.h"
#include "screens/BonusLevelPanelScene.h"
#include "screens/CustomizePanelScene.h"
#include "screens/RateUsPanelScene.h"
#include "screens/ShopPanelScene.h"
#include "screens/SingleRewardPanelScene.h"

// The reward screens as their scenes lay them out, over small catalogues (pop-it skins P0 to P<n>,
// table skins T0 to T<m>) and a reward track of single rewards.
class PanelFixture : public SkinFixture {
protected:
    void Write(int popIts, int tables) {
        WriteCatalogues(popIts, tables);
        m_content.Write("Track.json", R"({"type": "LevelRewardData", "m_typeVersion": "WithBonus",
            "m_defaultSingleReward": {"m_typeReward": "Single"}, "m_defaultShop": {"m_typeReward": "Shop"},
            "m_defaultBonus": {"m_typeReward": "Bonus"}, "m_defaultColors": {"m_typeReward": "Colors"},
            "m_levelBonusRewardItems": ["bonus/B1", "bonus/B2"], "m_levelRewardItems": [
            {"m_typeReward": "Single", "m_needLevel": 1}, {"m_typeReward": "Single", "m_needLevel": 2},
            {"m_typeReward": "Single", "m_needLevel": 3}]})");
        m_content.Write("Ui Data Config.json", R"({"type": "UiDataConfig"})");
        InitBoth();
        CustomizePanelScene::Register();
        SingleRewardPanelScene::Register();
        RateUsPanelScene::Register();
        ShopPanelScene::Register();
        BonusLevelPanelScene::Register();
        // The handler writes into this fixture, so its subscription is kept in a member beside the
        // flag.
        m_touchLock = TouchLock::OnSuccessTouch.Subscribe([this](bool locked) { touchLocked = locked; });
    }

    // Loads the panel's scene and opens it as the panel manager would.
    template <class Panel>
    Panel& Open(const char* name) {
        m_rt.Scenes().LoadSceneAsync(name);
        // The load is asynchronous; these frames let it finish before the root is looked up.
        Step(3);
        Engine::GameObject* root = m_rt.Find(name);
        EXPECT_NE(root, nullptr);
        auto* panel = root->GetComponent<Panel>();
        panel->Init();
        panel->Show();
        return *panel;
    }
    void Close(const char* name) {
        m_rt.Scenes().UnloadSceneAsync(name);
        Step(3);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) m_rt.Step(1.0f / 60.0f);
    }
    // Animation ends are watched on the wall clock.
    void StepRealTime(int frames) {
        // Each sleep is a little longer than the 16.7 ms step, so the wall clock does not fall
        // behind: 60 frames take at least 1.02 s.
        for (int i = 0; i < frames; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(17));
            m_rt.Step(1.0f / 60.0f);
        }
    }
    int StoredLevel() { return Engine::Store::Get().GetInt(StoredKeys::kPlayerLevel, 1); }

    bool touchLocked = false;

private:
    Engine::Subscription m_touchLock;
};
