/*
 * Builds a faceted gem mesh in code and shows it on a child object with a lit, tinted material.
 * Colour and size come from the template or the setters and are used only in OnCreated, so they
 * must be set before it runs; later changes have no visible effect. The mesh is shared through the
 * cache, while each gem makes its own material.
 */
#include "effects/CrystalGem.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/assets/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiComponentTypes.h"

namespace {

constexpr int kSides = 8;

std::shared_ptr<Engine::Mesh> BuildGem() {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = "effects/crystal gem";
    // Table towards the camera (-z), girdle at the widest, pavilion down to the culet behind.
    const float tableRadius = 0.3f, tableZ = -0.26f, girdleRadius = 0.5f, girdleZ = -0.06f, culetZ = 0.42f;
    // `centre` is a point inside the gem, used only to tell a facet's outer side from its inner
    // one.
    const glm::vec3 tableCentre(0, 0, tableZ), culet(0, 0, culetZ), centre(0, 0, 0.05f);
    // `turn` shifts the ring by a fraction of a step. Point 0 lies straight up at 90 degrees with
    // turn 0, and at 112.5 degrees with turn 0.5.
    const auto ring = [](float radius, float z, float turn) {
        std::vector<glm::vec3> points;
        for (int i = 0; i < kSides; ++i) {
            const float a = (static_cast<float>(i) + turn) * 2.0f * std::numbers::pi_v<float> / kSides +
                            std::numbers::pi_v<float> / 2.0f;
            points.emplace_back(radius * std::cos(a), radius * std::sin(a), z);
        }
        return points;
    };
    // The half step puts table[i] midway between girdle[i] and girdle[i + 1], which the crown
    // triangles below depend on.
    const std::vector<glm::vec3> table = ring(tableRadius, tableZ, 0.5f);
    const std::vector<glm::vec3> girdle = ring(girdleRadius, girdleZ, 0.0f);
    // Each facet gets its own corners and its face normal: flat shading.
    const auto facet = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        // Makes every facet face outwards whatever order its corners come in. A table slice first
        // gets normal (0, 0, 1); its middle lies at z -0.31 from `centre`, so the dot product is
        // negative, and the swap and negation turn it towards the camera together.
        if (glm::dot(n, (a + b + c) / 3.0f - centre) < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        for (const glm::vec3& p : {a, b, c}) {
            mesh->positions.push_back(p);
            mesh->normals.push_back(n);
            // Flat projection along z: the girdle's x and y from -0.5 to 0.5 map to 0 to 1.
            mesh->uvs.emplace_back(p.x + 0.5f, p.y + 0.5f);
        }
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2});
    };
    for (int i = 0; i < kSides; ++i) {
        const int j = (i + 1) % kSides;
        facet(tableCentre, table[i], table[j]);  // the table, in eight slices
        facet(table[i], girdle[j], table[j]);    // crown: star and kite facets
        facet(girdle[i], girdle[j], table[i]);
        facet(girdle[i], culet, girdle[j]);  // pavilion
    }
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

void CrystalGem::RegisterTemplateType() {
    // The local static makes repeated calls register the type only once.
    static const bool once = [] {
        Engine::UiComponentTypes::Add<CrystalGem>("CrystalGem", {"color", "size"});
        return true;
    }();
    (void)once;
}

void CrystalGem::Read(Engine::JsonReader& reader) {
    if (auto color = reader.Optional("color"))
        m_color = color->Enum<Color>({{"Gold", Color::Gold}, {"Cyan", Color::Cyan}});
    if (auto size = reader.Optional("size")) {
        m_size = size->Float();
        // Written as a negated test so that NaN is refused along with zero and negatives.
        if (!(m_size > 0.0f)) size->Fail("a size above 0");
    }
}

Engine::MeshPtr CrystalGem::GemMesh() {
    return Engine::MeshCache::Get().GetOrBuild("effects/crystal gem", BuildGem);
}

void CrystalGem::OnCreated() {
    Engine::GameObject& gem = GetRuntime().CreateGameObject("Gem", &GetTransform());
    // The mesh is one unit wide, so a size of 0.6 gives a girdle 0.6 across. Scaling the child
    // leaves the owner's own scale untouched.
    gem.GetTransform().SetLocalScale(glm::vec3(m_size));
    auto& renderer = gem.AddComponent<Engine::MeshRenderer>();
    renderer.SetMesh(GemMesh());
    auto material =
        std::make_shared<Engine::Material>("Lit", m_color == Color::Gold ? "Crystal Gold" : "Crystal Cyan");
    material->SetColor(m_color == Color::Gold ? glm::vec4(1.0f, 0.8f, 0.28f, 1.0f)
                                              : glm::vec4(0.32f, 0.84f, 1.0f, 1.0f));
    renderer.SetSharedMaterial(std::move(material));
    renderer.SetDrawnAboveUi(true);
}
