#include "DemoGemFlight.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "DemoUiPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

// In front of the camera, well inside its near and far planes.
constexpr float kDepth = 6.0f;
// The gem's size in world units at that depth: about the reward icon's size on screen.
constexpr float kStartScale = 0.62f;
constexpr float kEndScale = 0.3f;

float SmoothStep(float t) {
    t = glm::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

Engine::MeshPtr DemoGemFlight::GemMesh() {
    // A crown ring and a table on top, a pavilion down to a point; each face its own vertices so
    // the facets catch the light one by one.
    constexpr int kSides = 8;
    constexpr float kPi = 3.14159265f;
    auto ring = [&](float radius, float y, float turn) {
        std::vector<glm::vec3> points;
        for (int i = 0; i < kSides; ++i) {
            const float a = (static_cast<float>(i) + turn) * 2.0f * kPi / kSides;
            points.emplace_back(radius * std::cos(a), y, radius * std::sin(a));
        }
        return points;
    };
    const std::vector<glm::vec3> table = ring(0.28f, 0.32f, 0.5f);
    const std::vector<glm::vec3> girdle = ring(0.5f, 0.1f, 0.0f);
    const glm::vec3 top(0.0f, 0.32f, 0.0f), point(0.0f, -0.55f, 0.0f);
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = "Gem";
    auto face = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        for (const glm::vec3& p : {a, b, c}) {
            mesh->positions.push_back(p);
            mesh->normals.push_back(n);
            mesh->uvs.emplace_back(0.5f, 0.5f);
        }
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2});
    };
    for (int i = 0; i < kSides; ++i) {
        const int j = (i + 1) % kSides;
        // Fronts face outwards: cross(b - a, c - a) points away from the centre.
        face(top, table[j], table[i]);
        face(table[i], table[j], girdle[j]);
        face(table[i], girdle[j], girdle[i]);
        face(girdle[i], girdle[j], point);
    }
    mesh->RecalculateBounds();
    return mesh;
}

void DemoGemFlight::Setup(Engine::Canvas& canvas, Engine::Camera& camera, Engine::RectTransform& counterIcon,
                          glm::vec2 startCanvasPoint) {
    m_canvas = Engine::Handle<Engine::Canvas>(canvas);
    m_camera = Engine::Handle<Engine::Camera>(camera);
    m_counterIcon = Engine::Handle<Engine::RectTransform>(counterIcon);
    m_start = startCanvasPoint;
    auto material = std::make_shared<Engine::Material>("Lit", "Gem");
    material->SetColor({1.0f, 0.78f, 0.28f, 1.0f});
    material->SetFloat("_Gloss", 48.0f);
    material->SetFloat("_Specular", 0.8f);
    auto& gem = GetRuntime().CreateGameObject("Flying Gem", &GetTransform());
    auto& renderer = gem.AddComponent<Engine::MeshRenderer>(GemMesh(), std::move(material));
    // Over the HUD for the whole flight, so it lands on the counter rather than behind it.
    renderer.SetDrawnAboveUi(true);
    m_gem = Engine::Handle<Engine::MeshRenderer>(renderer);
    gem.GetTransform().SetLocalScale(glm::vec3(0.0f));
}

void DemoGemFlight::SetPanel(DemoUiPanel& panel) {
    m_panel = Engine::Handle<DemoUiPanel>(panel);
}

glm::vec3 DemoGemFlight::WorldAt(glm::vec2 canvasPoint) const {
    return m_canvas->CanvasToWorldPoint(*m_camera, canvasPoint, kDepth);
}

void DemoGemFlight::OnFrame() {
    if (!m_canvas || !m_camera || !m_counterIcon || !m_gem) return;
    m_time += Engine::Time::DeltaTime();
    if (m_time >= kPeriodSeconds) {
        m_time -= kPeriodSeconds;
        m_landed = false;
    }
    Engine::Transform& gem = m_gem->GetTransform();
    const glm::vec3 start = WorldAt(m_start);
    glm::vec2 target{0.0f};
    const std::optional<glm::vec2> screen = m_counterIcon->ScreenCenter();
    if (!screen || !m_canvas->ScreenToCanvasPoint(*screen, target)) return;
    const glm::vec3 end = WorldAt(target);
    const float spin = m_time * 140.0f;
    if (m_time < kRestSeconds) {
        // Grows in and bobs on its spot.
        const float grow = SmoothStep(m_time / 0.3f);
        const float bob = 0.08f * std::sin(m_time * 9.0f);
        gem.SetPosition(start + glm::vec3(0.0f, bob, 0.0f));
        gem.SetLocalScale(glm::vec3(kStartScale * (grow * 1.1f - 0.1f * grow * grow)));
    } else if (m_time < kRestSeconds + kFlightSeconds) {
        const float p = (m_time - kRestSeconds) / kFlightSeconds;
        const float t = p * p * (2.2f - 1.2f * p);  // slow off the table, fast into the counter
        // A quadratic curve that swings out to the left of the straight way.
        const glm::vec3 side = WorldAt(glm::mix(m_start, target, 0.35f) + glm::vec2(-320.0f, 0.0f));
        const glm::vec3 a = glm::mix(start, side, t), b = glm::mix(side, end, t);
        gem.SetPosition(glm::mix(a, b, t));
        gem.SetLocalScale(glm::vec3(glm::mix(kStartScale, kEndScale, SmoothStep(p))));
    } else {
        if (!m_landed) Land();
        gem.SetLocalScale(glm::vec3(0.0f));
    }
    gem.SetRotation(glm::quat(glm::radians(glm::vec3(-18.0f, spin, 8.0f * std::sin(m_time * 3.0f)))));
}

void DemoGemFlight::Land() {
    m_landed = true;
    Engine::Transform& icon = m_counterIcon->GetTransform();
    icon.SetLocalScale(glm::vec3(1.0f));
    Engine::Tweens::LocalScale(icon, 1.3f, 0.12f)
        .SetEase(Engine::Ease::OutQuad)
        .SetLoops(2, Engine::LoopType::Yoyo);
    if (DemoUiPanel* panel = m_panel.Get()) panel->AddGem();
}
