#pragma once

// Ray moved to the engine's core, so that the camera can make rays without including physics.
#include "engine/core/Ray.h"
