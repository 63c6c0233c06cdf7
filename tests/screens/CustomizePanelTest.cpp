/*
 * Drives the skin panel through its real scene and checks what it shows (cell states, price,
 * chosen skin) against the crystals and skin data behind it. Each test calls Open first, which
 * writes the catalogues, loads the scene and leaves the panel ready. A test then acts through the
 * panel or its cells, or changes a skin directly and picks the tab again to repaint. Cell 0 holds
 * the start skin, so P(n) sits in cell n.
 */
#include "screens/CustomizePanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../progression/SkinFixture.h"
#include "engine/core/GameObject.h"
#include "engine/random/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "screens/CustomizePanelScene.h"
#include "screens/ShopItem.h"
#include "ui/ButtonController.h"
#include "ui/GameScenes.h"

namespace {

// The panel as its scene lays it out, over small catalogues, opened and past its opening wait.
class CustomizePanelTest : public SkinFixture {
protected:
    // The counts leave out the start skin: Open(3, 2, 0) gives four cells on the first tab and
    // three on the other.
    void Open(int popIts, int tables, int crystals) {
        WriteCatalogues(popIts, tables);
        InitBoth();
        Hub().PlayerData()->AddCrystals(crystals);
        CustomizePanelScene::Register();
        m_rt.Scenes().LoadSceneAsync(Game::GameScenes::CustomizePanel);
        Step(3);
        Engine::GameObject* root = m_rt.Find(Game::GameScenes::CustomizePanel);
        ASSERT_NE(root, nullptr);
        panel = root->GetComponent<CustomizePanel>();
        ASSERT_NE(panel, nullptr);
        panel->Init();
        panel->Show();
        // Forty frames are two thirds of a second, which outlasts the opening wait.
        Step(40);
        ASSERT_TRUE(panel->IsReady());
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) m_rt.Step(1.0f / 60.0f);
    }
    // The cells' states in display order, as letters: A(ctive) N(onActive) T(rial) L(ocked).
    std::string States() const {
        std::string out;
        // The enum's value indexes the letters, so their order must follow the enum's: 0 gives A
        // and 3 gives L.
        for (const auto& handle : panel->ShopItems())
            out += "ANTL"[static_cast<int>(handle->GetShopItemType())];
        return out;
    }
    ShopItem& Cell(int i) const { return *panel->ShopItems().at(static_cast<std::size_t>(i)).Get(); }
    std::string Cost() const { return m_rt.Find("Cost")->GetComponent<Engine::Text>()->GetText(); }

    CustomizePanel* panel = nullptr;
};

TEST_F(CustomizePanelTest, AFreshGameShowsTheStartSkinChosenAndTheRestLockedAtTheFirstPriceOnBothTabs) {
    Open(3, 2, 0);
    EXPECT_EQ(States(), "ALLL");
    EXPECT_EQ(Cell(0).GetBaseSkinItem()->Name(), "P0");
    EXPECT_EQ(Cost(), "100");
    panel->OnTabChanged(TabType::Backs);
    EXPECT_EQ(States(), "ALL");
    EXPECT_EQ(Cost(), "100");
}

TEST_F(CustomizePanelTest, TheTabsPricesFollowTheirOwnPurchases) {
    Open(4, 2, 1000);
    // The price climbs by 200 with each purchase: 100, 300 and 500 are paid, and the fourth skin,
    // still locked, costs 700.
    for (int i = 0; i < 3; ++i) panel->RandomUnlockItem();
    EXPECT_EQ(Cost(), "700");
    EXPECT_EQ(Hub().PlayerData()->Crystals(), 1000 - 100 - 300 - 500);
    panel->OnTabChanged(TabType::Backs);
    EXPECT_EQ(Cost(), "100");
}

TEST_F(CustomizePanelTest, ARandomUnlockNeedsThePriceAndOpensTheLastLockedSkinAsChosen) {
    struct Case {
        int crystals;
        bool opens;
    };
    for (const Case c : {Case{100, true}, Case{99, false}}) {
        SCOPED_TRACE(c.crystals);
        // With a single locked skin the random pick can only be P(1).
        Open(1, 1, c.crystals);
        panel->RandomUnlockItem();
        EXPECT_EQ(P(1).IsOpen(), c.opens);
        EXPECT_EQ(States(), c.opens ? "NA" : "AL");
        EXPECT_EQ(PopItShows(), c.opens ? "P1" : "P0");
        EXPECT_EQ(Hub().PlayerData()->Crystals(), c.opens ? 0 : 99);
        m_rt.Scenes().UnloadSceneAsync(Game::GameScenes::CustomizePanel);
        Step(3);
        // Both cases share one fixture, so the first one's purchase is wiped before the second,
        // which expects P(1) locked.
        Engine::Store::Get().Values().DeleteAll();
    }
}

TEST_F(CustomizePanelTest, ChoosingAnOwnedSkinMovesTheSelectionAndRepaintsAtOnce) {
    Open(2, 1, 0);
    P(2).Open();  // owned, and chosen in place of the start skin
    // P(2) was opened on the skin itself, so the tab is picked again to bring the cells up to
    // date.
    panel->OnTabChanged(TabType::Skins);
    ASSERT_EQ(States(), "NLA");
    Cell(0).OnClick();
    EXPECT_EQ(States(), "ALN");
    EXPECT_EQ(PopItShows(), "P0");
    EXPECT_TRUE(P(0).IsSelect());
    EXPECT_FALSE(P(2).IsSelect());
    Cell(1).OnClick();  // a locked cell does nothing
    EXPECT_EQ(States(), "ALN");
}

TEST_F(CustomizePanelTest, ATrialSkinWatchedForIsOwnedAndChosen) {
    Open(2, 1, 0);
    P(1).Try();
    panel->OnTabChanged(TabType::Skins);
    ASSERT_EQ(States(), "ATL");
    Cell(1).AdReward();
    EXPECT_EQ(States(), "NAL");
    EXPECT_TRUE(P(1).IsOpen());
    EXPECT_FALSE(P(1).IsTry());
    EXPECT_EQ(PopItShows(), "P1");
}

}  // namespace
