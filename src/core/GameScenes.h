#pragma once

namespace Game {

// Names of the scenes the application moves through.
struct GameScenes {
    static constexpr const char* kGame = "Game";

    // Makes the scene builders known to the scene manager; safe to call more than once.
    static void Register();
};

}  // namespace Game
