#pragma once

#include <string>
#include <string_view>

// Every key the game keeps in the persistent key-value store. Stored data depends on these texts:
// never change one, only add.
struct StoredKeys {
    // int, 1-based level counter; absent reads as 1. Owner: PlayerData.
    static constexpr const char* kPlayerLevel = "Player_level";
    // int, crystal count; absent reads as 0. Owner: PlayerData.
    static constexpr const char* kPlayerCrystals = "Player_crystals";
    // int, random pop-it skins bought with crystals; absent reads as 0; flushed on write.
    // Owner: Game::DataManager.
    static constexpr const char* kCurrentSkinCostCount = "CurrentSkinCostCount";
    // int, random tables bought with crystals; absent reads as 0; flushed on write.
    // Owner: Game::DataManager.
    static constexpr const char* kCurrentBackCostCount = "CurrentBackCostCount";
    // int, position on the reward track; absent reads as 0.
    static constexpr const char* kIndexLevelReward = "Index_level_reward";
    // int, inverted first-time flag (see StoredFlags::ReadInverted): 1 once the first bonus offer
    // has been used; absent or 0 reads as the first time.
    static constexpr const char* kFirstBonus = "FirstBonus";
    // int, inverted first-time flag of the settle screen, encoded like kFirstBonus.
    static constexpr const char* kFirstSettle = "FirstSettle";
    // int, written as 1 once the tutorial is finished; only its presence is tested.
    static constexpr const char* kTutorial = "Tutorial";
    // int, 1 on / 0 off; absent reads as on.
    static constexpr const char* kGameSettingSound = "GameSetting_Sound";
    // int, 1 on / 0 off; absent reads as on.
    static constexpr const char* kGameSettingVibro = "GameSetting_Vibro";
    // int flags per skin item, the item's asset name appended without a separator; absent reads
    // as 0 (not owned / not selected / not on trial).
    static constexpr const char* kSkinOpenPrefix = "Skin_open_";
    static constexpr const char* kSkinSelectPrefix = "Skin_select_";
    static constexpr const char* kSkinTryPrefix = "Skin_try_";

    static std::string SkinOpen(std::string_view itemName) { return kSkinOpenPrefix + std::string(itemName); }
    static std::string SkinSelect(std::string_view itemName) {
        return kSkinSelectPrefix + std::string(itemName);
    }
    static std::string SkinTry(std::string_view itemName) { return kSkinTryPrefix + std::string(itemName); }
};
