#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/PlayerData.h"
#include "core/SingletonDataAsset.h"

namespace Engine {
class JsonReader;
}

namespace UI {
class UiDataConfig;
}

class BaseSkinItem;
class LevelData;
class LevelRewardData;
class PopItSkinData;
class SoundData;
class TableSkinData;

namespace Game {

// The data hub: every piece of designer data behind one asset, loaded from "Data Manager" at
// start-up and reached through DataManager::Instance(). Its fields come from the file and never
// change at run time; the two purchase counters live in the key-value store.
//
// The assets it names are loaded on first use (the paths are checked for form when the hub loads);
// a content check loads them all.
class DataManager : public SingletonDataAsset<DataManager> {
public:
    static constexpr const char* kAssetPath = "Data Manager";
    static constexpr const char* kTypeName = "Game.DataManager";

    // The values TypeVersion and TypeStress take in the file (by name or by number).
    static constexpr int kVersionBase = 1;
    static constexpr int kVersionWithBonus = 2;
    static constexpr int kVersionWithoutCurrency = 3;
    static constexpr int kStressBase = 1;
    static constexpr int kStressCenterBalance = 2;

    static constexpr int kFirstPurchasePrice = 100;
    static constexpr int kPriceStep = 200;

    void Read(Engine::JsonReader& reader) override;

    // ---- switches, read as game parameters ----
    bool IsEnablePuzzleBonus() const { return m_isEnablePuzzleBonus; }
    bool IsEnablePuzzleLevel() const { return m_isEnablePuzzleLevel; }
    // Which reward track is in use, a TypeVersion value; any value but 2 and 3 means the base track.
    int EditorCheck() const { return m_editorCheck; }
    // A TypeStress value.
    int StressType() const { return m_stressType; }
    bool IsFreeBonusLevel() const { return m_isFreeBonusLevel; }

    // ---- referenced assets ----
    ::PlayerData* PlayerData() const { return m_playerData; }
    const std::string& LevelDataPath() const { return m_levelDataPath; }
    const std::string& PopItSkinDataPath() const { return m_popItSkinDataPath; }
    const std::string& TableSkinDataPath() const { return m_tableSkinDataPath; }
    const std::string& SoundDataPath() const { return m_soundDataPath; }
    const std::string& UiDataConfigPath() const { return m_uiDataConfigPath; }
    const std::string& LevelRewardDataBasePath() const { return m_levelRewardDataBasePath; }
    const std::string& LevelRewardDataWithBonusPath() const { return m_levelRewardDataWithBonusPath; }
    const std::string& LevelRewardDataWithoutCurrencyPath() const {
        return m_levelRewardDataWithoutCurrencyPath;
    }
    // The reward track chosen by EditorCheck.
    const std::string& LevelRewardDataPath() const;

    // The named assets, loaded on first use; none (logged by the loader) when one cannot be.
    ::LevelData* LevelData() const;
    ::PopItSkinData* PopItSkinData() const;
    ::TableSkinData* TableSkinData() const;
    ::SoundData* SoundData() const;
    UI::UiDataConfig* UiDataConfig() const;
    // The reward track chosen by EditorCheck: WithoutCurrency, WithBonus, else the base track.
    ::LevelRewardData* LevelRewardData() const;
    ::LevelRewardData* LevelRewardDataBase() const { return Track(m_levelRewardDataBasePath); }
    ::LevelRewardData* LevelRewardDataWithBonus() const { return Track(m_levelRewardDataWithBonusPath); }
    ::LevelRewardData* LevelRewardDataWithoutCurrency() const {
        return Track(m_levelRewardDataWithoutCurrencyPath);
    }

    // ---- the locked skins reward screens offer: the pop-it catalogue's closed skins, then the
    // table catalogue's, in catalogue order ----
    // At least one locked skin.
    bool CanShowSingleReward() const;
    // At least three, for the shop's three offers.
    bool CanShowShop() const;
    // A uniformly random locked skin; none when there is none.
    BaseSkinItem* GetRandomItem() const;
    // Three distinct locked skins in the order drawn; none when fewer than three are locked.
    std::optional<std::vector<BaseSkinItem*>> GetRandomItems() const;

    // ---- random skin purchases ----
    // Read from the store on every use; a write is flushed at once.
    int CurrentSkinCostCount() const;
    void SetCurrentSkinCostCount(int count);
    int CurrentBackCostCount() const;
    void SetCurrentBackCostCount(int count);

    // 100, 300, 500, ... crystals.
    int GetCurSkinCost() const { return PriceFor(CurrentSkinCostCount()); }
    int GetCurBackCost() const { return PriceFor(CurrentBackCostCount()); }
    // Against the player's in-memory crystal count.
    bool IsSkinCostEnough() const { return CanAfford(GetCurSkinCost()); }
    bool IsBackCostEnough() const { return CanAfford(GetCurBackCost()); }

    // Pays the current price and counts the purchase, then calls succ; without enough crystals
    // calls fail and changes nothing. Either callback may be empty.
    void BuySkinConsumeCrystal(const std::function<void()>& succ, const std::function<void()>& fail);
    void BuyBackConsumeCrystal(const std::function<void()>& succ, const std::function<void()>& fail);

private:
    // A price never exceeds the crystals a player can hold.
    static constexpr int kMaxCostCount = (::PlayerData::kMaxCrystals - kFirstPurchasePrice) / kPriceStep;

    std::vector<BaseSkinItem*> LockedPopIts() const;
    std::vector<BaseSkinItem*> LockedTables() const;
    ::LevelRewardData* Track(const std::string& path) const;

    static int PriceFor(int count) { return count * kPriceStep + kFirstPurchasePrice; }
    bool CanAfford(int price) const { return m_playerData && m_playerData->IsSubtractCrystal(price); }
    void Buy(const char* counterKey, const std::function<void()>& succ, const std::function<void()>& fail);
    static int ReadCounter(const char* key);
    static void WriteCounter(const char* key, int count);

    bool m_isEnablePuzzleBonus = false;
    bool m_isEnablePuzzleLevel = true;
    int m_editorCheck = kVersionWithBonus;
    int m_stressType = kStressBase;
    bool m_isFreeBonusLevel = false;

    // Owned by the asset store, which outlives every user of the hub.
    ::PlayerData* m_playerData = nullptr;
    std::string m_levelDataPath;
    std::string m_popItSkinDataPath;
    std::string m_tableSkinDataPath;
    std::string m_soundDataPath;
    std::string m_levelRewardDataBasePath;
    std::string m_levelRewardDataWithBonusPath;
    std::string m_levelRewardDataWithoutCurrencyPath;
    std::string m_uiDataConfigPath;
};

}  // namespace Game
