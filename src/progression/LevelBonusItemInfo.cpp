/*
 * Reads the record of a bonus level offer, storing asset references as paths and the rest as
 * texts. Read checks only the form of the paths; Level and GradientConfig load their assets when
 * called.
 */
#include "progression/LevelBonusItemInfo.h"

#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/log/Log.h"
#include "progression/GradientConfig.h"

POPFOLD_DATA_ASSET(LevelBonusItemInfo, LevelBonusItemInfo::kTypeName)

namespace {

// A path to an asset that is loaded later: its form is checked now, so a typo shows at load.
std::string OptionalPath(const Engine::JsonReader& reader, std::string_view name) {
    const auto field = reader.Optional(name);
    if (!field) return {};
    std::string path = field->String();
    // Normalizing serves only as a check here: the path is returned as written.
    if (!path.empty() && !Engine::NormalizeAssetPath(path))
        field->Error("\"" + path + "\" is not an asset path");
    return path;
}

}  // namespace

void LevelBonusItemInfo::Read(Engine::JsonReader& reader) {
    // Without this object both paths keep their values, empty on a new record, and Level() then
    // logs its error.
    if (const auto reward = reader.Optional("m_reward")) {
        reward->Keys();  // an object, or a located error
        m_levelVariantPath = OptionalPath(*reward, "m_levelVariant");
        m_selectLevelPath = OptionalPath(*reward, "m_selectLevel");
    }
    m_iconBonusPath = OptionalPath(reader, "m_iconBonus");
    m_gradientConfigPath = OptionalPath(reader, "m_gradientConfig");
    m_effectPop = reader.Get("m_EffectPop", "");
    m_effectWin = reader.Get("m_EffectWin", "");
    m_effectBackground = reader.Get("m_EffectBackground", "");
    m_titlePanelName = reader.Get("titlePanelName", kDefaultTitle);
    m_levelName = reader.Get("levelName", kDefaultTitle);
    m_levelNameAfterMerge = reader.Get("levelNameAfterMerge", kDefaultNameAfterMerge);
}

std::shared_ptr<const Engine::Template> LevelBonusItemInfo::Level() const {
    std::shared_ptr<const Engine::Template> level;
    // Only the selected level is tried, not the variant path; an empty path and a failed load end
    // in the same error below.
    if (!m_selectLevelPath.empty()) level = Engine::Assets::LoadTemplate(m_selectLevelPath);
    if (!level) Engine::Log::Error("No level object in the bonus level ");
    return level;
}

const GradientConfig* LevelBonusItemInfo::GradientConfig() const {
    // Having no gradient list is a valid choice, so nothing is logged.
    if (m_gradientConfigPath.empty()) return nullptr;
    // The leading :: is needed because inside this class the plain name means the method.
    return Engine::Assets::Load<::GradientConfig>(m_gradientConfigPath);
}
