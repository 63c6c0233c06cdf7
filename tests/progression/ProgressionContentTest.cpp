/*
 * Runs the shipped skins and reward tracks through the calls the game makes, so a content edit
 * that would leave a player without a reward fails here. The store is the shared state: tests
 * write the level into it, the reward track answers with the entry due, and opening a skin shrinks
 * the locked pool that later levels draw from. One group of tests checks the loaded data directly,
 * another plays sixty levels through Walk, and a third boots the real game scene and looks at the
 * two level materials. Anything the boot should see has to be in the store or the service
 * container before Boot is called.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "boot/BootScenes.h"
#include "boot/GameManager.h"
#include "boot/InitHelper.h"
#include "core/PlayerData.h"
#include "core/game/DataManager.h"
#include "engine/assets/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/random/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceContainer.h"
#include "engine/store/Store.h"
#include "engine/ui/sprites/SpriteLibrary.h"
#include "gameplay/LevelData.h"
#include "gameplay/LevelMaterials.h"
#include "platform/SoundData.h"
#include "progression/LevelColorsItemInfo.h"
#include "progression/LevelRewardData.h"
#include "progression/PopItSkinData.h"
#include "progression/StartSkins.h"
#include "progression/TableSkinData.h"
#include "screens/UiDataConfig.h"

// Checks the shipped skins and reward tracks (content/) the way the game uses them.
namespace {

class ProgressionContentTest : public ::testing::Test {
protected:
    // Starts from an empty store, because levels and skin flags left by another test would change
    // which rewards are due and which skins are locked. The runtime member is already built when
    // this body runs, and is still alive when the destructor empties the store again.
    ProgressionContentTest() { Engine::Store::Get().Values().DeleteAll(); }
    ~ProgressionContentTest() override { Engine::Store::Get().Values().DeleteAll(); }

    // Throws instead of asserting because it returns a reference: the fatal gtest assertions only
    // work in functions that return void. The test framework reports the exception as a failure of
    // the running test.
    Game::DataManager& Hub() {
        Game::DataManager* hub = Engine::Assets::Load<Game::DataManager>(Game::DataManager::kAssetPath);
        if (!hub) throw std::runtime_error("no data hub");
        return *hub;
    }

    // Plays levels 1 to 60 under the track, taking every entry that falls due (a single reward's
    // skin, one skin of a shop); returns the kind due at each level, "" for none.
    std::map<int, std::string> Walk(LevelRewardData& track, ::TypeVersion version) {
        // The version comes first, then both catalogues are initialised from the store. On an
        // empty store that leaves only the start skins owned, so the walk begins with the largest
        // locked pool.
        track.SetGameVersion(version);
        Hub().PopItSkinData()->Init();
        Hub().TableSkinData()->Init();
        std::map<int, std::string> due;
        for (int level = 1; level <= 60; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            // GetLevelRewardItem takes no level, so the current one reaches the track through the
            // store and must be written before the query.
            Engine::Store::Get().SetInt("Player_level", level);
            // The pool is checked at every level, not only where a shop is due, and before this
            // level's skin is taken. These are non-fatal checks since the function returns a map.
            EXPECT_TRUE(Hub().CanShowShop()) << "fewer than 3 locked skins for the shop";
            EXPECT_TRUE(Hub().CanShowSingleReward());
            LevelRewardItem* entry = track.GetLevelRewardItem();
            // Every level gets a map entry, even an empty one, so callers can use at() for 1 to 60
            // without it throwing.
            due[level] = entry ? std::string(ToString(entry->TypeReward())) : "";
            // Skipping the rest also skips the step of the reward index: it moves on only after an
            // entry was due and taken.
            if (!entry) continue;
            if (entry->IsTypeRewardSingle()) {
                // Fetched once and kept, so the skin that is checked is the same one that is
                // opened.
                BaseSkinItem* skin = entry->Reward();
                EXPECT_NE(skin, nullptr) << "a single reward with nothing to give";
                if (skin) skin->Open();
            } else if (entry->IsTypeRewardShop()) {
                const auto offers = entry->ShopRewards();
                EXPECT_EQ(offers.size(), 3u);
                // A shop shows three skins but uses up one. On the with-bonus track the sixty
                // levels hold 7 singles and 7 shops, so at most 14 skins are opened; with 15
                // pop-it and 10 table skins at least 11 remain locked.
                if (!offers.empty()) offers.front()->Open();
            } else if (entry->IsTypeRewardBonus()) {
                EXPECT_NE(entry->BonusReward(), nullptr);
            } else if (entry->IsTypeRewardColors()) {
                EXPECT_NE(entry->ColorsReward(), nullptr);
            }
            // Moves the track past the entry just taken. It comes last because the reward getters
            // above are asked about the entry that is still current.
            track.AddIndexLevelReward();
        }
        return due;
    }

    // Boots the application into the game scene and runs its first frames.
    void Boot() {
        // Scenes are registered before the loading scene is asked for by name.
        Game::BootScenes::Register();
        Quillmont::Core::InitHelper::Init();
        m_rt.Scenes().LoadSceneAsync(Game::BootScenes::kLoading);
        // Waits at most 600 frames, ten seconds of game time, and stops as soon as the game
        // manager exists.
        for (int frame = 0; frame < 600 && !GameManager::Instance(); ++frame) m_rt.Step(1 / 60.0f);
        ASSERT_NE(GameManager::Instance(), nullptr);
        // A few more frames let the scene's first updates run before a test looks at the
        // materials.
        for (int frame = 0; frame < 3; ++frame) m_rt.Step(1 / 60.0f);
    }
    static Engine::TexturePtr Shown(const Engine::MaterialPtr& material) { return material->MainTexture(); }

    Engine::Runtime m_rt;
};

TEST_F(ProgressionContentTest, TheGameStartsInTheStartSkinsAndPreviewsASingleRewardWhenOneIsDue) {
    // Level 4 is where the first single reward falls due. It is stored before Boot so that the
    // first level is already built for it.
    Engine::Store::Get().SetInt("Player_level", 4);
    Boot();
    const PopItSkinData& popIts = *Hub().PopItSkinData();
    const TableSkinData& tables = *Hub().TableSkinData();
    // The preview changes only what a material shows: both catalogues must still report their
    // start skin as selected.
    EXPECT_EQ(popIts.SelectedPopItSkinItem(), popIts.StartItem());
    EXPECT_EQ(tables.SelectedTableSkinItem(), tables.StartItem());
    // Level 4's single reward shows on its material; the other shows its start skin.
    const BaseSkinItem* preview = Hub().LevelRewardData()->TrySelected();
    ASSERT_NE(preview, nullptr);
    // The rewarded skin may come from either catalogue, so its type decides which material should
    // show the preview and which should have kept its start skin.
    const bool isTable = dynamic_cast<const TableSkinItem*>(preview) != nullptr;
    EXPECT_EQ(Shown(isTable ? LevelMaterials::Get().Table() : LevelMaterials::Get().PopIt()),
              preview->TexSkin());
    EXPECT_EQ(Shown(isTable ? LevelMaterials::Get().PopIt() : LevelMaterials::Get().Table()),
              isTable ? popIts.StartItem()->TexSkin() : tables.StartItem()->TexSkin());
}

TEST_F(ProgressionContentTest, SkinsAskedForAtStartShowOnTheFirstLevelAndAreNotStored) {
    Engine::Store::Get().SetInt("Player_level", 7);
    // Bound before Boot so that the request is there when the first level is set up. The first
    // name is looked up among the pop-it skins, the second among the table skins.
    m_rt.Module<Engine::ServiceContainer>().BindInstance(
        std::make_shared<StartSkins>(StartSkins{"Galaxy", "Marble"}));
    Boot();
    EXPECT_EQ(Shown(LevelMaterials::Get().PopIt()), Hub().PopItSkinData()->Find("Galaxy")->TexSkin());
    EXPECT_EQ(Shown(LevelMaterials::Get().Table()), Hub().TableSkinData()->Find("Marble")->TexSkin());
    // A requested skin is only shown for this run. Neither a selection nor an ownership flag may
    // reach the store, or the player would keep a skin that was not earned.
    EXPECT_FALSE(Engine::Store::Get().HasKey("Skin_select_Galaxy"));
    EXPECT_FALSE(Engine::Store::Get().HasKey("Skin_open_Marble"));
}

TEST_F(ProgressionContentTest, TheHubsAssetsAllLoad) {
    Game::DataManager& hub = Hub();
    EXPECT_NE(hub.LevelData(), nullptr);
    EXPECT_NE(hub.SoundData(), nullptr);
    EXPECT_NE(hub.UiDataConfig(), nullptr);
    EXPECT_NE(hub.PopItSkinData(), nullptr);
    EXPECT_NE(hub.TableSkinData(), nullptr);
    EXPECT_NE(hub.LevelRewardDataBase(), nullptr);
    EXPECT_NE(hub.LevelRewardDataWithBonus(), nullptr);
    EXPECT_NE(hub.LevelRewardDataWithoutCurrency(), nullptr);
    // The game's current track is the with-bonus one. The level table further down and the preview
    // test at level 4 rest on this.
    EXPECT_EQ(hub.LevelRewardData(), hub.LevelRewardDataWithBonus());
}

TEST_F(ProgressionContentTest, EverySkinHasAUniqueNameATextureAndAnIcon) {
    const PopItSkinData& popIts = *Hub().PopItSkinData();
    const TableSkinData& tables = *Hub().TableSkinData();
    // The lower bounds keep the locked pool large enough for sixty levels of rewards, which use up
    // to 14 skins on the with-bonus track.
    EXPECT_GE(popIts.Items().size(), 15u);
    EXPECT_GE(tables.Items().size(), 10u);
    // Items() leaves out the start skins, so they are added by hand; otherwise a listed skin could
    // share a start skin's name unnoticed.
    std::vector<const BaseSkinItem*> all{popIts.StartItem(), tables.StartItem()};
    all.insert(all.end(), popIts.Items().begin(), popIts.Items().end());
    all.insert(all.end(), tables.Items().begin(), tables.Items().end());
    std::set<std::string> names;
    for (const BaseSkinItem* skin : all) {
        SCOPED_TRACE(skin->Path());
        // The name is the store key's tail: unique across both catalogues.
        EXPECT_TRUE(names.insert(skin->Name()).second) << "the name " << skin->Name() << " is taken";
        EXPECT_NE(skin->TexSkin(), nullptr);
        // Fatal, because the next check loads the icon by this path.
        ASSERT_FALSE(skin->IconSkinPath().empty());
        EXPECT_NE(Engine::SpriteLibrary::Get().Load(skin->IconSkinPath()), nullptr);
    }
}

TEST_F(ProgressionContentTest, EachTrackHoldsOnlyWhatItsVersionCanGrant) {
    struct Case {
        LevelRewardData* track;
        ::TypeVersion version;
        // The kinds allowed under the version. Colours appear only in the track without currency;
        // the other two tracks may hold singles, shops and bonuses.
        std::set<TypeReward> kinds;
    } cases[] = {
        {Hub().LevelRewardDataBase(),
         ::TypeVersion::Base,
         {TypeReward::Single, TypeReward::Shop, TypeReward::Bonus}},
        {Hub().LevelRewardDataWithBonus(),
         ::TypeVersion::WithBonus,
         {TypeReward::Single, TypeReward::Shop, TypeReward::Bonus}},
        {Hub().LevelRewardDataWithoutCurrency(),
         ::TypeVersion::WithoutCurrency,
         {TypeReward::Single, TypeReward::Shop, TypeReward::Bonus, TypeReward::Colors}},
    };
    for (Case& c : cases) {
        ASSERT_NE(c.track, nullptr);
        SCOPED_TRACE(c.track->Path());
        // Compares the version written in the track's own file with the slot the hub holds it in,
        // which catches two tracks swapped in the hub.
        EXPECT_EQ(c.track->TypeVersionAuthored(), c.version);
        const auto& entries = c.track->LevelRewardItems();
        ASSERT_FALSE(entries.empty());
        // Levels may repeat but not fall: 4, 4, 8 passes, while 4, 8, 5 fails at the 5.
        int last = 0;
        for (const LevelRewardItem& entry : entries) {
            // Anything else would stay due for ever: nothing under this version moves past it.
            EXPECT_TRUE(c.kinds.count(entry.TypeReward())) << ToString(entry.TypeReward());
            EXPECT_GE(entry.NeedLevel(), last) << "entries out of level order";
            last = entry.NeedLevel();
        }
        // Started later, a rule would match every level once the list ends.
        for (int start : {c.track->StartLevelSingleReward(), c.track->StartLevelShop(),
                          c.track->StartLevelBonus(), c.track->StartLevelColors()})
            EXPECT_LE(start, entries.back().NeedLevel());
        EXPECT_FALSE(c.track->LevelBonusRewardItems().empty());
        if (c.version == ::TypeVersion::WithoutCurrency) {
            EXPECT_FALSE(c.track->LevelColorsRewardItems().empty());
        }
    }
    // The rate-us teaser runs a level ahead of the first single reward.
    const LevelRewardItem& first = Hub().LevelRewardDataWithBonus()->LevelRewardItems().front();
    // The front entry exists, because an empty list has already ended the test inside the loop.
    EXPECT_TRUE(first.IsTypeRewardSingle());
    EXPECT_EQ(first.NeedLevel(), 4);
}

TEST_F(ProgressionContentTest, TheGamesTrackNamesItsEntriesOverLevelsOneToSixty) {
    // A fixed seed makes the random skin picks the same on each run, so a failure can be repeated.
    Engine::Random::InitState(16);
    const std::map<int, std::string> expected = {
        {4, "Single"},
        {5, "Bonus"},
        {8, "Shop"},
        {10, "Single"},
        {11, "Bonus"},
        {15, "Single"},
        {18, "Shop"},
        {19, "Bonus"},
        {22, "Single"},
        {25, "Shop"},
        // the endless cycle
        {30, "Shop"},
        {33, "Single"},
        {34, "Bonus"},
        {40, "Shop"},
        {43, "Single"},
        {44, "Bonus"},
        {50, "Shop"},
        {53, "Single"},
        {54, "Bonus"},
        {60, "Shop"},
    };
    const std::map<int, std::string> due = Walk(*Hub().LevelRewardDataWithBonus(), ::TypeVersion::WithBonus);
    // Levels missing from the table are checked too and must have nothing due, so a reward that
    // turns up early or one extra fails as well. From 30 on the pattern repeats every ten levels:
    // shop at 30, single at 33, bonus at 34, then 40, 43 and 44.
    for (int level = 1; level <= 60; ++level) {
        const auto it = expected.find(level);
        EXPECT_EQ(due.at(level), it == expected.end() ? "" : it->second) << "level " << level;
    }
}

// The checks are those inside Walk, so the returned map is dropped. The with-bonus track is left
// out because the test above already walks it.
TEST_F(ProgressionContentTest, EveryTrackLeavesSkinsToOfferForSixtyLevels) {
    for (auto [track, version] :
         {std::pair{Hub().LevelRewardDataBase(), ::TypeVersion::Base},
          std::pair{Hub().LevelRewardDataWithoutCurrency(), ::TypeVersion::WithoutCurrency}}) {
        SCOPED_TRACE(track->Path());
        // Emptied between the tracks, before Walk initialises the catalogues again; skins opened
        // on the first track would otherwise be missing from the second one's pool.
        Engine::Store::Get().Values().DeleteAll();
        Walk(*track, version);
    }
}

}  // namespace
