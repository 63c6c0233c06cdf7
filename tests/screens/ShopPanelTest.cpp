/*
 * Checks the shop's prices, purchases, advert cell and no-thanks delay. OpenShop prepares the
 * skins and an exact crystal balance before it opens the panel, because the cells are offered and
 * priced from that state. The tests then click cells directly and compare the skin, the cell's
 * type and the balance. A cell is fetched again through Cell after an action, while skin pointers
 * taken earlier are kept for comparison.
 */
#include "screens/ShopPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "PanelFixture.h"
#include "progression/LevelRewardData.h"
#include "screens/PickUpItem.h"
#include "ui/ButtonController.h"
#include "ui/GameScenes.h"

namespace {

class ShopPanelTest : public PanelFixture {
protected:
    ShopPanelTest() { Write(3, 3); }

    // Three pop-it skins and one table skin closed; `onlyKind` opens every skin of the other kind.
    ShopPanel& OpenShop(int crystals, const char* onlyKind) {
        // Sets up both kinds again on every call, so a second round in the same test does not go
        // on with the first round's skins.
        InitBoth();
        if (std::string(onlyKind) == "PopIt") {
            Tables().EditOpenAll();
        } else {
            PopIts().EditOpenAll();
        }
        PopIts().UpdateData();
        Tables().UpdateData();
        // Empties the balance first, so the shop opens with exactly the crystals asked for,
        // whatever was there before.
        Hub().PlayerData()->SubtractCrystals(Hub().PlayerData()->Crystals());
        Hub().PlayerData()->AddCrystals(crystals);
        return Open<ShopPanel>(Game::GameScenes::ShopPanel);
    }
    PickUpItem& Cell(ShopPanel& shop, int i) {
        // at() throws on a bad index, so a shop with too few cells fails the test instead of
        // reading past the list.
        return *shop.PickUpItems().at(static_cast<std::size_t>(i)).Get();
    }
};

TEST_F(ShopPanelTest, TheSecondOfTwoSkinsOfOneKindCostsAHundredMoreAndOnlyWhatIsAffordableIsBought) {
    struct Case {
        const char* kind;
        int skinCount, backCount;
        int first, second;
    };
    // Both counts are set in each round, though just the one of the offered kind shows in the
    // prices: pop-its cost 100 and 200 at a skin count of 0, tables 300 and 400 at a back count of
    // 1.
    for (const Case c : {Case{"PopIt", 0, 1, 100, 200}, Case{"Table", 0, 1, 300, 400}}) {
        SCOPED_TRACE(c.kind);
        Hub().SetCurrentSkinCostCount(c.skinCount);
        Hub().SetCurrentBackCostCount(c.backCount);
        // Leaves 150 after the first purchase in both rounds: 250 - 100 for pop-its, 450 - 300 for
        // tables. That is too little for a second skin at 200 or 400.
        ShopPanel& shop = OpenShop(250 + (c.first - 100), c.kind);
        ASSERT_EQ(shop.PickUpItems().size(), 3u);
        EXPECT_EQ(Cell(shop, 0).Price(), c.first);
        EXPECT_EQ(Cell(shop, 1).Price(), c.second);
        BaseSkinItem* second = Cell(shop, 1).GetBaseSkinItem();

        BaseSkinItem* first = Cell(shop, 0).GetBaseSkinItem();
        Cell(shop, 0).OnClick();  // 150 left
        EXPECT_TRUE(first->IsOpen());
        EXPECT_EQ(Cell(shop, 0).pickUpItemType, PickUpItemType::Claimed);
        EXPECT_EQ(Hub().PlayerData()->Crystals(), 150);
        EXPECT_FALSE(Cell(shop, 1).IsAffordableLook());
        // A click on a cell that is too dear must change nothing: the skin stays closed, the cell
        // keeps its price type and the 150 remain.
        Cell(shop, 1).OnClick();
        EXPECT_FALSE(second->IsOpen());
        EXPECT_EQ(Cell(shop, 1).pickUpItemType, PickUpItemType::Coin);
        EXPECT_EQ(Hub().PlayerData()->Crystals(), 150);
        // The customize panel's prices stay where they were.
        EXPECT_EQ(Hub().CurrentSkinCostCount(), c.skinCount);
        EXPECT_EQ(Hub().CurrentBackCostCount(), c.backCount);
        Close(Game::GameScenes::ShopPanel);
        // The skin opened in this round would otherwise still be stored as open in the next one.
        Engine::Store::Get().Values().DeleteAll();
    }
}

TEST_F(ShopPanelTest, TheAdvertCellOpensItsSkinForNothingInItsOwnPlaceAndOpeningMovesTheLevelOn) {
    const int level = 1;
    ShopPanel& shop = OpenShop(0, "PopIt");
    // Opening the shop uses up a track entry by itself, before any cell is touched.
    EXPECT_EQ(Hub().PlayerData()->Level(), level + 1);
    EXPECT_EQ(Hub().LevelRewardData()->IndexLevelReward(), 1);
    PickUpItem& ads = Cell(shop, 2);
    ASSERT_EQ(ads.pickUpItemType, PickUpItemType::Ads);
    BaseSkinItem* skin = ads.GetBaseSkinItem();
    const int sibling = ads.GetGameObject().GetTransform().GetSiblingIndex();
    ads.AdReward();
    EXPECT_TRUE(skin->IsOpen());
    EXPECT_TRUE(skin->IsSelect());
    EXPECT_EQ(Hub().PlayerData()->Crystals(), 0);
    // Asked for again, since the claimed cell need not be the same object as the advert cell. The
    // sibling index below shows that it stands in the same place.
    PickUpItem& claimed = Cell(shop, 2);
    EXPECT_EQ(claimed.pickUpItemType, PickUpItemType::Claimed);
    EXPECT_EQ(claimed.GetBaseSkinItem(), skin);
    EXPECT_EQ(claimed.GetGameObject().GetTransform().GetSiblingIndex(), sibling);
    claimed.OnClick();  // a taken cell only refuses
    EXPECT_EQ(Cell(shop, 2).GetBaseSkinItem(), skin);
}

TEST_F(ShopPanelTest, TheNoThanksTextFadesInAfterItsDelayAndAnUnloadedShopFadesNothing) {
    ShopPanel& shop = OpenShop(0, "PopIt");
    auto* noThanks = m_rt.Find("No Thanks")->GetComponent<Quillmont::Core::Ui::ButtonController>();
    EXPECT_FALSE(noThanks->IsInteractable());
    // At 17 ms or more a frame, 90 frames last at least 1.53 s, past the 1.25 s that delay and
    // fade take together.
    StepRealTime(90);  // 1 s of delay and the 0.25 s fade
    EXPECT_TRUE(noThanks->IsInteractable());
    (void)shop;
    Close(Game::GameScenes::ShopPanel);
    // Opened and closed within a few frames, so the shop goes away while its delay is still
    // running.
    Open<ShopPanel>(Game::GameScenes::ShopPanel);
    Close(Game::GameScenes::ShopPanel);
    StepRealTime(90);  // the fade's routine went with its panel
    EXPECT_EQ(m_rt.Find("No Thanks"), nullptr);
}

}  // namespace
