/*
 * Decides which reward entry is due for the player's level, and runs the skin preview shown during
 * a level. GetLevelRewardItem looks at the authored list first, using the position kept in the
 * save store, and hands over to AutoLevelRewardItem once that position is past the end. Content
 * that an entry lacks is drawn by the entry itself, which reaches the catalogues and pools through
 * its pointer back to the track, so Adopt has to run after every load or copy.
 * NowSingleLevelReward and ReturnSingleLevelReward share m_trySelect, which is non-null while a
 * preview is on.
 */
#include "progression/LevelRewardData.h"

#include <cmath>
#include <limits>

#include "core/PlayerData.h"
#include "core/SaveService.h"
#include "core/game/DataManager.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "progression/BaseSkinItem.h"
#include "progression/LevelBonusItemInfo.h"
#include "progression/LevelColorsItemInfo.h"
#include "progression/PopItSkinData.h"
#include "progression/TableSkinData.h"
#include "sdk/Brisko.h"

POPFOLD_DATA_ASSET(LevelRewardData, LevelRewardData::kTypeName)

namespace {

// A rule with start s, interval i and offset k matches level l when (k + l - s) / i, in single
// precision, has no fractional part above zero: on every i-th level from s on, and on every level
// below s.
bool Matches(int start, int interval, int offset, int level) {
    // With start 3, interval 10 and offset 0, level 13 gives 1.0 and matches, while level 15 gives
    // 1.2 and does not. Level 2 gives -0.1: trunc rounds toward zero, so the remainder stays
    // negative and passes the test. An offset of 1 moves the match one level earlier, to 12.
    const float q =
        (static_cast<float>(offset + level) - static_cast<float>(start)) / static_cast<float>(interval);
    return q - std::trunc(q) <= 0.0f;
}

// Matches divides by this value, so a zero from the file is refused here. The fallback is returned
// unchecked and has to be 1 or more itself.
int Interval(const Engine::JsonReader& reader, std::string_view name, int fallback) {
    const auto field = reader.Optional(name);
    if (!field) return fallback;
    const int value = field->Int();
    if (value < 1) field->Fail("an interval of 1 level or more");
    return value;
}

void ReadDefault(const Engine::JsonReader& reader, std::string_view name, TypeReward kind,
                 LevelRewardItem& entry) {
    const Engine::JsonReader field = reader.Field(name);
    // The entry is read in full before its kind is compared, because the kind is only known after
    // Read. AutoLevelRewardItem returns these entries by rule alone, so a wrong kind would send
    // callers down another reward's path.
    entry.Read(field);
    if (entry.TypeReward() != kind) {
        field.Field("m_typeReward")
            .Fail("\"" + std::string(ToString(kind)) + "\" for this rule's default entry");
    }
}

template <class T>
const T* PickOf(const std::vector<const T*>& pool) {
    // The colours pool may be empty, so callers have to expect null. The cast to int suits Range,
    // whose result must stay below its second argument to be a valid index.
    if (pool.empty()) return nullptr;
    return pool[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(pool.size())))];
}

}  // namespace

// Written by hand because copied entries still hold the source's address in m_track; Adopt points
// them at the new track. A member added to the class must be added to this list too, or the copy
// silently gets its default value.
LevelRewardData::LevelRewardData(const LevelRewardData& other)
    : Engine::DataAsset(other),
      m_typeVersion(other.m_typeVersion),
      m_startLevelSingleReward(other.m_startLevelSingleReward),
      m_intervalLevelSingleReward(other.m_intervalLevelSingleReward),
      m_defaultSingleReward(other.m_defaultSingleReward),
      m_startLevelShop(other.m_startLevelShop),
      m_intervalLevelShop(other.m_intervalLevelShop),
      m_defaultShop(other.m_defaultShop),
      m_startLevelBonus(other.m_startLevelBonus),
      m_intervalLevelBonus(other.m_intervalLevelBonus),
      m_defaultBonus(other.m_defaultBonus),
      m_startLevelColors(other.m_startLevelColors),
      m_intervalLevelColors(other.m_intervalLevelColors),
      m_defaultColors(other.m_defaultColors),
      m_levelRewardItems(other.m_levelRewardItems),
      m_levelBonusRewardItems(other.m_levelBonusRewardItems),
      m_levelColorsRewardItems(other.m_levelColorsRewardItems),
      m_trySelect(other.m_trySelect),
      m_indexLevelReward(other.m_indexLevelReward),
      m_hub(other.m_hub),
      m_gameVersion(other.m_gameVersion),
      m_hasGameVersion(other.m_hasGameVersion) {
    Adopt();
}

