#pragma once

#include "engine/core/Component.h"

// One poppable dome of a part. A level gives it its place (its pivot on the plate, z-scale +1
// for an unpopped dome) and a box collider on the same object; popping, crystals and sounds are
// its own run-time business.
class PopItItem final : public Engine::Component {};
