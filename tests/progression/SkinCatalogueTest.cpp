/*
 * Checks the rules of skin ownership, trial, selection and preview on a small catalogue pair
 * written by SkinFixture, then the hub's prices and random picks, and last the errors for broken
 * content files. Initialising a catalogue reads the flags in the store, so a test that plays a
 * returning player writes them before InitBoth. Selecting or previewing a skin shows on the shared
 * level materials, which the tests read back as skin names. Where a test forces skins open or
 * closed directly, it calls UpdateData before asking the hub about the locked pool.
 */
#include <gtest/gtest.h>
#include <set>

#include "SkinFixture.h"
#include "core/PlayerData.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/store/Store.h"

namespace {

using List = std::vector<std::string>;

class SkinCatalogueTest : public SkinFixture {
protected:
    // Gives P0 to P4 and T0 to T3: the counts leave out the start skins, so 4 and 3 skins are
    // locked at first.
    SkinCatalogueTest() { WriteCatalogues(4, 3); }
};

TEST_F(SkinCatalogueTest, AFirstStartOwnsAndShowsOnlyTheStartSkins) {
    InitBoth();
    EXPECT_EQ(Names(PopIts().GetOpenPopItSkinItems()), List{"P0"});
    EXPECT_EQ(Names(PopIts().GetClosePopSkinItems()), (List{"P1", "P2", "P3", "P4"}));
    EXPECT_EQ(Names(Tables().GetOpenTableSkinItems()), List{"T0"});
    EXPECT_EQ(PopIts().SelectedPopItSkinItem(), &P(0));
    EXPECT_EQ(Tables().SelectedTableSkinItem(), &T(0));
    // Init also writes the start skin's ownership and selection to the store, so the next run
    // finds them there.
    EXPECT_EQ(Engine::Store::Get().GetInt("Skin_open_P0"), 1);
    EXPECT_EQ(Engine::Store::Get().GetInt("Skin_select_T0"), 1);
    EXPECT_EQ(PopItShows(), "P0");
    EXPECT_EQ(TableShows(), "T0");
    // The total includes the start skin: 4 listed plus 1. Index counts the same way, with the
    // start skin at 0, so P3 has index 3.
    EXPECT_EQ(PopIts().AllSkinItemsNums(), 5);
    EXPECT_EQ(P(3).Index, 3);
}

TEST_F(SkinCatalogueTest, OpeningATrialSkinSelectsAndPaintsItDeselectingThePrevious) {
    InitBoth();
    P(2).Try();
    EXPECT_EQ(Names(PopIts().GetTryPopItSkinItems()), List{"P2"});
    // One call ends the trial, moves the selection and repaints the material. The lists checked
    // below are already up to date without a call to UpdateData.
    P(2).Open();
    EXPECT_FALSE(P(2).IsTry());
    EXPECT_FALSE(P(0).IsSelect());
    EXPECT_TRUE(P(2).IsSelect());
    EXPECT_EQ(Names(PopIts().GetOpenPopItSkinItems()), (List{"P0", "P2"}));
    EXPECT_TRUE(PopIts().GetTryPopItSkinItems().empty());
    EXPECT_EQ(PopItShows(), "P2");
    // The table is another catalogue: untouched.
    EXPECT_EQ(TableShows(), "T0");
    EXPECT_TRUE(T(0).IsSelect());
}

TEST_F(SkinCatalogueTest, APreviewReturnsToTheSelectedSkin) {
    InitBoth();
    // A preview touches the material only. The selection stays with T0, which is how
    // ReturnSelected knows what to paint back.
    T(3).TrySelect();
    EXPECT_EQ(TableShows(), "T3");
    EXPECT_EQ(Tables().SelectedTableSkinItem(), &T(0));
    EXPECT_FALSE(T(3).IsSelect());
    Tables().ReturnSelected();
    EXPECT_EQ(TableShows(), "T0");
}

TEST_F(SkinCatalogueTest, AStoredSelectionOfASkinNoLongerThereFallsBackToTheStartSkin) {
    // An earlier run selected a skin that this build's catalogue no longer lists.
    Engine::Store::Get().SetInt("Skin_open_P0", 1);
    // With P0 owned but not selected, and the selected skin not in the catalogue, no listed skin
    // carries the selection mark. That is the state the fallback is for.
    Engine::Store::Get().SetInt("Skin_select_P0", 0);
    Engine::Store::Get().SetInt("Skin_open_Retired", 1);
    Engine::Store::Get().SetInt("Skin_select_Retired", 1);
    // Created before InitBoth, since the warning is logged during initialisation.
    Engine::LogCapture cap;
    InitBoth();
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning,
                             "no owned skin is marked selected; using the start skin \"P0\""));
    EXPECT_EQ(PopIts().SelectedPopItSkinItem(), &P(0));
    // The fallback also sets the selection mark on the start skin.
    EXPECT_TRUE(P(0).IsSelect());
    EXPECT_EQ(PopItShows(), "P0");
}

