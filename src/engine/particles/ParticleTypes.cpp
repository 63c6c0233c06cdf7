/*
 * Picks the random birth values of new particles and evaluates colour over a particle's life.
 * Ranges and shapes draw from the shared Random generator, except that a range whose two ends are
 * equal returns that value without a draw. The gradient uses no randomness, so the same keys and
 * time give the same colour.
 */
#include "engine/particles/ParticleTypes.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/random/Random.h"

namespace Engine {

namespace {

glm::vec3 RandomUnitVector() {
    // Equal slices of height cover equal areas of a sphere, so an even z and an even angle do not
    // crowd the poles.
    const float z = Random::Range(-1.0f, 1.0f);
    const float phi = Random::Range(0.0f, glm::two_pi<float>());
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// Uniform over the unit disc.
glm::vec2 RandomInUnitDisc() {
    // Area grows with the square of the radius: a draw of 0.25 gives r = 0.5, whose disc holds a
    // quarter of the area.
    const float r = std::sqrt(Random::Value());
    const float phi = Random::Range(0.0f, glm::two_pi<float>());
    return {r * std::cos(phi), r * std::sin(phi)};
}

}  // namespace

float FloatRange::Pick() const {
    return min == max ? min : Random::Range(min, max);
}

glm::vec4 ColorRange::Pick() const {
    return min == max ? min : glm::mix(min, max, Random::Value());
}

glm::vec4 ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return glm::vec4(1.0f);
    if (t <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const ColorKey& a = keys[i - 1];
        const ColorKey& b = keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            // With keys at 0.2 and 0.6, t = 0.3 blends a quarter of the way.
            return span > 0.0f ? glm::mix(a.color, b.color, (t - a.time) / span) : b.color;
        }
    }
    return keys.back().color;
}

void EmitterShape::Sample(glm::vec3& position, glm::vec3& direction) const {
    switch (type) {
        case Type::Point:
            position = glm::vec3(0.0f);
            direction = RandomUnitVector();
            return;
        case Type::Sphere:
            direction = RandomUnitVector();
            // The cube root does the same for volume: a draw of 0.125 gives half the radius.
            position = direction * (radius * std::cbrt(Random::Value()));
            return;
        case Type::Cone: {
            const glm::vec2 d = RandomInUnitDisc();
            // The clamp stops short of 90 degrees, where the tangent has no finite value.
            const float spread = std::tan(glm::radians(glm::clamp(angle, 0.0f, 89.0f)));
            position = glm::vec3(d * radius, 0.0f);
            direction = glm::normalize(glm::vec3(d * spread, 1.0f));
            return;
        }
    }
}

}  // namespace Engine
