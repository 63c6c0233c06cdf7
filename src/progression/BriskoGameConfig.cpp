/*
 * Copies remote settings into the config's fields and answers queries about game parameters. The
 * query methods read the data hub rather than the fields ApplyRemote writes, and fall back to
 * fixed defaults while no hub is loaded.
 */
#include "progression/BriskoGameConfig.h"

#include <string_view>

#include "core/game/DataManager.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/JsonReader.h"
#include "engine/log/Log.h"

namespace {

template <class T>
void TakeKey(const Engine::JsonReader& settings, std::string_view key, T& member) {
    // An absent key leaves the member as it was, so a remote file may list only the values it
    // changes.
    const auto field = settings.Optional(key);
    if (!field) return;
    try {
        // As throws before the assignment takes place, so a value that cannot be converted keeps
        // the member's earlier value and the remaining keys are still read.
        member = field->As<T>();
    } catch (const Engine::AssetError& e) {
        Engine::Log::Warning(std::string(e.what()) + "; the key is ignored");
    }
}

}  // namespace

void BriskoGameConfig::ApplyRemote(const Engine::JsonReader& gameSettings) {
    TakeKey(gameSettings, "some_param", some_param);
    TakeKey(gameSettings, "other_param", other_param);
    TakeKey(gameSettings, "string_param", string_param);
    TakeKey(gameSettings, "levelRewardVersion", levelRewardVersion);
    TakeKey(gameSettings, "secondItemPrice", secondItemPrice);
    TakeKey(gameSettings, "firstItemPrice", firstItemPrice);
    TakeKey(gameSettings, "isEnablePuzzleBase", isEnablePuzzleBase);
    TakeKey(gameSettings, "isEnablePuzzleBonus", isEnablePuzzleBonus);
    TakeKey(gameSettings, "stressType", stressType);
    TakeKey(gameSettings, "isFreeBonusLevel", isFreeBonusLevel);
}

const Game::DataManager* BriskoGameConfig::Hub() const {
    const Game::DataManager* hub = Game::DataManager::Instance();
    // The hub is looked up on every query, so answers switch to its values once it loads; the flag
    // only stops the warning from repeating.
    if (!hub && !m_warnedNoHub) {
        m_warnedNoHub = true;
        Engine::Log::Warning("Game parameters read while no data hub is loaded; using the defaults");
    }
    return hub;
}

::TypeStress BriskoGameConfig::TypeStress() const {
    const Game::DataManager* hub = Hub();
    // The leading :: reaches the enum, whose name this method hides inside the class.
    return hub ? static_cast<::TypeStress>(hub->StressType()) : ::TypeStress::Base;
}

bool BriskoGameConfig::IsEnablePuzzleBase() const {
    const Game::DataManager* hub = Hub();
    // Without a hub base puzzles count as enabled, whereas the two bonus queries below answer
    // false.
    return hub ? hub->IsEnablePuzzleLevel() : true;
}

bool BriskoGameConfig::IsEnablePuzzleBonus() const {
    const Game::DataManager* hub = Hub();
    return hub && hub->IsEnablePuzzleBonus();
}

bool BriskoGameConfig::IsFreeBonusLevel() const {
    const Game::DataManager* hub = Hub();
    return hub && hub->IsFreeBonusLevel();
}