// Draws go through m_track, so an entry that was default-constructed and added to the list after
// this call cannot draw until Adopt runs again.
void LevelRewardData::Adopt() {
    for (LevelRewardItem* entry : {&m_defaultSingleReward, &m_defaultShop, &m_defaultBonus, &m_defaultColors})
        entry->m_track = this;
    for (LevelRewardItem& entry : m_levelRewardItems) entry.m_track = this;
}

void LevelRewardData::Read(Engine::JsonReader& reader) {
    m_typeVersion = reader.Field("m_typeVersion")
                        .Enum<::TypeVersion>({{"Base", ::TypeVersion::Base},
                                              {"WithBonus", ::TypeVersion::WithBonus},
                                              {"WithoutCurrency", ::TypeVersion::WithoutCurrency}});
    m_startLevelSingleReward = reader.Get<int>("m_startLevelSingleReward", 3);
    m_intervalLevelSingleReward = Interval(reader, "m_intervalLevelSingleReward", 10);
    ReadDefault(reader, "m_defaultSingleReward", TypeReward::Single, m_defaultSingleReward);
    m_startLevelShop = reader.Get<int>("m_startLevelShop", 10);
    m_intervalLevelShop = Interval(reader, "m_intervalLevelShop", 10);
    ReadDefault(reader, "m_defaultShop", TypeReward::Shop, m_defaultShop);
    m_startLevelBonus = reader.Get<int>("m_startLevelBonus", 5);
    m_intervalLevelBonus = Interval(reader, "m_intervalLevelBonus", 10);
    ReadDefault(reader, "m_defaultBonus", TypeReward::Bonus, m_defaultBonus);
    m_startLevelColors = reader.Get<int>("m_startLevelColors", 7);
    m_intervalLevelColors = Interval(reader, "m_intervalLevelColors", 10);
    ReadDefault(reader, "m_defaultColors", TypeReward::Colors, m_defaultColors);

    // Clearing first keeps a second Read from appending to the entries of the first; the two pools
    // below are treated the same way.
    m_levelRewardItems.clear();
    for (const Engine::JsonReader entry : reader.Field("m_levelRewardItems").Array()) {
        m_levelRewardItems.emplace_back().Read(entry);
    }
    m_levelBonusRewardItems.clear();
    const Engine::JsonReader bonus = reader.Field("m_levelBonusRewardItems");
    for (const Engine::JsonReader path : bonus.Array())
        m_levelBonusRewardItems.push_back(Engine::Assets::Reference<LevelBonusItemInfo>(path));
    // Every bonus entry of the endless cycle draws from it.
    if (m_levelBonusRewardItems.empty()) bonus.Fail("at least one bonus level");
    m_levelColorsRewardItems.clear();
    if (const auto colors = reader.Optional("m_levelColorsRewardItems")) {
        for (const Engine::JsonReader path : colors->Array())
            m_levelColorsRewardItems.push_back(Engine::Assets::Reference<LevelColorsItemInfo>(path));
    }
    // Has to come last: the entries created above start with a null track.
    Adopt();
}

const Game::DataManager* LevelRewardData::Hub() const {
    return m_hub ? m_hub : Game::DataManager::Instance();
}

PopItSkinData* LevelRewardData::PopItSkins() const {
    return Hub()->PopItSkinData();
}

TableSkinData* LevelRewardData::TableSkins() const {
    return Hub()->TableSkinData();
}

