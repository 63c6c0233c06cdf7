#pragma once

#include "engine/ui/Button.h"

// A button that squashes while pressed and springs back with an overshoot, for the stand-in SDKs'
// own screens (the game's buttons are ButtonControllers; an outside SDK does not use the game's UI).
class SquashButton final : public Engine::Button {
protected:
    void OnSelectionStateChanged(Engine::SelectionState state, bool instant) override;

private:
    bool m_pressed = false;
};
