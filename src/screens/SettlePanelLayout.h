#pragma once

// The layout of "SettlePanel": registers the scene that builds it.
class SettlePanelLayout {
public:
    static void Register();
};