// The hub is dereferenced without a test, so a hub must be set or loaded before any level question
// is asked.
int LevelRewardData::PlayerLevel() const {
    return Hub()->PlayerData()->Level();
}

::TypeVersion LevelRewardData::GameVersion() const {
    // The flag is needed because m_gameVersion has a valid value from the start and cannot itself
    // show whether a version was set.
    return m_hasGameVersion ? m_gameVersion : Brisko::gameConfig().TypeVersion();
}

int LevelRewardData::IndexLevelReward() const {
    // Past the end means the track is done; below its start is damage, repaired to the start.
    const int index =
        SaveService::ReadIntInRange(CONST_INDEX_LEVEL_REWARD, 0, 0, std::numeric_limits<int>::max() - 1);
    // Only a copy of the last value read; decisions call this method again, so a change in the
    // store is seen at once.
    m_indexLevelReward = index;
    return index;
}

bool LevelRewardData::IsEndListBaseLevelReward() const {
    return IndexLevelReward() >= static_cast<int>(m_levelRewardItems.size());
}

bool LevelRewardData::IsCheckLevelReward() const {
    // The position is a stored value: past the end nothing authored is due.
    const auto index = static_cast<std::size_t>(IndexLevelReward());
    // The bounds test must stand before the level test, since the right side indexes the list.
    return index < m_levelRewardItems.size() && PlayerLevel() >= m_levelRewardItems[index].NeedLevel();
}

bool LevelRewardData::IsWillNowLevelReward() const {
    // Speaks for the authored list only: once that is used up the answer is false, even on levels
    // where the endless cycle has an entry.
    return !IsEndListBaseLevelReward() && IsCheckLevelReward();
}

void LevelRewardData::AddIndexLevelReward() {
    // Stops the position at the list's size: with 3 entries it runs 0, 1, 2, 3 and then stays at
    // 3.
    if (IsEndListBaseLevelReward()) return;
    m_indexLevelReward = IndexLevelReward() + 1;
    SaveService::SaveIntValue(CONST_INDEX_LEVEL_REWARD, m_indexLevelReward);
}

// Null means nothing is due at this level. Asking is not free of effects: it can draw a skin into
// an entry, clear a default entry's content or move the stored position on. The pointer leads into
// this track and holds only while its list is unchanged.
LevelRewardItem* LevelRewardData::GetLevelRewardItem() {
    if (IsEndListBaseLevelReward()) return AutoLevelRewardItem(0);
    if (!IsCheckLevelReward()) return nullptr;
    LevelRewardItem& entry = m_levelRewardItems[static_cast<std::size_t>(IndexLevelReward())];
    if (!entry.IsTypeRewardSingle()) return &entry;
    // A single entry whose skin is owned by now gets another, if one is left.
    const BaseSkinItem* skin = entry.Reward();
    if (skin && !skin->IsOpen()) return &entry;
    if (entry.TryNewReward()) return &entry;
    // No skin is left for this entry, so the position moves past it; otherwise it would block the
    // entries behind it for good. This call still returns null, and the next one looks at the
    // following entry.
    if (IsEndListItemsSingleReward()) AddIndexLevelReward();
    return nullptr;
}

// The first matching rule wins, in the order bonus, colours, single, shop. With the default
// numbers and WithBonus, level 14 gives (1 + 14 - 5) / 10 = 1, a bonus; level 13 gives 0.9 there
// but (13 - 3) / 10 = 1 for a single; level 20 fails both and gives (20 - 10) / 10 = 1 for the
// shop.
LevelRewardItem* LevelRewardData::AutoLevelRewardItem(int prevLevel) {
    const int level = PlayerLevel();
    const ::TypeVersion version = GameVersion();
    // The fixed offset of 1 makes the rule fall one level before its start, in line with
    // NeedLevel, which does the same for authored entries of these kinds.
    if ((version == ::TypeVersion::WithBonus || version == ::TypeVersion::WithoutCurrency) &&
        Matches(m_startLevelBonus, m_intervalLevelBonus, 1, level)) {
        // One default entry serves the whole cycle, so the last pick is dropped here. Every call
        // does this, so asking twice on the same level can lead to two different bonus levels.
        m_defaultBonus.BonusRewardNull();
        return &m_defaultBonus;
    }
    if (version == ::TypeVersion::WithoutCurrency &&
        Matches(m_startLevelColors, m_intervalLevelColors, 1, level)) {
        m_defaultColors.ColorsRewardNull();
        return &m_defaultColors;
    }
    if (Matches(m_startLevelSingleReward, m_intervalLevelSingleReward, prevLevel, level)) {
        // A level claimed by the single rule gives nothing when the skins have run out; it does
        // not fall through to the shop rule.
        return IsEndListItemsSingleReward() ? nullptr : &m_defaultSingleReward;
    }
    if (Matches(m_startLevelShop, m_intervalLevelShop, prevLevel, level)) return &m_defaultShop;
    return nullptr;
}

