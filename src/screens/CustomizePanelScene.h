#pragma once

// The customize panel's scene: its layout, built when the panel manager loads "CustomizePanel".
class CustomizePanelScene {
public:
    CustomizePanelScene() = delete;
    static void Register();
};
