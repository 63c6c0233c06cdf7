/*
 * Turns a JSON array of keys into a curve, checking each key's shape and time order before keeping
 * it, so failures name the offending element.
 */
#include "engine/anim/AnimationCurveReader.h"

#include <vector>

#include "engine/assets/JsonReader.h"

namespace Engine {

AnimationCurve ReadAnimationCurve(const JsonReader& reader) {
    std::vector<Keyframe> keys;
    for (JsonReader key : reader.Array()) {
        if (key.Size() != 2 && key.Size() != 4)
            key.Fail("[time, value] or [time, value, inTangent, outTangent]");
        Keyframe k{key.Index(0).Float(), key.Index(1).Float()};
        // Equal times fail too, so a jump made of two keys at one time cannot be written here.
        if (!keys.empty() && k.time <= keys.back().time) key.Index(0).Fail("a time after the previous key's");
        if (key.Size() == 4) {
            k.inTangent = key.Index(2).Float();
            k.outTangent = key.Index(3).Float();
        }
        keys.push_back(k);
    }
    if (keys.empty()) reader.Fail("a curve of at least one key");
    return AnimationCurve(std::move(keys));
}

}  // namespace Engine
