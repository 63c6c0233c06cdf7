/*
 * Reads the designer settings and asset paths, loads the named assets on request, answers which
 * locked skins can be offered, and sells random skins at a rising price. Read fills the fields
 * that everything else depends on. The reward questions build a new pool from both skin catalogues
 * at each call, so they follow the catalogues' current state. Purchases combine the crystals in
 * m_playerData with a stored counter per kind of skin, and the price is worked out from that
 * counter.
 */
#include "core/game/DataManager.h"

#include <algorithm>

#include "core/SaveService.h"
#include "core/StoredKeys.h"
#include "core/game/LockedItemPool.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/store/Store.h"
#include "gameplay/LevelData.h"
#include "platform/SoundData.h"
#include "progression/LevelRewardData.h"
#include "progression/PopItSkinData.h"
#include "progression/TableSkinData.h"
#include "screens/UiDataConfig.h"

POPFOLD_DATA_ASSET(Game::DataManager, Game::DataManager::kTypeName)

namespace Game {

namespace {

// An enumeration value given by name or, for values the names do not cover, by number.
int EnumValue(const Engine::JsonReader& field,
              std::initializer_list<std::pair<std::string_view, int>> names) {
    // A number is taken as it stands, without a check against the names. An editorCheck of 7 is
    // therefore kept, and LevelRewardDataPath answers it with the base track.
    if (!field.IsMissing() && field.Json().is_number()) return field.Int();
    return field.Enum<int>(names);
}

// The path of an asset that is loaded on first use: checked for form now, for existence then.
std::string AssetPathField(const Engine::JsonReader& reader, std::string_view name) {
    const Engine::JsonReader field = reader.Field(name);
    std::string path = field.String();
    if (!Engine::NormalizeAssetPath(path)) field.Error("\"" + path + "\" is not an asset path");
    return path;
}

}  // namespace

void DataManager::Read(Engine::JsonReader& reader) {
    m_isEnablePuzzleBonus = reader.Get<bool>("IsEnablePuzzleBonus");
    m_isEnablePuzzleLevel = reader.Get<bool>("IsEnablePuzzleLevel");
    m_editorCheck = EnumValue(reader.Field("editorCheck"), {{"Base", kVersionBase},
                                                            {"WithBonus", kVersionWithBonus},
                                                            {"WithoutCurrency", kVersionWithoutCurrency}});
    m_stressType = EnumValue(reader.Field("stressType"),
                             {{"Base", kStressBase}, {"CenterBalance", kStressCenterBalance}});
    m_isFreeBonusLevel = reader.Get<bool>("IsFreeBonusLevel");

    // Resolved to a pointer while the hub is read, unlike the paths below, so the purchase code
    // can use it without a load of its own.
    m_playerData = Engine::Assets::Reference<::PlayerData>(reader.Field("m_playerData"));
    m_levelDataPath = AssetPathField(reader, "m_levelData");
    m_popItSkinDataPath = AssetPathField(reader, "m_popItSkinData");
    m_tableSkinDataPath = AssetPathField(reader, "m_tableSkinData");
    m_soundDataPath = AssetPathField(reader, "m_SoundData");
    m_levelRewardDataBasePath = AssetPathField(reader, "m_levelRewardDataBase");
    m_levelRewardDataWithBonusPath = AssetPathField(reader, "m_levelRewardDataWithBonus");
    m_levelRewardDataWithoutCurrencyPath = AssetPathField(reader, "m_levelRewardDataWithoutCurrency");
    m_uiDataConfigPath = AssetPathField(reader, "m_uiDataConfig");
}

const std::string& DataManager::LevelRewardDataPath() const {
    if (m_editorCheck == kVersionWithoutCurrency) return m_levelRewardDataWithoutCurrencyPath;
    if (m_editorCheck == kVersionWithBonus) return m_levelRewardDataWithBonusPath;
    return m_levelRewardDataBasePath;
}

::LevelData* DataManager::LevelData() const {
    return Engine::Assets::Load<::LevelData>(m_levelDataPath);
}

::PopItSkinData* DataManager::PopItSkinData() const {
    return Engine::Assets::Load<::PopItSkinData>(m_popItSkinDataPath);
}

::TableSkinData* DataManager::TableSkinData() const {
    return Engine::Assets::Load<::TableSkinData>(m_tableSkinDataPath);
}

::SoundData* DataManager::SoundData() const {
    return Engine::Assets::Load<::SoundData>(m_soundDataPath);
}

// Like the loaders above, this keeps no pointer in the hub: each call asks Engine::Assets for the
// path again, and the caller must be ready for null.
UI::UiDataConfig* DataManager::UiDataConfig() const {
    return Engine::Assets::Load<UI::UiDataConfig>(m_uiDataConfigPath);
}

::LevelRewardData* DataManager::LevelRewardData() const {
    return Track(LevelRewardDataPath());
}

::LevelRewardData* DataManager::Track(const std::string& path) const {
    ::LevelRewardData* track = Engine::Assets::Load<::LevelRewardData>(path);
    // The four reward track accessors all come through here, so a track they return has its hub
    // set before the caller sees it. A failed load skips this and returns null.
    if (track) track->SetHub(this);
    return track;
}

// The items are copied out as BaseSkinItem pointers so that both catalogues fit one pool. A
// catalogue that cannot be loaded counts as having nothing locked, which leaves the other one's
// skins on offer.
std::vector<BaseSkinItem*> DataManager::LockedPopIts() const {
    const ::PopItSkinData* catalogue = PopItSkinData();
    if (!catalogue) return {};
    const auto closed = catalogue->GetClosePopSkinItems();
    return {closed.begin(), closed.end()};
}

std::vector<BaseSkinItem*> DataManager::LockedTables() const {
    const ::TableSkinData* catalogue = TableSkinData();
    if (!catalogue) return {};
    const auto closed = catalogue->GetCloseTableSkinItems();
    return {closed.begin(), closed.end()};
}

bool DataManager::CanShowSingleReward() const {
    return LockedItemPool<BaseSkinItem>(LockedPopIts(), LockedTables()).CanShowSingleReward();
}

// With two closed pop-its and one closed table the pool holds three, so the shop can open; with
// one fewer, only the single reward can be shown.
bool DataManager::CanShowShop() const {
    return LockedItemPool<BaseSkinItem>(LockedPopIts(), LockedTables()).CanShowShop();
}

BaseSkinItem* DataManager::GetRandomItem() const {
    return LockedItemPool<BaseSkinItem>(LockedPopIts(), LockedTables()).GetRandomItem();
}

std::optional<std::vector<BaseSkinItem*>> DataManager::GetRandomItems() const {
    return LockedItemPool<BaseSkinItem>(LockedPopIts(), LockedTables()).GetRandomItems();
}

// The upper bound keeps PriceFor within what a player can hold. If kMaxCrystals were 1000, the cap
// would be (1000 - 100) / 200 = 4 and the highest price 4 * 200 + 100 = 900.
int DataManager::ReadCounter(const char* key) {
    return SaveService::ReadIntInRange(key, 0, 0, kMaxCostCount);
}

// Stores the count as given; the range is applied when ReadCounter reads it back. The value has to
// be saved before the flush for the flush to include it.
void DataManager::WriteCounter(const char* key, int count) {
    SaveService::SaveIntValue(key, count);
    // A purchase has been paid for; its count must not be lost to a crash.
    Engine::Store::Get().Save();
}

int DataManager::CurrentSkinCostCount() const {
    return ReadCounter(StoredKeys::kCurrentSkinCostCount);
}

void DataManager::SetCurrentSkinCostCount(int count) {
    WriteCounter(StoredKeys::kCurrentSkinCostCount, count);
}

int DataManager::CurrentBackCostCount() const {
    return ReadCounter(StoredKeys::kCurrentBackCostCount);
}

void DataManager::SetCurrentBackCostCount(int count) {
    WriteCounter(StoredKeys::kCurrentBackCostCount, count);
}

// Skins and backs differ only in the counter key: they draw on the same crystals, but buying one
// kind leaves the other's price unchanged.
void DataManager::BuySkinConsumeCrystal(const std::function<void()>& succ,
                                        const std::function<void()>& fail) {
    Buy(StoredKeys::kCurrentSkinCostCount, succ, fail);
}

void DataManager::BuyBackConsumeCrystal(const std::function<void()>& succ,
                                        const std::function<void()>& fail) {
    Buy(StoredKeys::kCurrentBackCostCount, succ, fail);
}

void DataManager::Buy(const char* counterKey, const std::function<void()>& succ,
                      const std::function<void()>& fail) {
    // One read of the counter serves both the price and the new count. With a count of 2 the price
    // is 500, 3 is written, and the next purchase costs 700.
    const int count = ReadCounter(counterKey);
    const int price = PriceFor(count);
    // CanAfford is also false when there is no player data, so the pointer is not null where it is
    // used below.
    if (!CanAfford(price)) {
        if (fail) fail();
        return;
    }
    m_playerData->SubtractCrystals(price);
    // At the cap the count stays put, so further purchases keep the highest price. This comes
    // before succ, so a callback that asks for the cost gets the next price.
    WriteCounter(counterKey, std::min(count + 1, kMaxCostCount));
    if (succ) succ();
}

}  // namespace Game