// Trial skins count as remaining, because SetNewReward and TryNewReward fall back on them when no
// closed skin is left.
bool LevelRewardData::IsEndListItemsSingleReward() const {
    const PopItSkinData* popIts = PopItSkins();
    const TableSkinData* tables = TableSkins();
    return popIts->GetClosePopSkinItems().empty() && popIts->GetTryPopItSkinItems().empty() &&
           tables->GetTryTableSkinItems().empty() && tables->GetCloseTableSkinItems().empty();
}

void LevelRewardData::NowSingleLevelReward() {
    LevelRewardItem* entry = GetLevelRewardItem();
    if (!entry || !entry->IsTypeRewardSingle() || GameVersion() == ::TypeVersion::WithoutCurrency) {
        // A preview the last level left (its reward screen never came) ends with that level.
        ReturnSingleLevelReward();
        return;
    }
    // The cycle's single entry is reused and would otherwise keep showing the skin of its last
    // turn. An authored entry keeps its skin.
    if (IsEndListBaseLevelReward()) entry->SetNewReward();
    BaseSkinItem* skin = entry->Reward();
    if (!skin) {
        ReturnSingleLevelReward();
        return;
    }
    // The old preview may sit on the other material: going from a pop-it skin to a table skin
    // without this would leave the pop-it one showing.
    if (m_trySelect && m_trySelect != skin) ReturnSingleLevelReward();
    m_trySelect = skin;
    skin->TrySelect();
}

void LevelRewardData::ReturnSingleLevelReward() {
    if (!m_trySelect) return;
    // m_trySelect is held as the base type, which does not tell its catalogue, so both are
    // restored. Clearing it afterwards turns a second call into a no-op.
    TableSkins()->ReturnSelected();
    PopItSkins()->ReturnSelected();
    m_trySelect = nullptr;
}

LevelRewardItem* LevelRewardData::GetNextRewardToSingleLevelReward() {
    // The search includes the entry at the current position, due or not. With singles at 0 and 2
    // and the position at 2, this finds 2 and GetPreviousRewardToSingleLevelReward finds 0.
    for (std::size_t i = static_cast<std::size_t>(std::max(0, IndexLevelReward()));
         i < m_levelRewardItems.size(); ++i) {
        if (m_levelRewardItems[i].IsTypeRewardSingle()) return &m_levelRewardItems[i];
    }
    return nullptr;
}

LevelRewardItem* LevelRewardData::GetPreviousRewardToSingleLevelReward() {
    // A stored position may lie beyond the list; the clamp makes the backward search start at the
    // last entry at most.
    const int index = std::min(IndexLevelReward(), static_cast<int>(m_levelRewardItems.size()));
    for (int i = index - 1; i >= 0; --i) {
        if (m_levelRewardItems[static_cast<std::size_t>(i)].IsTypeRewardSingle())
            return &m_levelRewardItems[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

const LevelBonusItemInfo* LevelRewardData::GetRandomBonusRewardRewardItem() const {
    return PickOf(m_levelBonusRewardItems);
}

const LevelColorsItemInfo* LevelRewardData::GetRandomColorsRewardRewardItem() const {
    return PickOf(m_levelColorsRewardItems);
}
