#pragma once

#include <memory>
#include <vector>

#include "engine/assets/DataAsset.h"

namespace Engine {
class Template;
}

// A group of interchangeable level layouts of one kind; later levels draw a group, then one of its
// layouts. File: {"type": "LevelVariantsData", "m_levels": [<level template path>, ...]}, at least
// one level.
class LevelVariantsData : public Engine::DataAssetOf<LevelVariantsData> {
public:
    static constexpr const char* kTypeName = "LevelVariantsData";

    void Read(Engine::JsonReader& reader) override;

    const std::vector<std::shared_ptr<const Engine::Template>>& Levels() const { return m_levels; }
    // The template at the 0-based `index`; none outside the array.
    std::shared_ptr<const Engine::Template> GetLevelToIndex(int index) const;

private:
    std::vector<std::shared_ptr<const Engine::Template>> m_levels;
};
