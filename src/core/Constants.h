/*
 * Gathers compile-time strings and two integers. Start-up passes APP_MANAGER unchanged to the
 * asset store as the path to load, so changing that text changes which asset is looked up.
 */
#pragma once

namespace Quillmont::Core {

// The asset-path vocabulary of the core managers.
struct Constants {
    static constexpr const char* MANAGERS = "Managers";
    static constexpr const char* UI_MANAGER = "UiManager";
    static constexpr const char* DATA_MANAGER = "DataManager";
    static constexpr const char* CONFIG_MANAGER = "ConfigManager";
    static constexpr const char* EVENT_MANAGER = "EventManager";
    static constexpr const char* GAME_PLAY_MANAGER = "GamePlayManager";
    static constexpr const char* MANAGERS_CONFIG = "ManagersConfig";
    static constexpr const char* APP_MANAGER = "AppManager";
    static constexpr const char* META_MANAGER = "MetaManager";
    // The names above carry no separator, so joining two needs this between them: "Managers", "/"
    // and "UiManager" make "Managers/UiManager".
    static constexpr const char* SLASH = "/";
    static constexpr int ZERO = 0;
    static constexpr int ONE = 1;
    static constexpr const char* REWARD = "Reward";
    static constexpr const char* REWARD_ITEM_BASE = "RewardItemBase";
    static constexpr const char* REWARD_ITEM_CONFIG = "RewardItemConfig";
    static constexpr const char* REWARD_CONFIG = "RewardConfig";
};

}  // namespace Quillmont::Core
