#pragma once

#include <glm/glm.hpp>
#include <initializer_list>
#include <vector>

namespace Engine {

// One live particle. Position and velocity are in the system's simulation space (the emitter's
// space for Local, the world for World). Size, rotation and colour are the values it was born
// with; the over-life curves scale them when it is drawn.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float size = 1.0f;
    float rotation = 0.0f;         // degrees, about the camera's view axis
    float angularVelocity = 0.0f;  // degrees per second
    float remainingLifetime = 0.0f;
    float startLifetime = 0.0f;
    glm::vec4 color{1.0f};

    // 0 at birth, 1 at death.
    float NormalizedAge() const {
        return startLifetime > 0.0f ? glm::clamp(1.0f - remainingLifetime / startLifetime, 0.0f, 1.0f) : 1.0f;
    }
};

// A value picked uniformly in [min, max] for each new particle; one number makes a constant.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;

    FloatRange() = default;
    FloatRange(float value) : min(value), max(value) {}
    FloatRange(float lo, float hi) : min(lo), max(hi) {}

    float Pick() const;
};

// A colour picked between two colours (one blend factor for all channels, so the picks stay on
// the line between them); one colour makes a constant.
struct ColorRange {
    glm::vec4 min{1.0f};
    glm::vec4 max{1.0f};

    ColorRange() = default;
    ColorRange(const glm::vec4& color) : min(color), max(color) {}
    ColorRange(const glm::vec4& a, const glm::vec4& b) : min(a), max(b) {}

    glm::vec4 Pick() const;
};

struct ColorKey {
    float time;  // 0..1 over the particle's life
    glm::vec4 color;
};

// Colour keys over a particle's life, blended linearly; held flat before the first key and after
// the last. No keys is white. Keys must be in time order.
struct ColorGradient {
    std::vector<ColorKey> keys;

    ColorGradient() = default;
    ColorGradient(std::initializer_list<ColorKey> k) : keys(k) {}
    static ColorGradient FromTo(const glm::vec4& start, const glm::vec4& end) {
        return {{0.0f, start}, {1.0f, end}};
    }

    // Allocation-free.
    glm::vec4 Evaluate(float t) const;
};

// Where particles are born and which way they start moving, in the emitter's own space.
struct EmitterShape {
    enum class Type {
        Point,   // at the origin, in every direction
        Sphere,  // anywhere inside the ball, moving straight out from its centre
        // From a disc of `radius` in the emitter's x-y plane, along its forward (+z) axis, spread
        // out by up to `angle` degrees; the further from the centre, the more a particle leans out,
        // so the cone widens from the disc's rim. Turn the object to aim it (Euler x -90 is up).
        Cone,
    };

    Type type = Type::Cone;
    float radius = 0.0f;
    float angle = 25.0f;  // degrees from forward, Cone only

    static EmitterShape Point() { return {Type::Point, 0.0f, 0.0f}; }
    static EmitterShape Sphere(float radius) { return {Type::Sphere, radius, 0.0f}; }
    static EmitterShape Cone(float angleDegrees, float radius) { return {Type::Cone, radius, angleDegrees}; }

    // A random birth point and unit direction from the shared generator.
    void Sample(glm::vec3& position, glm::vec3& direction) const;
};

// A moment in a playback cycle at which `count` particles are emitted at once.
struct ParticleBurst {
    float time = 0.0f;  // seconds from the start of the cycle
    int count = 0;
};

enum class ParticleSimulationSpace {
    Local,  // particles move with the emitter
    World,  // particles stay where they were born when the emitter moves
};

enum class ParticleRenderSpace {
    World,  // drawn with the scene's camera
    Ui,     // never drawn by the world renderer; drawn by the UI pass when under a canvas
};

// What happens once a system has stopped emitting and its last particle has died.
enum class ParticleStopAction {
    None,
    Disable,   // deactivates the game object
    Destroy,   // destroys the game object
    Callback,  // calls the function given to OnStopped
};

}  // namespace Engine
