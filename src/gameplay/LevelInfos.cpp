/*
 * Turns one JSON record into a level template and a variant group, then hands the template out.
 * Each reference loads in its own try block, so a failure in one is logged and leaves the other
 * field intact.
 */
#include "gameplay/LevelInfos.h"

#include <string>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/log/Log.h"
#include "gameplay/LevelTemplates.h"
#include "gameplay/LevelVariantsData.h"

LevelInfos LevelInfos::Read(const Engine::JsonReader& reader) {
    // Outside both try blocks, so this error reaches the caller instead of being logged here.
    reader.Keys();  // an object, or a located error
    LevelInfos info;
    // A level or group that does not load disables only this record: the catalogue goes on.
    try {
        if (const auto variant = reader.Optional("m_levelVariant")) {
            info.m_levelVariant = Engine::Assets::Reference<LevelVariantsData>(*variant);
        }
    } catch (const Engine::AssetError& e) {
        Engine::Log::Error(std::string(e.what()) + "; the level counts in no variant group");
    }
    try {
        if (const auto level = reader.Optional("m_selectLevel")) {
            // An empty path counts as absent: nothing is loaded or logged.
            if (!level->String().empty()) info.m_selectLevel = LevelTemplates::Reference(*level);
        }
    } catch (const Engine::AssetError& e) {
        Engine::Log::Error(std::string(e.what()) + "; the level is skipped");
    }
    return info;
}

std::shared_ptr<const Engine::Template> LevelInfos::SelectLevel() const {
    // Logs on each call without a template; HasLevel asks the same question quietly.
    if (!m_selectLevel) Engine::Log::Error(kNoLevel);
    return m_selectLevel;
}
