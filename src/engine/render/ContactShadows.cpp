#include "engine/render/ContactShadows.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShadowCaster.h"

namespace Engine {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// A rounded square that is darkest in the middle and fades to nothing at its edge.
TexturePtr BlobTexture() {
    const int n = 64;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(n * n * 4));
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float d = std::pow(std::pow(std::abs(dx), 4.0f) + std::pow(std::abs(dy), 4.0f), 0.25f);
            float a = std::clamp((1.0f - d) / 0.3f, 0.0f, 1.0f);
            std::size_t o = static_cast<std::size_t>((y * n + x) * 4);
            px[o] = px[o + 1] = px[o + 2] = 255;
            px[o + 3] = static_cast<std::uint8_t>(a * a * (3 - 2 * a) * 255.0f + 0.5f);
        }
    }
    return std::make_shared<Texture>(n, n, std::move(px), "contact-shadow");
}

}  // namespace

ContactShadows::ContactShadows(Runtime& runtime) : m_runtime(runtime), m_quad(MeshFactory::Plane({1, 1})) {
    m_material = std::make_shared<Material>("Unlit", "ContactShadow");
    m_material->SetTexture(Material::kBaseMap, BlobTexture());
    m_material->SetTransparent(true);
    m_material->SetRenderQueue(-1000);  // under everything else that is see-through
    m_source = runtime.Module<RenderSystem>().AddBatchSource([this](RenderFrame& f) { AppendBatch(f); });
}

ContactShadows::~ContactShadows() {
    for (ShadowCaster* c : m_casters) c->m_index = kNone;
    if (auto* rs = m_runtime.FindModule<RenderSystem>()) rs->RemoveBatchSource(m_source);
}

void ContactShadows::Add(ShadowCaster& caster) {
    if (caster.m_index != kNone) return;
    caster.m_index = m_casters.size();
    m_casters.push_back(&caster);
}

void ContactShadows::Remove(ShadowCaster& caster) {
    std::size_t i = caster.m_index;
    if (i == kNone || i >= m_casters.size() || m_casters[i] != &caster) return;
    m_casters[i] = m_casters.back();
    m_casters[i]->m_index = i;
    m_casters.pop_back();
    caster.m_index = kNone;
}

const ContactShadows::Outline* ContactShadows::OutlineFor(const MeshPtr& mesh, int& budget) {
    auto found = m_outlines.find(mesh->Id());
    if (found != m_outlines.end() && found->second.version == mesh->Version()) return &found->second;
    if (budget <= 0) return nullptr;
    --budget;
    // A new mesh is the moment to let go of the outlines of meshes no longer around.
    std::erase_if(m_outlines, [](const auto& entry) { return entry.second.mesh.expired(); });
    Outline& o = m_outlines[mesh->Id()];
    o.mesh = mesh;
    o.version = mesh->Version();
    o.mask = ShadowMask::Build(*mesh, m_softness);
    o.material = m_material->Copy();
    o.material->SetTexture(Material::kBaseMap, o.mask.GetTexture());
    o.material->SetDoubleSided(true);  // a mirrored caster mirrors its shadow quad too
    if (o.order == 0) o.order = m_nextOrder++;
    return &o;
}

void ContactShadows::AppendBatch(RenderFrame& frame) {
    if (m_casters.empty()) return;
    const glm::vec2 lightShift =
        glm::vec2(frame.lightDirection) / std::max(0.2f, std::abs(frame.lightDirection.z));
    // Through a perspective camera a shadow on a table far behind its caster looks smaller and
    // off to the side; spread it out from the eye as if the table were right under the caster.
    glm::vec2 eye(0.0f);
    float spread = 1.0f;
    if (frame.hasCamera && frame.projection[3][3] == 0.0f) {
        const float toPlane = m_planeZ - frame.cameraPosition.z;
        const float toRest = toPlane - m_restDepth;
        if (toPlane > 0 && toRest > 0) spread = toPlane / toRest, eye = glm::vec2(frame.cameraPosition);
    }
    const float z = m_planeZ - 0.005f;
    m_shadows.clear();
    int budget = kOutlinesPerFrame;
    for (std::size_t i = 0; i < m_casters.size(); ++i) {
        ShadowCaster* c = m_casters[i];
        const Transform& t = c->GetTransform();
        glm::vec3 p = t.Position();
        float depth = m_planeZ - p.z;  // the camera looks along +z: in front of the table is smaller z
        if (depth < 0) continue;
        float height = std::max(0.0f, depth - m_restDepth);
        float grow = (1.0f + height * 0.35f) * spread;
        float alpha = m_color.a / (1.0f + height * 0.8f);
        // A resting shadow sits almost right under its caster; a lifted one falls along the light.
        glm::vec2 shift = lightShift * (0.05f + height * 0.8f);
        glm::mat4 m(1.0f);
        const MeshPtr mesh = c->OutlineMesh();
        const Outline* outline = mesh ? OutlineFor(mesh, budget) : nullptr;
        if (outline) {
            // The caster's own x-y axes seen along z carry its turn, scale and any mirroring.
            const glm::mat4& w = t.LocalToWorldMatrix();
            const glm::vec2 size = outline->mask.Size() * grow;
            const glm::vec2 centre(w * glm::vec4(outline->mask.Center(), mesh->GetBounds().center.z, 1.0f));
            m[0] = glm::vec4(glm::vec2(w[0]) * size.x, 0, 0);
            m[1] = glm::vec4(glm::vec2(w[1]) * size.y, 0, 0);
            m[3] = glm::vec4(eye + (centre - eye) * spread + shift, z, 1);
        } else {
            glm::vec2 size = c->Footprint() * glm::abs(glm::vec2(t.LossyScale()));
            glm::vec3 right = t.Right();
            m = glm::translate(m, glm::vec3(eye + (glm::vec2(p) - eye) * spread + shift, z));
            m = glm::rotate(m, std::atan2(right.y, right.x), glm::vec3(0, 0, 1));
            m = glm::scale(m, glm::vec3(size * 1.22f * grow, 1.0f));
        }
        m_shadows.push_back({outline, i, m, alpha});
    }
    std::sort(m_shadows.begin(), m_shadows.end(), [](const Shadow& a, const Shadow& b) {
        // Blobs first, then each mesh's shadows in the order the meshes were first seen.
        const std::uint64_t orderA = a.outline ? a.outline->order : 0,
                            orderB = b.outline ? b.outline->order : 0;
        return orderA != orderB ? orderA < orderB : a.caster < b.caster;
    });
    for (std::size_t first = 0; first < m_shadows.size();) {
        std::size_t end = first + 1;
        while (end < m_shadows.size() && m_shadows[end].outline == m_shadows[first].outline) ++end;
        DrawBatch& batch = frame.AddBatch(true, end - first);
        batch.mesh = m_quad;
        batch.material = m_shadows[first].outline ? m_shadows[first].outline->material : m_material;
        batch.colors.reserve(end - first);
        for (; first < end; ++first) {
            batch.instances.push_back(m_shadows[first].matrix);
            batch.uvTransforms.emplace_back(1, 1, 0, 0);
            batch.colors.emplace_back(m_color.r, m_color.g, m_color.b, m_shadows[first].alpha);
        }
    }
}

}  // namespace Engine
