/*
 * Loads a list of two-colour gradients and a blend duration from JSON, rejecting values outside
 * their ranges, and can extend the list with random colours.
 */
#include "progression/GradientConfig.h"

#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/random/Random.h"

POPFOLD_DATA_ASSET(GradientConfig, GradientConfig::kTypeName)

namespace {

glm::vec4 ColourField(const Engine::JsonReader& entry, std::string_view name) {
    const Engine::JsonReader field = entry.Field(name);
    const glm::vec4 c = field.Vec4();
    for (int i = 0; i < 4; ++i) {
        // Written as a negated range so that NaN, which fails every comparison, is rejected too.
        if (!(c[i] >= 0.0f && c[i] <= 1.0f)) field.Fail("four channels between 0 and 1");
    }
    return c;
}

// Computes red, green and blue from one formula with offsets 5, 3 and 1. For h 0, s 1, v 1, n is
// 5, 3 and 1, giving (1, 0, 0), red; h 1 wraps round to the same colour. Alpha stays 1.
glm::vec4 FromHsv(float h, float s, float v) {
    const float k[3] = {5.0f, 3.0f, 1.0f};
    glm::vec4 c(1.0f);
    for (int i = 0; i < 3; ++i) {
        const float n = std::fmod(k[i] + h * 6.0f, 6.0f);
        c[i] = v - v * s * std::max(0.0f, std::min({n, 4.0f - n, 1.0f}));
    }
    return c;
}

}  // namespace

void GradientConfig::Read(Engine::JsonReader& reader) {
    const Engine::JsonReader list = reader.Field("m_gradients");
    m_gradients.clear();
    for (const Engine::JsonReader entry : list.Array()) {
        m_gradients.push_back({ColourField(entry, "startColor"), ColourField(entry, "endColor"),
                               entry.Get<float>("angle", 0.0f)});
    }
    // A cycle that never blends would never wait for a frame.
    if (m_gradients.empty()) list.Fail("at least one gradient");
    const Engine::JsonReader duration = reader.Field("lerpDuration");
    lerpDuration = duration.Float();
    if (!(lerpDuration > 0.0f)) duration.Fail("a duration above 0 seconds");
}

// Changes only the list in memory; a later Read clears it first.
void GradientConfig::AddRandom() {
    auto colour = [] {
        return FromHsv(Engine::Random::Range(0.0f, 1.0f), Engine::Random::Range(0.0f, 1.0f),
                       Engine::Random::Range(0.0f, 1.0f));
    };
    const glm::vec4 start = colour();
    m_gradients.push_back({start, colour(), 0.0f});
}
