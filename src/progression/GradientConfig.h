#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/assets/DataAsset.h"

// One entry of a gradient list: the colour at the gradient's far end, at its near end, and its
// direction in degrees (0 bottom to top, 90 left to right).
struct GradientData {
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    float angle = 0.0f;
};

// A list of colour pairs that a UIGradient cycles through, blending from each to the next over
// lerpDuration seconds (the bonus level background). File fields:
//   "m_gradients": [{"startColor": [r, g, b, a], "endColor": [r, g, b, a], "angle": degrees}, ...]
//   "lerpDuration": seconds, above 0
// Channels are floats in [0, 1]. A list needs at least one entry, and a blend needs a duration.
class GradientConfig : public Engine::DataAssetOf<GradientConfig> {
public:
    static constexpr const char* kTypeName = "GradientConfig";

    float lerpDuration = 3.0f;

    void Read(Engine::JsonReader& reader) override;

    const std::vector<GradientData>& Gradients() const { return m_gradients; }
    float LerpDuration() const { return lerpDuration; }

    // Appends two random colours (random hue, saturation and value) at angle 0.
    void AddRandom();

private:
    std::vector<GradientData> m_gradients;
};
