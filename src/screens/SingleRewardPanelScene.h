#pragma once

// The single-reward pop-up's layout, built when the panel manager loads "SingleRewardPanel".
class SingleRewardPanelScene {
public:
    SingleRewardPanelScene() = delete;
    static void Register();
};
