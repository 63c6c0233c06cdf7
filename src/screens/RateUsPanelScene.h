#pragma once

// The rate-us pop-up's layout, built when the panel manager loads "RateUsPanel".
class RateUsPanelScene {
public:
    RateUsPanelScene() = delete;
    static void Register();
};
