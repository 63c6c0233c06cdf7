#pragma once

#include "engine/anim/AnimationCurve.h"

namespace Engine {

class JsonReader;

// A curve written in a data file as [[time, value(, inTangent, outTangent)], ...], times rising;
// at least one key. Fails through the reader, naming the key.
AnimationCurve ReadAnimationCurve(const JsonReader& reader);

}  // namespace Engine
