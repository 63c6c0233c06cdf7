/*
 * Steps a component's particles once a frame: existing ones are aged and moved, new ones are
 * emitted, and then the stop action runs if nothing is left. RunEmission splits the frame at cycle
 * ends, EmitSegment counts the bursts and rate for each piece, and EmitNow creates the particles
 * within maxParticles. Emitting, paused and running are separate flags, because particles live on
 * after emission has stopped. Enabling lists the system with the ParticleRenderer; disabling takes
 * it off and clears its particles and flags.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"

namespace Engine {

namespace {
// The value is never read; its initialiser is there to register the type during static
// initialisation.
[[maybe_unused]] const bool kTemplateType = [] {
    ParticleSystem::RegisterTemplateType();
    return true;
}();
}  // namespace

namespace {
// Keeps an emission rate that should come out whole (10/s over 60 frames) from losing one to
// rounding.
constexpr float kRateSlack = 1e-4f;
}  // namespace

ParticleSystem::ParticleSystem(Settings settings) : m_settings(std::move(settings)) {
    Reserve();
}

void ParticleSystem::SetSettings(Settings settings) {
    m_settings = std::move(settings);
    Reserve();
}

void ParticleSystem::Reserve() {
    // A negative limit counts as 0; cast directly to size_t it would ask for an enormous
    // reservation.
    const auto max = static_cast<std::size_t>(std::max(0, m_settings.maxParticles));
    if (m_particles.capacity() < max) m_particles.reserve(max);
    // New particles are appended, so lowering the limit drops the newest.
    if (m_particles.size() > max)
        m_particles.erase(m_particles.begin() + static_cast<std::ptrdiff_t>(max), m_particles.end());
}

void ParticleSystem::Play() {
    const bool resuming = m_paused;
    m_paused = false;
    // Lifting a pause is enough while the system is still emitting or has particles left, so one
    // paused after StopEmitting just lets them die out. Otherwise a new cycle starts from 0.
    if (m_emitting || (resuming && !m_particles.empty())) return;
    Reserve();
    m_cycleTime = 0.0f;
    m_rateCarry = 0.0f;
    m_emitting = true;
    m_running = true;
}

void ParticleSystem::Stop(bool clear) {
    // m_running is left set, so the stop action still runs in a later OnFrame once no particle
    // remains, even after a clear.
    m_emitting = false;
    m_paused = false;
    if (clear) Clear();
}

void ParticleSystem::StopEmitting() {
    m_emitting = false;
}

void ParticleSystem::Clear() {
    m_particles.clear();
}

void ParticleSystem::Pause() {
    m_paused = true;
}

bool ParticleSystem::IsPlaying() const {
    return !m_paused && (m_emitting || !m_particles.empty());
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    // maxParticles may have been changed through MutableSettings since the last frame.
    Reserve();
    EmitNow(count, EmitterMatrix());
    m_running = true;
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
    const auto max = static_cast<std::size_t>(std::max(0, m_settings.maxParticles));
    m_particles.assign(particles.begin(),
                       particles.begin() + static_cast<std::ptrdiff_t>(std::min(particles.size(), max)));
    // Particles set by hand count as a run too, so the stop action follows when they die.
    if (!m_particles.empty()) m_running = true;
}

glm::mat4 ParticleSystem::EmitterMatrix() const {
    const Transform& t = GetTransform();
    if (m_settings.scaleWithTransform) return t.LocalToWorldMatrix();
    // Position and rotation only, so the transform's scale does not reach the emitter shape.
    return glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
}

float ParticleSystem::ScaleFactor() const {
    if (!m_settings.scaleWithTransform) return 1.0f;
    const glm::vec3 s = glm::abs(GetTransform().LossyScale());
    // The largest axis without its sign: a scale of (2, -3, 1) gives 3, so a mirrored transform
    // does not produce negative sizes.
    return std::max({s.x, s.y, s.z});
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (m_settings.simulationSpace == ParticleSimulationSpace::World) return p.position;
    return glm::vec3(EmitterMatrix() * glm::vec4(p.position, 1.0f));
}

float ParticleSystem::DrawnSize(const Particle& p) const {
    const AnimationCurve& curve = m_settings.sizeOverLife;
    const float overLife = curve.Keys().empty() ? 1.0f : curve.Evaluate(p.NormalizedAge());
    return p.size * overLife * ScaleFactor();
}

glm::vec4 ParticleSystem::DrawnColor(const Particle& p) const {
    return p.color * m_settings.colorOverLife.Evaluate(p.NormalizedAge());
}

void ParticleSystem::UpdateInUi() {
    m_inUi = GetGameObject().GetComponentInParent<Canvas>() != nullptr;
}

void ParticleSystem::OnEnabled() {
    UpdateInUi();
    GetRuntime().Module<ParticleRenderer>().Add(*this);
    if (m_settings.playOnEnable) Play();
}

void ParticleSystem::OnDisabled() {
    GetRuntime().Module<ParticleRenderer>().Remove(*this);
    // A hidden system starts afresh when shown again; leaving is not stopping.
    m_particles.clear();
    m_emitting = false;
    m_paused = false;
    m_running = false;
}

void ParticleSystem::OnFrame() {
    // Reparenting and edits through MutableSettings do not notify this class, so both are picked
    // up here, even while paused.
    UpdateInUi();
    Reserve();
    if (m_paused) return;
    const float dt = m_settings.useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // Ageing comes before emission, so particles that die this frame make room under maxParticles
    // for new ones.
    Simulate(dt);
    RunEmission(dt);
    if (m_running && !m_emitting && m_particles.empty()) {
        // Cleared before the action so that it runs once per run, and so that a callback which
        // calls Play or Emit can set it again. The action comes last because it may disable or
        // destroy this system.
        m_running = false;
        RunStopAction();
    }
}

void ParticleSystem::Simulate(float dt) {
    if (m_particles.empty()) return;
    // In Local space the inverse below also divides out the transform's scale, keeping the pull at
    // its world size. Under a canvas MotionScale multiplies the scale back in: at a uniform 300
    // the two cancel.
    glm::vec3 gravity(0.0f, -m_settings.gravity * m_settings.gravityModifier * MotionScale(), 0.0f);
    if (gravity.y != 0.0f && m_settings.simulationSpace == ParticleSimulationSpace::Local) {
        // World gravity seen from the emitter, so it pulls straight down however the emitter turns.
        gravity = glm::inverse(glm::mat3(EmitterMatrix())) * gravity;
    }
    const glm::vec3 dv = gravity * dt;
    // Clamped so that strong drag or a long frame stops a particle instead of reversing it: drag
    // 20 over 0.1 s would give 1 - 2 = -1, and becomes 0.
    const float keep = std::max(0.0f, 1.0f - m_settings.drag * dt);
    // Survivors are moved forward in place, which keeps them oldest first and needs no allocation.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_particles.size(); ++i) {
        Particle p = m_particles[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) continue;
        p.velocity = (p.velocity + dv) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        m_particles[kept++] = p;
    }
    m_particles.erase(m_particles.begin() + static_cast<std::ptrdiff_t>(kept), m_particles.end());
}

void ParticleSystem::RunEmission(float dt) {
    // A frame with no time emits nothing, so a burst at time 0 waits for the first frame that has
    // some.
    if (!m_emitting || dt <= 0.0f) return;
    const float duration = std::max(0.0f, m_settings.duration);
    float remaining = dt;
    // Each pass covers the rest of the frame or of the cycle, whichever is shorter. Looping with
    // duration 1, a cycle time of 0.9 and dt 0.3 emits for 0.9..1 with 0.1 s, then for 0..0.2 with
    // 0.2 s.
    for (;;) {
        const float end = m_cycleTime + remaining;
        if (end < duration) {
            EmitSegment(m_cycleTime, end, false, remaining);
            m_cycleTime = end;
            return;
        }
        const float part = duration - m_cycleTime;
        if (!m_settings.looping) {
            // The last segment includes its end, so a burst at exactly `duration` still fires.
            // With duration 0, a burst at time 0 fires once and emission ends.
            EmitSegment(m_cycleTime, duration, true, part);
            m_cycleTime = duration;
            m_emitting = false;
            return;
        }
        EmitSegment(m_cycleTime, duration, false, part);
        m_cycleTime = 0.0f;
        remaining -= part;
        // An empty cycle would never use up the frame.
        if (duration <= 0.0f || remaining <= 0.0f) return;
    }
}

void ParticleSystem::EmitSegment(float from, float to, bool includeEnd, float dt) {
    int count = 0;
    for (const ParticleBurst& b : m_settings.bursts) {
        // The start is included and the end is not, so a burst on the border between two frames
        // fires once.
        if (b.time >= from && (b.time < to || (includeEnd && b.time <= to))) count += std::max(0, b.count);
    }
    if (m_settings.emissionRate > 0.0f && dt > 0.0f) {
        // At 10 per second and 1/60 s, each frame adds 0.1667, so the sixth brings the carry to
        // about 1 and one particle is due. The slack accepts 0.99999 as whole; the carry then goes
        // slightly negative, which later frames make up.
        m_rateCarry += m_settings.emissionRate * dt;
        const float whole = std::floor(m_rateCarry + kRateSlack);
        m_rateCarry -= whole;
        count += static_cast<int>(whole);
    }
    if (count > 0) EmitNow(count, EmitterMatrix());
}

void ParticleSystem::EmitNow(int count, const glm::mat4& emitter) {
    const int room = std::max(0, m_settings.maxParticles) - ParticleCount();
    // What does not fit is lost, not owed: with 495 of 500 alive, a count of 20 yields 5.
    count = std::min(count, room);
    if (count <= 0) return;
    const bool world = m_settings.simulationSpace == ParticleSimulationSpace::World;
    const glm::mat3 rotation = glm::mat3_cast(GetTransform().Rotation());
    const float motion = MotionScale();
    for (int i = 0; i < count; ++i) {
        glm::vec3 position, direction;
        m_settings.shape.Sample(position, direction);
        Particle p;
        p.startLifetime = p.remainingLifetime = m_settings.startLifetime.Pick();
        const float speed = m_settings.startSpeed.Pick();
        p.size = m_settings.startSize.Pick();
        p.rotation = m_settings.startRotation.Pick();
        p.angularVelocity = m_settings.angularVelocity.Pick();
        p.color = m_settings.startColor.Pick();
        // A particle without a lifetime is skipped but still uses up one of the count.
        if (p.startLifetime <= 0.0f) continue;
        if (world) {
            p.position = glm::vec3(emitter * glm::vec4(position, 1.0f));
            // Only the rotation is applied to the direction, so the emitter's scale affects speed
            // solely through MotionScale. Local velocities stay unscaled because the emitter
            // matrix scales the motion when positions are drawn.
            p.velocity = rotation * direction * speed * motion;
        } else {
            p.position = position;
            p.velocity = direction * speed;
        }
        m_particles.push_back(p);
    }
}

void ParticleSystem::RunStopAction() {
    switch (m_settings.stopAction) {
        case ParticleStopAction::None:
            return;
        case ParticleStopAction::Disable:
            GetGameObject().SetActive(false);
            return;
        case ParticleStopAction::Destroy:
            GetRuntime().Destroy(GetGameObject());
            return;
        case ParticleStopAction::Callback:
            // A copy, so the callback may replace itself or destroy this system.
            if (m_onStopped) {
                auto callback = m_onStopped;
                callback();
            }
            return;
    }
}

}  // namespace Engine
