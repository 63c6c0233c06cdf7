#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "gameplay/LevelInfos.h"

namespace Engine {
class Template;
}

class LevelBonusItemInfo;
class LevelVariantsData;

// The level catalogue: a fixed list for the first levels, then random layouts from variant groups,
// avoiding the ten groups used last. File ("type": "LevelData"):
//   "m_levels":        [{"m_levelVariant": <group path>, "m_selectLevel": <template path>}, ...]
//                      entry k - 1 is level k; every entry names its group
//   "m_levelVariants": [<LevelVariantsData path>, ...], at least one
// Which groups came up recently lives only in memory: a restart forgets it.
class LevelData : public Engine::DataAssetOf<LevelData> {
public:
    static constexpr const char* kTypeName = "LevelData";
    static constexpr const char* kAssetPath = "levels/Level Data";
    static constexpr std::size_t kRecentSlots = 10;
    // A group's identity for the run: the loaded asset itself. None is an empty slot.
    using VariantId = const LevelVariantsData*;

    void Read(Engine::JsonReader& reader) override;

    // The template for normal level `index` (1-based): the fixed list first, then random. A fixed
    // level whose file did not load is replaced by a random one.
    std::shared_ptr<const Engine::Template> GetLevelToIndex(int index);
    // A random template from a group not used recently (from any group when all were).
    std::shared_ptr<const Engine::Template> GetRandomLevelVariant();
    // Whether the group is among the recent ones; an empty slot matches nothing.
    bool IsWasLevel(VariantId id) const;
    // Records the group as the newest recent one; the oldest falls out.
    void UpdateLastLevelVariantsId(const LevelVariantsData& levelVariantsData);
    // The template of a bonus offer's own level record.
    std::shared_ptr<const Engine::Template> GetBonusLevelToIndex(
        const LevelBonusItemInfo& levelBonusItemInfo) const;
    // Every template of every group, group by group.
    std::vector<std::shared_ptr<const Engine::Template>> GetLevels() const;

    const std::vector<LevelInfos>& Levels() const { return m_levels; }
    const std::vector<const LevelVariantsData*>& LevelVariants() const { return m_levelVariants; }
    // Oldest first, newest last.
    const std::array<VariantId, kRecentSlots>& LastLevelVariantIds() const { return m_lastLevelVariantID; }

private:
    std::vector<LevelInfos> m_levels;
    std::vector<const LevelVariantsData*> m_levelVariants;
    std::array<VariantId, kRecentSlots> m_lastLevelVariantID{};
};
