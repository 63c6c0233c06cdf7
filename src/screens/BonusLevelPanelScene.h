#pragma once

// The bonus offer's layout, built when the panel manager loads "BonusLevelPanel".
class BonusLevelPanelScene {
public:
    BonusLevelPanelScene() = delete;
    static void Register();
};
