#pragma once

#include <memory>

namespace Engine {
class JsonReader;
class Template;
}  // namespace Engine

class LevelVariantsData;

// One level record: the template to build and the variant group it counts as when played.
// In files: {"m_levelVariant": <LevelVariantsData path>, "m_selectLevel": <level template path>}.
class LevelInfos {
public:
    static constexpr const char* kNoLevel = "No level object in the bonus level ";

    LevelInfos() = default;
    LevelInfos(const LevelVariantsData* levelVariant, std::shared_ptr<const Engine::Template> selectLevel)
        : m_levelVariant(levelVariant), m_selectLevel(std::move(selectLevel)) {}

    // Both fields may be absent. A path that does not load is logged and left empty, so one bad
    // level file disables only its own record.
    static LevelInfos Read(const Engine::JsonReader& reader);
    bool HasLevel() const { return m_selectLevel != nullptr; }

    // The template; none, and the error "No level object in the bonus level ", when the record has
    // none.
    std::shared_ptr<const Engine::Template> SelectLevel() const;
    // The group; owned by the asset store for the whole run.
    const LevelVariantsData* LevelVariant() const { return m_levelVariant; }

private:
    const LevelVariantsData* m_levelVariant = nullptr;
    std::shared_ptr<const Engine::Template> m_selectLevel;
};
