#include "gameplay/LevelVariantsData.h"

#include <string>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/log/Log.h"
#include "gameplay/LevelTemplates.h"

POPFOLD_DATA_ASSET(LevelVariantsData, LevelVariantsData::kTypeName)

void LevelVariantsData::Read(Engine::JsonReader& reader) {
    const Engine::JsonReader levels = reader.Field("m_levels");
    m_levels.clear();
    for (Engine::JsonReader level : levels.Array()) {
        // One bad layout leaves the group the others.
        try {
            m_levels.push_back(LevelTemplates::Reference(level));
        } catch (const Engine::AssetError& e) {
            Engine::Log::Error(std::string(e.what()) + "; the level is skipped");
        }
    }
    // A random level draws from the group, so an empty one would have nothing to give.
    if (m_levels.empty()) levels.Error("a variant group needs at least one level");
}

std::shared_ptr<const Engine::Template> LevelVariantsData::GetLevelToIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(m_levels.size())) return nullptr;
    return m_levels[static_cast<std::size_t>(index)];
}
