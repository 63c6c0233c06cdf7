#pragma once

// The UI toolkit as the game's screens use it: a pastel backdrop with a top bar, and an offer
// panel that slides in through the panel manager, with pressable buttons, an advert button,
// settings switches and Chinese text, all kept inside the screen's safe area (a phone's notch is
// simulated when POPFOLD_SAFE_AREA does not give one).
struct DemoUiScene {
    // The host scene: camera, safe area and the panel manager, which then shows the panel.
    static constexpr const char* kName = "DemoUi";
    // The panel's own scene, loaded next to the host by name.
    static constexpr const char* kPanelName = "DemoUiPanel";

    static void Register();
};
