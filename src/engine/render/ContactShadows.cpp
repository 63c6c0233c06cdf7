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

void ContactShadows::AppendBatch(RenderFrame& frame) {
    if (m_casters.empty()) return;
    DrawBatch& batch = frame.AddBatch(true);
    batch.mesh = m_quad;
    batch.material = m_material;
    const glm::vec2 lightShift =
        glm::vec2(frame.lightDirection) / std::max(0.2f, std::abs(frame.lightDirection.z));
    for (ShadowCaster* c : m_casters) {
        const Transform& t = c->GetTransform();
        glm::vec3 p = t.Position();
        float depth = m_planeZ - p.z;  // the camera looks along +z: in front of the table is smaller z
        if (depth < 0) continue;
        float height = std::max(0.0f, depth - m_restDepth);
        glm::vec2 size = c->Footprint() * glm::abs(glm::vec2(t.LossyScale()));
        float grow = 1.0f + height * 0.35f;
        float alpha = m_color.a / (1.0f + height * 0.8f);
        glm::vec2 at = glm::vec2(p) + lightShift * (0.08f + height * 0.8f);
        glm::vec3 right = t.Right();
        float angle = std::atan2(right.y, right.x);
        glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(at, m_planeZ - 0.005f));
        m = glm::rotate(m, angle, glm::vec3(0, 0, 1));
        m = glm::scale(m, glm::vec3(size * 1.22f * grow, 1.0f));
        batch.instances.push_back(m);
        batch.uvTransforms.emplace_back(1, 1, 0, 0);
        batch.colors.emplace_back(m_color.r, m_color.g, m_color.b, alpha);
    }
    if (batch.instances.empty()) frame.transparentCount--;
}

}  // namespace Engine
