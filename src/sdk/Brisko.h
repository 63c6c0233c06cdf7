#pragma once

#include "progression/BriskoGameConfig.h"
#include "sdk/BriskoConfig.h"

// The publisher SDK's static facade, named as the publisher names its calls. Served by the
// current runtime's BriskoSdk.
class Brisko {
public:
    Brisko() = delete;

    // Starts the SDK; readiness follows a few frames later.
    static void init(const BriskoConfig& config);
    static bool isInitialized();
    // 0 … 1 while starting; the loading bar shows half of it.
    static float initializedProgress();
    // This game's remote configuration; always present (defaults until the SDK is ready).
    static BriskoGameConfig& gameConfig();
};
