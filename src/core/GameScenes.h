#pragma once

namespace Game {

// The scenes the application moves through, and the panel names used with the panel manager
// (each panel lives in a scene of the same name).
struct GameScenes {
    static constexpr const char* kLoading = "Loading";
    static constexpr const char* kGame = "Game";

    static constexpr const char* GamePanel = "GamePanel";
    static constexpr const char* SettlePanel = "SettlePanel";
    static constexpr const char* SingleRewardPanel = "SingleRewardPanel";
    static constexpr const char* SettingsPanel = "SettingsPanel";
    static constexpr const char* CustomizePanel = "CustomizePanel";
    static constexpr const char* ShopPanel = "ShopPanel";
    static constexpr const char* RateUsPanel = "RateUsPanel";
    static constexpr const char* BonusLevelPanel = "BonusLevelPanel";

    // The game's title on the loading screen.
    static constexpr const char* kTitle = "Popfold";

    // Makes the loading and game scene builders known to the scene manager; safe to call more
    // than once.
    static void Register();
};

}  // namespace Game
