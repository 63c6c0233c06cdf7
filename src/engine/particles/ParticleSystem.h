#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/render/Material.h"

namespace Engine {

// Emits, moves and ages simple billboard particles on the CPU, in the Frame phase; the
// ParticleRenderer module draws every enabled system as one instanced batch.
//
// Playback runs in cycles of `duration` seconds: bursts fire when the cycle passes their time and
// the emission rate spreads particles evenly over it. A looping system starts the next cycle
// straight away; otherwise it stops emitting at the end of the cycle and, once its last particle
// has died, runs its stop action. New particles are born at the end of the frame they are emitted
// in and first move on the next one.
//
// A system under a canvas is UI particles: the UI pass draws it in hierarchy order between the
// graphics around it, its quads facing the canvas. UI effects are authored at unit scale, as world
// ones are: with scaleWithTransform, speeds and gravity grow with the transform's scale as sizes
// do, so an effect under an icon scaled by 300 plays the same, 300 times as large.
//
// Storage for maxParticles is reserved up front, so a running system does not allocate.
class ParticleSystem final : public Component {
public:
    struct Settings {
        float duration = 5.0f;  // seconds in one cycle
        bool looping = true;
        bool playOnEnable = true;

        FloatRange startLifetime{5.0f};    // seconds
        FloatRange startSpeed{5.0f};       // world units per second, along the shape's direction
        FloatRange startSize{1.0f};        // world units across
        FloatRange startRotation{0.0f};    // degrees
        FloatRange angularVelocity{0.0f};  // degrees per second, picked per particle (tumbling paper)
        ColorRange startColor{glm::vec4(1.0f)};

        // Acceleration along world -y is gravity * gravityModifier units/s²; off by default.
        float gravity = 9.81f;
        float gravityModifier = 0.0f;
        // Share of its speed a particle loses per second (air drag: confetti drifts down slowly).
        float drag = 0.0f;

        float emissionRate = 10.0f;  // particles per second while emitting
        std::vector<ParticleBurst> bursts;
        int maxParticles = 500;  // further emissions are dropped while this many are alive

        EmitterShape shape = EmitterShape::Cone(25.0f, 1.0f);

        // Size multiplier over the particle's life (time 0..1); no keys keeps the size.
        AnimationCurve sizeOverLife;
        // Multiplied into the particle's colour over its life; no keys keeps the colour.
        ColorGradient colorOverLife;

        ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
        ParticleRenderSpace renderSpace = ParticleRenderSpace::World;
        ParticleStopAction stopAction = ParticleStopAction::None;
        bool useUnscaledTime = false;
        // The transform's lossy scale grows the emitter shape and the drawn sizes (by its largest
        // axis); in Local space it scales the whole effect, motion included.
        bool scaleWithTransform = true;
    };

    // Makes "ParticleSystem" a data-template component (done once this file is linked in).
    static void RegisterTemplateType();

    ParticleSystem() = default;
    explicit ParticleSystem(Settings settings);

    const Settings& GetSettings() const { return m_settings; }
    // Changes take effect from the next emission; maxParticles re-reserves storage on change.
    Settings& MutableSettings() { return m_settings; }
    void SetSettings(Settings settings);

    // Starts a new cycle (or resumes after Pause). Particles already alive carry on.
    void Play();
    // Stops emitting and resumes a paused system, so its particles die out; `clear` removes them.
    void Stop(bool clear = false);
    // Stops emitting; live particles carry on (or stay frozen if paused).
    void StopEmitting();
    // Removes every live particle; emission is unaffected.
    void Clear();
    // Freezes emission and simulation until Play.
    void Pause();

    // Emitting, or some particle still alive, and not paused.
    bool IsPlaying() const;
    bool IsEmitting() const { return m_emitting; }
    bool IsPaused() const { return m_paused; }
    // Seconds into the current cycle.
    float PlaybackTime() const { return m_cycleTime; }

    // Emits now, whether or not the system is playing (up to maxParticles). Counts as playing
    // for the stop action, which runs once these have died.
    void Emit(int count);

    // Live particles, oldest first; writable, and what is written is simulated from there.
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    std::span<Particle> Particles() { return m_particles; }
    std::span<const Particle> Particles() const { return m_particles; }
    // Replaces the live particles (beyond maxParticles are dropped).
    void SetParticles(std::span<const Particle> particles);

    // Called when the stop action is Callback.
    void OnStopped(std::function<void()> callback) { m_onStopped = std::move(callback); }

    // What is drawn for a live particle: world position, size after the over-life curve and the
    // transform's scale, and colour after the over-life gradient.
    glm::vec3 WorldPosition(const Particle& p) const;
    float DrawnSize(const Particle& p) const;
    glm::vec4 DrawnColor(const Particle& p) const;

    // Under a canvas, so drawn by the UI pass (checked when enabled and every frame).
    bool InUi() const { return m_inUi; }

    // Drawn with this material; null draws the renderer's soft round dot.
    const MaterialPtr& GetMaterial() const { return m_material; }
    void SetMaterial(MaterialPtr material) { m_material = std::move(material); }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    friend class ParticleRenderer;

    // Emitter space to world: position and rotation, and scale when scaleWithTransform.
    glm::mat4 EmitterMatrix() const;
    float ScaleFactor() const;
    // What speeds and gravity are multiplied by: the scale factor for UI particles, else 1.
    float MotionScale() const { return m_inUi ? ScaleFactor() : 1.0f; }
    void UpdateInUi();
    void Reserve();
    void Simulate(float dt);
    void RunEmission(float dt);
    void EmitSegment(float from, float to, bool includeEnd, float dt);
    void EmitNow(int count, const glm::mat4& emitter);
    void RunStopAction();

    Settings m_settings;
    std::vector<Particle> m_particles;
    MaterialPtr m_material;
    std::function<void()> m_onStopped;
    float m_cycleTime = 0.0f;
    float m_rateCarry = 0.0f;  // fractional particles owed by the emission rate
    bool m_emitting = false;
    bool m_paused = false;
    bool m_running = false;  // played or emitted since the stop action last ran
    bool m_inUi = false;
};

}  // namespace Engine
