#pragma once

namespace Game {

// The panel names used with the panel manager; each panel lives in a scene of the same name.
struct GameScenes {
    static constexpr const char* GamePanel = "GamePanel";
    static constexpr const char* SettlePanel = "SettlePanel";
    static constexpr const char* SingleRewardPanel = "SingleRewardPanel";
    static constexpr const char* SettingsPanel = "SettingsPanel";
    static constexpr const char* CustomizePanel = "CustomizePanel";
    static constexpr const char* ShopPanel = "ShopPanel";
    static constexpr const char* PickUpCompletePanel = "PickUpCompletePanel";
    static constexpr const char* RateUsPanel = "RateUsPanel";
    static constexpr const char* BonusLevelPanel = "BonusLevelPanel";
};

}  // namespace Game
