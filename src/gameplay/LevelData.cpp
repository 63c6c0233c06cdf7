/*
 * Loads the level catalogue and picks the template for each level number. Read must run first: it
 * fills the fixed list and the variant groups and clears the history of recent groups.
 * GetLevelToIndex then serves a fixed entry or falls through to GetRandomLevelVariant, and both
 * record the chosen group in that shared history, which steers later random draws. Bonus levels
 * and the full template listing leave the history alone.
 */
#include "gameplay/LevelData.h"

#include <algorithm>
#include <string>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "gameplay/LevelTemplates.h"
#include "gameplay/LevelVariantsData.h"
#include "progression/LevelBonusItemInfo.h"

POPFOLD_DATA_ASSET(LevelData, LevelData::kTypeName)

void LevelData::Read(Engine::JsonReader& reader) {
    m_levels.clear();
    for (Engine::JsonReader entry : reader.Field("m_levels").Array()) {
        // Playing a fixed level records its group, so the first random levels avoid it.
        if (!entry.Has("m_levelVariant"))
            entry.Field("m_levelVariant").Fail("the path of the level's variant group");
        m_levels.push_back(LevelInfos::Read(entry));
    }
    const Engine::JsonReader groups = reader.Field("m_levelVariants");
    m_levelVariants.clear();
    for (Engine::JsonReader group : groups.Array()) {
        // Caught per entry, so one group that fails to load is dropped and the loop carries on
        // with the rest.
        try {
            m_levelVariants.push_back(Engine::Assets::Reference<LevelVariantsData>(group));
        } catch (const Engine::AssetError& e) {
            Engine::Log::Error(std::string(e.what()) + "; random levels are drawn from the other groups");
        }
    }
    if (m_levelVariants.empty())
        groups.Error("needs at least one variant group for the levels after the fixed ones");
    // Groups are compared by address, so entries kept from an earlier read could not be relied on
    // to match the new list.
    m_lastLevelVariantID.fill(nullptr);
}

std::shared_ptr<const Engine::Template> LevelData::GetLevelToIndex(int index) {
    // With 3 fixed levels, index 3 reads m_levels[2] and index 4 goes random. Zero and negative
    // indices are never above the size, so they reach the next check even when the list is empty.
    if (static_cast<int>(m_levels.size()) < index) return GetRandomLevelVariant();
    if (index < 1) {
        Engine::Log::Error("Level " + std::to_string(index) + " comes before the first level");
        return nullptr;
    }
    const LevelInfos& info = m_levels[static_cast<std::size_t>(index - 1)];
    if (!info.HasLevel()) {
        // Its file did not load (logged with the catalogue): the player still gets a level.
        Engine::Log::Warning("Level " + std::to_string(index) +
                             " is skipped; playing a random level instead");
        return GetRandomLevelVariant();
    }
    // Fixed levels are recorded without asking IsWasLevel, so a group used by several of them can
    // fill several slots.
    if (info.LevelVariant()) UpdateLastLevelVariantsId(*info.LevelVariant());
    return info.SelectLevel();
}

std::shared_ptr<const Engine::Template> LevelData::GetRandomLevelVariant() {
    if (m_levelVariants.empty()) {
        Engine::Log::Error("No variant groups to draw a level from");
        return nullptr;
    }
    std::vector<const LevelVariantsData*> fresh;
    for (const LevelVariantsData* group : m_levelVariants) {
        if (!IsWasLevel(group)) fresh.push_back(group);
    }
    const LevelVariantsData* picked = nullptr;
    if (fresh.empty()) {
        // Every group came up lately: any will do, and the recent list stays as it is.
        picked = m_levelVariants[static_cast<std::size_t>(
            Engine::Random::Range(0, static_cast<int>(m_levelVariants.size())))];
    } else {
        // Recording only fresh picks keeps random draws from adding duplicates. With 11 or more
        // distinct groups, the ten slots always leave one fresh.
        picked = fresh[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(fresh.size())))];
        UpdateLastLevelVariantsId(*picked);
    }
    return picked->GetLevelToIndex(Engine::Random::Range(0, static_cast<int>(picked->Levels().size())));
}

bool LevelData::IsWasLevel(VariantId id) const {
    // Unused slots hold null, so without this test a null id would count as recent.
    if (!id) return false;
    return std::find(m_lastLevelVariantID.begin(), m_lastLevelVariantID.end(), id) !=
           m_lastLevelVariantID.end();
}

void LevelData::UpdateLastLevelVariantsId(const LevelVariantsData& levelVariantsData) {
    // Shifts every slot one place towards the front, overwriting the oldest. The ranges overlap,
    // which std::copy allows because the destination starts before the source.
    std::copy(m_lastLevelVariantID.begin() + 1, m_lastLevelVariantID.end(), m_lastLevelVariantID.begin());
    m_lastLevelVariantID.back() = &levelVariantsData;
}

std::shared_ptr<const Engine::Template> LevelData::GetBonusLevelToIndex(
    const LevelBonusItemInfo& levelBonusItemInfo) const {
    // A bonus level named by its description needs its template registered before it loads.
    if (LevelTemplates::IsDescription(levelBonusItemInfo.SelectLevelPath())) {
        LevelTemplates::EnsureRegistered(levelBonusItemInfo.SelectLevelPath());
    }
    return levelBonusItemInfo.Level();
}

// Builds a new list on each call; a template listed in two groups appears twice.
std::vector<std::shared_ptr<const Engine::Template>> LevelData::GetLevels() const {
    std::vector<std::shared_ptr<const Engine::Template>> out;
    for (const LevelVariantsData* group : m_levelVariants) {
        out.insert(out.end(), group->Levels().begin(), group->Levels().end());
    }
    return out;
}
