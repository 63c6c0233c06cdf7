#pragma once

// The layout of "GamePanel": registers the scene that builds it.
class GamePanelLayout {
public:
    static void Register();
};
