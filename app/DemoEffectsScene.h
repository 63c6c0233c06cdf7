#pragma once

// The effects as the player meets them at the end of a level: a solved level on the table, the
// HUD's crystal counter with its "Pulse", confetti bursting from the toy, and a batch of gems
// flying from the toy's bubbles into the counter, which counts each one as it lands.
struct DemoEffectsScene {
    static constexpr const char* kName = "DemoEffects";
    static constexpr const char* kLevelPath = "levels/level5";

    static void Register();
};
