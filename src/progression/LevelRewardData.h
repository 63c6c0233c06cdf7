#pragma once

#include <vector>

#include "engine/assets/DataAsset.h"
#include "progression/LevelRewardItem.h"
#include "progression/TypeVersion.h"

namespace Game {
class DataManager;
}

class BaseSkinItem;
class LevelBonusItemInfo;
class LevelColorsItemInfo;
class PopItSkinData;
class TableSkinData;

// A reward track: what the player is offered between levels. An authored list of entries, each
// due at a level, is granted in order; the stored position ("Index_level_reward") is the next
// entry's. Once the list is used up the track goes on without end: rules of a start level and an
// interval name the levels on which a default entry falls due, whose content is drawn at random.
//
// File fields (the numbers default to what a new track starts with):
//   "m_typeVersion": "Base" | "WithBonus" | "WithoutCurrency", the version it is authored for
//   "m_startLevelSingleReward" (3), "m_intervalLevelSingleReward" (10), "m_defaultSingleReward"
//   "m_startLevelShop" (10), "m_intervalLevelShop" (10), "m_defaultShop"
//   "m_startLevelBonus" (5), "m_intervalLevelBonus" (10), "m_defaultBonus"
//   "m_startLevelColors" (7), "m_intervalLevelColors" (10), "m_defaultColors"
//   "m_levelRewardItems": the authored entries, in track order (see LevelRewardItem)
//   "m_levelBonusRewardItems": LevelBonusItemInfo paths, at least one
//   "m_levelColorsRewardItems": LevelColorsItemInfo paths
// Each default entry must be of its rule's kind; intervals are 1 or more.
class LevelRewardData : public Engine::DataAsset {
public:
    static constexpr const char* kTypeName = "LevelRewardData";
    static constexpr const char* CONST_INDEX_LEVEL_REWARD = "Index_level_reward";

    LevelRewardData() = default;
    LevelRewardData(const LevelRewardData& other);
    LevelRewardData& operator=(const LevelRewardData&) = delete;

    void Read(Engine::JsonReader& reader) override;
    std::unique_ptr<Engine::DataAsset> Clone() const override {
        return std::make_unique<LevelRewardData>(*this);
    }

    // The hub whose catalogues and player data the track reads; the hub sets it when it hands the
    // track out. Without one the loaded hub is used.
    void SetHub(const Game::DataManager* hub) { m_hub = hub; }

    ::TypeVersion TypeVersionAuthored() const { return m_typeVersion; }
    bool IsVersionBase() const { return m_typeVersion == ::TypeVersion::Base; }
    bool IsVersionWithBonus() const { return m_typeVersion == ::TypeVersion::WithBonus; }
    bool IsVersionWithoutCurrency() const { return m_typeVersion == ::TypeVersion::WithoutCurrency; }

    // The version the game runs as, which the track's branches follow (always WithBonus; tests
    // may set another).
    ::TypeVersion GameVersion() const;
    void SetGameVersion(::TypeVersion version) {
        m_gameVersion = version;
        m_hasGameVersion = true;
    }

    // Read from the store each time (0 when absent).
    int IndexLevelReward() const;
    bool IsEndListBaseLevelReward() const;
    // The player's level has reached the entry at the index; false once the index is past the list.
    bool IsCheckLevelReward() const;
    bool IsWillNowLevelReward() const;
    // One entry further, stored; nothing once the authored list is used up.
    void AddIndexLevelReward();

    // The entry due now, or none.
    LevelRewardItem* GetLevelRewardItem();
    // The endless cycle for the player's level, offset for the single and shop rules by prevLevel.
    LevelRewardItem* AutoLevelRewardItem(int prevLevel);
    // No closed and no trial skin left in either catalogue.
    bool IsEndListItemsSingleReward() const;

    // At a level's start: shows a due single reward's skin on its material as a preview.
    void NowSingleLevelReward();
    // Ends the preview: both materials show their selected skins again.
    void ReturnSingleLevelReward();
    // The skin being previewed, or none.
    BaseSkinItem* TrySelected() const { return m_trySelect; }

    LevelRewardItem* GetNextRewardToSingleLevelReward();
    LevelRewardItem* GetPreviousRewardToSingleLevelReward();
    const LevelBonusItemInfo* GetRandomBonusRewardRewardItem() const;
    const LevelBonusItemInfo* GetRandomBonusItem() const { return GetRandomBonusRewardRewardItem(); }
    const LevelColorsItemInfo* GetRandomColorsRewardRewardItem() const;

    // ---- what the content check and the screens read ----
    std::vector<LevelRewardItem>& LevelRewardItems() { return m_levelRewardItems; }
    const std::vector<LevelRewardItem>& LevelRewardItems() const { return m_levelRewardItems; }
    const std::vector<const LevelBonusItemInfo*>& LevelBonusRewardItems() const {
        return m_levelBonusRewardItems;
    }
    const std::vector<const LevelColorsItemInfo*>& LevelColorsRewardItems() const {
        return m_levelColorsRewardItems;
    }
    LevelRewardItem& DefaultSingleReward() { return m_defaultSingleReward; }
    LevelRewardItem& DefaultShop() { return m_defaultShop; }
    LevelRewardItem& DefaultBonus() { return m_defaultBonus; }
    LevelRewardItem& DefaultColors() { return m_defaultColors; }
    int StartLevelSingleReward() const { return m_startLevelSingleReward; }
    int StartLevelShop() const { return m_startLevelShop; }
    int StartLevelBonus() const { return m_startLevelBonus; }
    int StartLevelColors() const { return m_startLevelColors; }

    PopItSkinData* PopItSkins() const;
    TableSkinData* TableSkins() const;

private:
    const Game::DataManager* Hub() const;
    int PlayerLevel() const;
    void Adopt();

    ::TypeVersion m_typeVersion = ::TypeVersion::WithBonus;
    int m_startLevelSingleReward = 3;
    int m_intervalLevelSingleReward = 10;
    LevelRewardItem m_defaultSingleReward;
    int m_startLevelShop = 10;
    int m_intervalLevelShop = 10;
    LevelRewardItem m_defaultShop;
    int m_startLevelBonus = 5;
    int m_intervalLevelBonus = 10;
    LevelRewardItem m_defaultBonus;
    int m_startLevelColors = 7;
    int m_intervalLevelColors = 10;
    LevelRewardItem m_defaultColors;
    std::vector<LevelRewardItem> m_levelRewardItems;
    std::vector<const LevelBonusItemInfo*> m_levelBonusRewardItems;
    std::vector<const LevelColorsItemInfo*> m_levelColorsRewardItems;
    // Owned by the asset store.
    BaseSkinItem* m_trySelect = nullptr;
    mutable int m_indexLevelReward = 0;

    const Game::DataManager* m_hub = nullptr;
    ::TypeVersion m_gameVersion = ::TypeVersion::WithBonus;
    bool m_hasGameVersion = false;
};
