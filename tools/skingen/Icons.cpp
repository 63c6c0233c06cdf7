/*
 * Builds small meshes in code and renders each one to a texture that serves as the picture of a
 * skin. Both icon functions follow the same path: a "Lit" material takes the caller's texture as
 * its base map, a plate mesh is made, and a tilt is chosen, then Render draws the lot at
 * kIconSize. The pop-it icon has one more stage, in which Append merges nine domes into a copy of
 * the plate, so that a single mesh with a single material carries the skin over both.
 */
#include "Icons.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshIcon.h"
#include "engine/render/Outline2D.h"

namespace Skingen {

namespace {

// The toy's own look (LevelMaterials' pop-it material), with the skin.
Engine::MaterialPtr PopItMaterial(const Engine::TexturePtr& skin) {
    auto m = std::make_shared<Engine::Material>("Lit", "PopItIcon");
    m->SetTexture(Engine::Material::kBaseMap, skin);
    m->SetDoubleSided(true);
    m->SetFloat("_Gloss", 40.0f);
    m->SetFloat("_Specular", 0.45f);
    return m;
}

// Copies `part` into `into`, moved by `offset`. The part's own uvs, centred on 0.5, are stretched
// to a disc of `radius` about `centre` and then sent through the plate's mapping, so a dome
// continues the picture around its hole. With centre 0.62 and radius 0.21, a part uv of 0 lands at
// 0.41 and a uv of 1 at 0.83. The part needs a normal and a uv for each position.
void Append(Engine::Mesh& into, const Engine::Mesh& part, glm::vec3 offset, const Engine::UvMapping& uv,
            glm::vec2 centre, float radius) {
    // Must be read before the loop adds vertices: the part's indices count from 0 and have to be
    // shifted past those already there. With 100 vertices present, index 0 becomes 100.
    const auto base = static_cast<std::uint32_t>(into.positions.size());
    for (std::size_t i = 0; i < part.positions.size(); ++i) {
        into.positions.push_back(part.positions[i] + offset);
        into.normals.push_back(part.normals[i]);
        // The dome's footprint disc, pointed at the skin right under it.
        into.uvs.push_back(uv.Map(centre + (part.uvs[i] - 0.5f) * 2.0f * radius));
    }
    for (std::uint32_t index : part.indices) into.indices.push_back(base + index);
}

Engine::TexturePtr Render(Engine::RenderBackend& backend, const Engine::MeshPtr& mesh,
                          const Engine::MaterialPtr& material, glm::quat turn) {
    Engine::MeshIcon::Options options;
    options.size = kIconSize;
    options.rotation = turn;
    return Engine::MeshIcon::Render(backend, mesh, material, options);
}

}  // namespace

Engine::TexturePtr PopItIcon(Engine::RenderBackend& backend, const Engine::TexturePtr& skin) {
    constexpr float kThickness = 0.3f, kBevel = 0.08f, kRadius = 0.21f;
    constexpr int kBevelSegments = 3, kSegments = 24;
    Engine::UvMapping uv;
    uv.worldMin = {-1.1f, -1.1f};
    uv.worldMax = {1.1f, 1.1f};
    std::vector<Engine::PlateHole> holes;
    // The holes sit at -0.62, 0 and 0.62 on both axes. The outermost edge is at 0.62 + 0.21 =
    // 0.83, inside the plate's half width of 1.1, and neighbours keep a gap of 0.2.
    for (int row = -1; row <= 1; ++row)
        for (int col = -1; col <= 1; ++col)
            holes.push_back({{col * 0.62f, row * 0.62f}, kRadius, kSegments, false});
    // A copy of the factory's mesh, since Append grows it in place.
    auto toy = std::make_shared<Engine::Mesh>(
        *Engine::MeshFactory::ExtrudedPlate(Engine::Outline2D::RoundedRectangle({2.2f, 2.2f}, 0.4f, 6),
                                            kThickness, kBevel, kBevelSegments, uv, holes));
    // Takes the same thickness, bevel, segment count and radius as the plate above; change them
    // together, or the domes no longer meet their holes.
    const float seat = Engine::MeshFactory::HoleSeatDepth(kThickness, kBevel, kBevelSegments, kRadius);
    const auto dome = Engine::MeshFactory::Dome(kRadius, 0.18f, kSegments, 5, 0.0f);
    for (const Engine::PlateHole& hole : holes)
        Append(*toy, *dome, {hole.center, -kThickness * 0.5f + seat}, uv, hole.center, kRadius);
    // Has to follow the Append calls, so that the bounds take in the domes as well as the plate.
    toy->RecalculateBounds();
    // Tipped back a little and turned, so the domes read as domes.
    const glm::quat turn = glm::angleAxis(glm::radians(-24.0f), glm::vec3(1, 0, 0)) *
                           glm::angleAxis(glm::radians(14.0f), glm::vec3(0, 1, 0));
    return Render(backend, toy, PopItMaterial(skin), turn);
}

Engine::TexturePtr TableIcon(Engine::RenderBackend& backend, const Engine::TexturePtr& surface) {
    auto m = std::make_shared<Engine::Material>("Lit", "TableIcon");
    m->SetTexture(Engine::Material::kBaseMap, surface);
    m->SetFloat("_Specular", 0.05f);
    m->SetFloat("_Rim", 0.0f);
    const auto swatch = Engine::MeshFactory::ExtrudedPlate(
        Engine::Outline2D::RoundedRectangle({2.0f, 2.0f}, 0.3f, 6), 0.16f, 0.05f, 2);
    const glm::quat turn = glm::angleAxis(glm::radians(-18.0f), glm::vec3(1, 0, 0)) *
                           glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0));
    return Render(backend, swatch, m, turn);
}

}  // namespace Skingen
