#pragma once

#include "engine/core/Component.h"

// The haptics test screen's panel: its layout holds a button per feedback (bound to a Vibrator)
// and two texts for the version and the support information. The code behind it does nothing.
class UIController : public Engine::Component {};