TEST_F(SkinCatalogueTest, PricesRiseByKindAndAFailedPurchaseChangesNothing) {
    InitBoth();
    PlayerData& player = *Hub().PlayerData();
    // 1099 crystals: enough for three skins at 100, 300 and 500 and one background at 100, with 99
    // left over.
    player.AddCrystals(100 + 300 + 500 + 100 + 99);
    int paid = 0;
    for (int expected : {100, 300, 500}) {
        // The price is read before each purchase; a successful one moves it to the next step, so
        // it stands at 700 after the third.
        EXPECT_EQ(Hub().GetCurSkinCost(), expected);
        Hub().BuySkinConsumeCrystal([&] { ++paid; }, [] { ADD_FAILURE() << "could pay"; });
    }
    EXPECT_EQ(Hub().GetCurSkinCost(), 700);
    // Backgrounds have a price step of their own: three skins bought, and the first background
    // still costs 100.
    EXPECT_EQ(Hub().GetCurBackCost(), 100);
    Hub().BuyBackConsumeCrystal([&] { ++paid; }, {});
    EXPECT_EQ(paid, 4);
    EXPECT_EQ(player.Crystals(), 99);

    bool failed = false;
    Hub().BuyBackConsumeCrystal([] { ADD_FAILURE() << "99 crystals paid 300"; }, [&] { failed = true; });
    // The flag is read straight after the call, so the failure callback has to run before the
    // purchase returns.
    EXPECT_TRUE(failed);
    EXPECT_EQ(player.Crystals(), 99);
    // Still one background bought: a refused purchase takes no crystals and does not raise the
    // price either.
    EXPECT_EQ(Hub().CurrentBackCostCount(), 1);
}

TEST_F(SkinCatalogueTest, TheLockedPoolOffersAShopOnlyWithThreeLockedSkins) {
    InitBoth();
    for (int i = 1; i <= 4; ++i) P(i).DebugOpen();
    for (int i = 1; i <= 3; ++i) T(i).DebugOpen();
    // The skins were opened one by one, so both catalogues have to refresh their lists before the
    // hub counts what is locked.
    PopIts().UpdateData();
    Tables().UpdateData();
    EXPECT_FALSE(Hub().CanShowSingleReward());
    EXPECT_EQ(Hub().GetRandomItem(), nullptr);

    // Two locked skins, one from each catalogue: enough for a single reward but one short of a
    // shop, which gets an empty optional instead of a shorter offer.
    P(1).Close();
    T(2).Close();
    PopIts().UpdateData();
    Tables().UpdateData();
    EXPECT_TRUE(Hub().CanShowSingleReward());
    EXPECT_FALSE(Hub().CanShowShop());
    EXPECT_FALSE(Hub().GetRandomItems().has_value());

    T(3).Close();
    // Only the table catalogue changed, so only that one is refreshed.
    Tables().UpdateData();
    Engine::Random::InitState(3);
    ASSERT_TRUE(Hub().CanShowShop());
    const auto three = Hub().GetRandomItems();
    ASSERT_TRUE(three.has_value());
    // With exactly three skins locked the offer must be all of them. Comparing as sets ignores the
    // random order, and a skin offered twice would leave a set of two and fail.
    EXPECT_EQ(std::set<BaseSkinItem*>(three->begin(), three->end()),
              (std::set<BaseSkinItem*>{&P(1), &T(2), &T(3)}));
}

}  // namespace

namespace {

// Designer mistakes in the catalogue and track files are refused at load, naming file and field.
class SkinContentErrorTest : public SkinFixture {
protected:
    // Provides the skins and the bonus level that the broken files refer to, so that the mistake
    // under test is the only one in each file.
    SkinContentErrorTest() { WriteCatalogues(2, 1); }

    // A track that loads, but for what `change` adds (a later key wins) and the single rule's kind.
    static std::string TrackFile(const std::string& change, const char* singleKind = "Single") {
        // The text in `change` is pasted just before the closing brace, so it has to start with a
        // comma.
        return std::string(R"({"type": "LevelRewardData", "m_typeVersion": "WithBonus",
            "m_defaultSingleReward": {"m_typeReward": ")") +
               singleKind + R"("}, "m_defaultShop": {"m_typeReward": "Shop"},
            "m_defaultBonus": {"m_typeReward": "Bonus"}, "m_defaultColors": {"m_typeReward": "Colors"},
            "m_levelRewardItems": [], "m_levelBonusRewardItems": ["bonus/B1"])" +
               change + "}";
    }
};

TEST_F(SkinContentErrorTest, BadCataloguesAndTracksAreRefusedNamingTheField) {
    struct Case {
        const char* file;
        std::string body;
        // Only a part of the logged line has to match. Indexes in it count from zero, so the
        // second mention of a skin is reported at [1].
        const char* message;
    } cases[] = {
        {"bad/twice", R"({"type": "PopItSkinData", "m_matPopit": "PopIt", "m_popItSkinStartItem": "skins/P0",
            "m_popItSkinItems": ["skins/P1", "skins/P1"]})",
         "m_popItSkinItems[1]: \"skins/P1\" is listed twice (or is the start skin)"},
        {"bad/material",
         R"({"type": "TableSkinData", "m_matTable": "Wood", "m_tableSkinStartItem": "skins/T0",
            "m_tableSkinItems": []})",
         "m_matTable: expected the name of a shared level material"},
        {"bad/default", TrackFile("", "Shop"),
         "m_defaultSingleReward.m_typeReward: expected \"Single\" for this rule's default entry"},
        {"bad/interval", TrackFile(R"(, "m_intervalLevelShop": 0)"),
         "m_intervalLevelShop: expected an interval of 1 level or more"},
        {"bad/kind", TrackFile(R"(, "m_levelRewardItems": [{"m_typeReward": "Gift", "m_needLevel": 3}])"),
         "m_levelRewardItems[0].m_typeReward: expected one of \"Single\""},
        {"bad/nobonus", TrackFile(R"(, "m_levelBonusRewardItems": [])"),
         "m_levelBonusRewardItems: expected at least one bonus level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        m_content.Write(std::string(c.file) + ".json", c.body);
        // A new capture for each case, so a message logged for an earlier file cannot satisfy this
        // one.
        Engine::LogCapture cap;
        // Loaded through the base type, which lets one table hold catalogue and track files alike.
        // A refused file gives null as well as the error.
        EXPECT_EQ(Engine::Assets::Load<Engine::DataAsset>(c.file), nullptr);
        EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, c.message));
    }
}

}  // namespace
