/*
 * Turns live particles into instanced quads for the render system. The constructor registers a
 * batch source, so the drawing work runs when the render system calls back with a frame: listed
 * systems are filtered, sorted by depth and written out as one batch each. ParticleSystem adds
 * itself when enabled and removes itself when disabled, and the list holds handles that are
 * checked before use. The callback captures this object, so the destructor unregisters it.
 */
#include "engine/particles/ParticleRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

namespace {

// White, opaque in the middle and fading smoothly to nothing at the rim.
TexturePtr SoftDot() {
    constexpr int kSize = 64;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kSize * kSize * 4));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Pixel centres map to -1..1: x = 0 gives 0.5 / 64 * 2 - 1 = -0.984 and x = 63 gives
            // 0.984, which keeps the dot symmetric.
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Full alpha out to radius 0.3, where (1 - 0.3) / 0.7 = 1, then a smoothstep down to 0
            // at radius 1. Corners lie beyond 1 and clamp to 0.
            const float t = glm::clamp((1.0f - r) / 0.7f, 0.0f, 1.0f);
            const float a = t * t * (3.0f - 2.0f * t);
            std::uint8_t* p = &px[static_cast<std::size_t>((y * kSize + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    }
    return std::make_shared<Texture>(kSize, kSize, std::move(px), "ParticleDot");
}

}  // namespace

ParticleRenderer::ParticleRenderer(Runtime& runtime)
    : m_runtime(runtime), m_quad(MeshFactory::Plane({1.0f, 1.0f})) {
    auto material = std::make_shared<Material>("Unlit", "Particle");
    material->SetTransparent(true);
    material->SetDoubleSided(true);
    material->SetTexture(Material::kBaseMap, SoftDot());
    m_defaultMaterial = std::move(material);
    m_source = runtime.Module<RenderSystem>().AddBatchSource([this](RenderFrame& f) { AppendBatches(f); });
}

ParticleRenderer::~ParticleRenderer() {
    // The render system is older than this module, so it is still there; checked all the same.
    if (auto* rs = m_runtime.FindModule<RenderSystem>()) rs->RemoveBatchSource(m_source);
}

void ParticleRenderer::Add(ParticleSystem& system) {
    // A system already listed is left alone, since a second entry would draw it twice.
    for (const auto& h : m_systems) {
        if (h.Get() == &system) return;
    }
    m_systems.emplace_back(system);
}

void ParticleRenderer::Remove(ParticleSystem& system) {
    // Handles that no longer resolve are dropped along with the system asked for.
    std::erase_if(m_systems, [&](const Handle<ParticleSystem>& h) { return !h || h.Get() == &system; });
}

void ParticleRenderer::AppendBatches(RenderFrame& frame) {
    const Camera* cam = Camera::Main();
    // Without a main camera, quads line up with the world axes and depth is measured from the
    // origin.
    const glm::mat3 view = cam ? glm::mat3_cast(cam->GetTransform().Rotation()) : glm::mat3(1.0f);
    const glm::vec3 eye = cam ? cam->GetTransform().Position() : glm::vec3(0.0f);

    // These raw pointers are refilled on each call and must not be used between calls.
    m_order.clear();
    for (const auto& h : m_systems) {
        ParticleSystem* s = h.Get();
        if (!s || s->ParticleCount() == 0 || s->InUi() ||
            s->GetSettings().renderSpace != ParticleRenderSpace::World)
            continue;
        // Depth is the offset along the camera's z axis, not the straight distance: systems at
        // depths 2 and 8 are handed over as 8, then 2.
        m_order.push_back({glm::dot(s->GetTransform().Position() - eye, view[2]), s});
    }
    // Far first; insertion sort is stable and needs no scratch memory.
    for (std::size_t i = 1; i < m_order.size(); ++i) {
        for (std::size_t j = i; j > 0 && m_order[j - 1].depth < m_order[j].depth; --j) {
            std::swap(m_order[j - 1], m_order[j]);
        }
    }

    for (const Ordered& o : m_order) {
        const ParticleSystem& s = *o.system;
        const ParticleSystem::Settings& set = s.GetSettings();
        const MaterialPtr& material = s.GetMaterial() ? s.GetMaterial() : m_defaultMaterial;
        DrawBatch& batch = frame.AddBatch(material->Transparent());
        batch.mesh = m_quad;
        batch.material = material;

        const bool local = set.simulationSpace == ParticleSimulationSpace::Local;
        const glm::mat4 emitter = s.EmitterMatrix();
        const float scale = s.ScaleFactor();
        const bool sized = !set.sizeOverLife.Keys().empty();
        for (const Particle& p : s.Particles()) {
            const float age = p.NormalizedAge();
            const float size = p.size * scale * (sized ? set.sizeOverLife.Evaluate(age) : 1.0f);
            // Local particles are stored in emitter space and follow the emitter; world ones are
            // already in place and stay behind when it moves.
            const glm::vec3 at = local ? glm::vec3(emitter * glm::vec4(p.position, 1.0f)) : p.position;
            const float a = glm::radians(p.rotation);
            const float c = std::cos(a), sn = std::sin(a);
            glm::mat4 m(1.0f);
            // The first two columns are the camera's x and y axes, turned by the particle's
            // rotation and scaled by its size. At 90 degrees column 0 becomes view[1] and column 1
            // becomes -view[0].
            m[0] = glm::vec4((view[0] * c + view[1] * sn) * size, 0.0f);
            m[1] = glm::vec4((view[1] * c - view[0] * sn) * size, 0.0f);
            m[2] = glm::vec4(view[2], 0.0f);
            m[3] = glm::vec4(at, 1.0f);
            batch.instances.push_back(m);
            batch.uvTransforms.emplace_back(1.0f, 1.0f, 0.0f, 0.0f);
            batch.colors.push_back(p.color * set.colorOverLife.Evaluate(age));
        }
    }
}

}  // namespace Engine
