#pragma once

// The mini shop's layout ("ShopPanel") and the taken-skin screen ("PickUpCompletePanel"), built
// when the panel manager loads them.
class ShopPanelScene {
public:
    ShopPanelScene() = delete;
    static void Register();
};
