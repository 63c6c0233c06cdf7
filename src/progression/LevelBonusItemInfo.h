#pragma once

#include <memory>
#include <string>

#include "engine/assets/DataAsset.h"

namespace Engine {
class Template;
}

class GradientConfig;

// One bonus level offer: the level to build, what the offer panel shows, and the names the bonus
// effects play. File fields (all optional; the texts default to what a new record shows):
//   "m_reward": {"m_levelVariant": <LevelVariantsData path>, "m_selectLevel": <level template path>}
//   "m_iconBonus": <sprite path>, "m_gradientConfig": <GradientConfig path>
//   "m_EffectPop", "m_EffectWin", "m_EffectBackground": effect names, empty for none
//   "titlePanelName", "levelName", "levelNameAfterMerge": texts
// The variant group and icon are kept as paths until their asset types exist; the level template
// and the gradient list are loaded on request.
class LevelBonusItemInfo : public Engine::DataAssetOf<LevelBonusItemInfo> {
public:
    static constexpr const char* kTypeName = "LevelBonusItemInfo";
    static constexpr const char* kDefaultTitle = "Bonus Level";
    static constexpr const char* kDefaultNameAfterMerge = "Name After Merger";

    void Read(Engine::JsonReader& reader) override;

    // The template of the level record; none (and the error "No level object in the bonus level ")
    // when the record names none or it cannot be loaded.
    std::shared_ptr<const Engine::Template> Level() const;

    // The level record's paths.
    const std::string& LevelVariantPath() const { return m_levelVariantPath; }
    const std::string& SelectLevelPath() const { return m_selectLevelPath; }
    const std::string& IconBonusPath() const { return m_iconBonusPath; }
    // Empty when the bonus level has no gradient list.
    const std::string& GradientConfigPath() const { return m_gradientConfigPath; }
    // The background's gradient list; none when the record names none (or, logged, it cannot be
    // loaded).
    const ::GradientConfig* GradientConfig() const;

    const std::string& EffectPop() const { return m_effectPop; }
    const std::string& EffectWin() const { return m_effectWin; }
    const std::string& EffectBackground() const { return m_effectBackground; }
    const std::string& TitlePanelName() const { return m_titlePanelName; }
    const std::string& LevelName() const { return m_levelName; }
    const std::string& LevelNameAfterMerge() const { return m_levelNameAfterMerge; }

private:
    std::string m_levelVariantPath;
    std::string m_selectLevelPath;
    std::string m_iconBonusPath;
    std::string m_gradientConfigPath;
    std::string m_effectPop;
    std::string m_effectWin;
    std::string m_effectBackground;
    std::string m_titlePanelName = kDefaultTitle;
    std::string m_levelName = kDefaultTitle;
    std::string m_levelNameAfterMerge = kDefaultNameAfterMerge;
};
