#pragma once

namespace Game {

// The scenes the application boots through: the loading scene, then the game scene.
struct BootScenes {
    static constexpr const char* kLoading = "Loading";
    static constexpr const char* kGame = "Game";

    // The game's title on the loading screen.
    static constexpr const char* kTitle = "Popfold";

    // Makes the loading and game scene builders known to the scene manager; safe to call more
    // than once.
    static void Register();
};

}  // namespace Game
