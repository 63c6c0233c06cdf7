#pragma once

// WritePng moved to the asset layer, so that the engine writes PNG files without including a backend.
#include "engine/assets/PngWriter.h"
