/*
 * Works out where a flying item is, how large it is and how it is turned at a given progress.
 * SetInfo must come first: it stores the ends, draws the random values once and fixes the start
 * point, so that SetState gives a steady path from then on. SetState then recomputes everything
 * from progress alone, except that the finish point is read from the live target each time.
 * FlightPoint turns both ends into the coordinates of the flight, and SetPosition writes its
 * result back in the same ones.
 */
#include "effects/framework/collect/CollectItem.h"

#include <algorithm>

#include "effects/framework/collect/CollectConfig.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponentTypes.h"

namespace Quillmont::Core::Effects::CollectEffect {

namespace {

// Runs during static initialisation, so that templates can name this component; the listed keys
// are the ones Read takes.
[[maybe_unused]] const bool kRegistered = [] {
    Engine::UiComponentTypes::Add<CollectItem>("CollectItem", {"typeItem", "defaultConfig"});
    return true;
}();

// An object marked for destruction counts as gone already, though its handle still resolves.
bool Gone(const Engine::Handle<Engine::Transform>& t) {
    const Engine::Transform* transform = t.Get();
    return !transform || transform->GetGameObject().IsDestroying();
}

}  // namespace

void CollectItem::Read(Engine::JsonReader& reader) {
    if (auto type = reader.Optional("typeItem")) {
        m_typeItem =
            type->Enum<CollectTypeItem>({{"World", CollectTypeItem::World}, {"Ui", CollectTypeItem::Ui}});
    }
    if (auto config = reader.Optional("defaultConfig")) {
        m_defaultConfig = Engine::Assets::Reference<CollectConfig>(*config);
    }
}

void CollectItem::OnCreated() {
    m_image = GetComponent<Engine::Image>();
    m_meshRenderer = GetComponentInChildren<Engine::MeshRenderer>(true);
}

// Falls back from the flight's config to the default one and then to a shared default-built one,
// so callers need no null check.
const CollectConfig& CollectItem::Config() const {
    if (m_currConfig) return *m_currConfig;
    if (m_defaultConfig) return *m_defaultConfig;
    static const CollectConfig kNewConfig;  // immutable, what a new config asset holds
    return kNewConfig;
}

void CollectItem::SetInfo(CollectTypeFly typeFly, Engine::Transform& from, Engine::Transform& to,
                          const CollectConfig* config, const NewInfo* newInfo) {
    // Raised before anything else changes, so that a flight holding the older count can see it no
    // longer owns the item.
    ++m_launchCount;
    m_currentTypeFly = typeFly;
    // Looks the components up when neither has been found yet, so a new look can be applied even
    // then.
    if (!m_image && !m_meshRenderer) OnCreated();
    if (newInfo) {
        if (m_typeItem == CollectTypeItem::Ui) {
            if (Engine::Image* image = m_image.Get(); image && newInfo->sprite)
                image->SetSprite(*newInfo->sprite);
        } else if (Engine::MeshRenderer* renderer = m_meshRenderer.Get()) {
            if (newInfo->mesh) renderer->SetMesh(newInfo->mesh);
            if (newInfo->material) renderer->SetSharedMaterial(newInfo->material);
        }
    }
    m_currConfig = config ? config : m_defaultConfig;
    m_from = &from;
    m_to = &to;

    const CollectConfig& c = Config();
    // The floor keeps the duration above zero, so progress can be computed by dividing by it.
    m_delayTime = std::max(c.DelayTime().Draw(), 1e-3f);
    m_delayStartTime = std::max(c.DelayStartTime().Draw(), 0.0f);
    const float spin = c.Rotate().Draw();
    m_rotateBezierData.startPoint = from.EulerAngles();
    // These are the end angles, not an offset from the start: from 30 about z with a spin of 360,
    // progress 0.5 gives 195.
    m_rotateBezierData.addPoint =
        m_typeItem == CollectTypeItem::Ui ? spin * glm::vec3(0, 0, 1) : spin * glm::vec3(1, 1, 1);
    m_randomPerpPos = c.PosPerp().Draw();
    m_randomPerpLenght = c.LenghtPerp().Draw();

    m_camera = Engine::Camera::Main();
    if (const Engine::Camera* camera = m_camera.Get()) {
        const Engine::Transform& ct = camera->GetTransform();
        // Drawn once per launch, so an item keeps to one side for its whole flight.
        const auto sign = [] { return Engine::Random::Range(0.0f, 1.0f) > 0.5f ? -1.0f : 1.0f; };
        using Dir = CollectConfig::PathDirection;
        switch (c.PathDir()) {
            case Dir::Left:
                m_direction = -ct.Right();
                break;
            case Dir::Right:
                m_direction = ct.Right();
                break;
            case Dir::LeftAndRight:
                m_direction = sign() * ct.Right();
                break;
            case Dir::Up:
                m_direction = ct.Up();
                break;
            case Dir::Down:
                m_direction = -ct.Up();
                break;
            case Dir::UpAndDown:
                m_direction = sign() * ct.Up();
                break;
            case Dir::Forward:
                m_direction = ct.Forward();
                break;
            case Dir::Back:
                m_direction = -ct.Forward();
                break;
            case Dir::ForwardAndBack:
                m_direction = sign() * ct.Forward();
                break;
        }
        if (!from.GetGameObject().GetComponent<Engine::RectTransform>()) {
            const float depth = ct.InverseTransformPoint(from.Position()).z;
            // A source behind or too near the camera gives no usable depth; the one from an
            // earlier launch stays, or 10 at first.
            if (depth > camera->NearClipPlane()) m_overlayDepth = depth;
        }
    } else if (typeFly == CollectTypeFly::WorldToUi) {
        Engine::Log::Warning("CollectItem: a flight to the UI needs a main camera; it flies in world space");
    }
    // Must follow the flight kind, camera and depth set above, since FlightPoint reads all three.
    // The source is not read again for the path, so it may move or vanish without bending it.
    m_fromPosition = FlightPoint(from);
}

glm::vec3 CollectItem::FlightPoint(const Engine::Transform& target) const {
    if (m_currentTypeFly != CollectTypeFly::WorldToUi) return target.Position();
    const Engine::Camera* camera = m_camera.Get();
    if (!camera) return target.Position();
    glm::vec3 world = target.Position();
    // A UI element is met where it is drawn, at the depth the item left from.
    if (const auto* rect = target.GetGameObject().GetComponent<Engine::RectTransform>()) {
        if (const std::optional<glm::vec2> screen = rect->ScreenCenter()) {
            world = camera->ScreenToWorldPoint(glm::vec3(*screen, m_overlayDepth));
        }
    }
    // The item sits under the camera, so a camera that moves carries the whole path along.
    return camera->GetTransform().InverseTransformPoint(world);
}

void CollectItem::SetPosition(float progress) {
    // Once the target has gone, the last finish point stays and the item can still complete its
    // path.
    if (const Engine::Transform* to = m_to.Get()) m_posBezierData.finishPoint = FlightPoint(*to);
    const glm::vec3 d = m_posBezierData.finishPoint - m_fromPosition;
    // For UI items this is d turned by a quarter turn in the plane, with the same length: (3, 4)
    // gives (-4, 3). For world items the chosen direction is scaled to the distance, so the bend
    // grows with it in both cases.
    const glm::vec3 side =
        m_typeItem == CollectTypeItem::Ui ? glm::vec3(-d.y, d.x, 0.0f) : m_direction * glm::length(d);
    m_posBezierData.startPoint = m_fromPosition;
    // From (0, 0) to (10, 0) with a position share of 0.5 and a length share of 0.2, a UI item
    // gets the control point (5, 2).
    m_posBezierData.addPoint = m_fromPosition + d * m_randomPerpPos + side * m_randomPerpLenght;

    // Clamped so that a curve that overshoots cannot carry the item past either end.
    const float t = std::clamp(Config().ProgressCurve().Evaluate(progress), 0.0f, 1.0f);
    const glm::vec3 a = glm::mix(m_posBezierData.startPoint, m_posBezierData.addPoint, t);
    const glm::vec3 b = glm::mix(m_posBezierData.addPoint, m_posBezierData.finishPoint, t);
    // Mixing the two mixes gives the quadratic curve; in the example above t = 0.5 lands on (5,
    // 1), half as high as the control point.
    const glm::vec3 point = glm::mix(a, b, t);
    Engine::Transform& transform = GetTransform();
    // The same test as in FlightPoint: without a camera the points are world positions and must be
    // set as such.
    if (m_currentTypeFly == CollectTypeFly::WorldToUi && m_camera) {
        transform.SetLocalPosition(point);
    } else {
        transform.SetPosition(point);
    }
}

void CollectItem::SetScale(float progress) {
    const float s = Config().ScaleProgress().Evaluate(progress) * Config().DefaultScale();
    // A UI image is flat, so its z scale stays 1.
    GetTransform().SetLocalScale(m_typeItem == CollectTypeItem::World ? glm::vec3(s) : glm::vec3(s, s, 1.0f));
}

void CollectItem::SetRotation(float progress) {
    // Without spin the item keeps whatever rotation it already has.
    if (!Config().NeedRotate()) return;
    const float p = std::clamp(progress, 0.0f, 1.0f);
    GetTransform().SetEulerAngles(m_rotateBezierData.startPoint +
                                  (m_rotateBezierData.addPoint - m_rotateBezierData.startPoint) * p);
}

void CollectItem::SetState(float progress) {
    SetPosition(progress);
    SetScale(progress);
    SetRotation(progress);
}

bool CollectItem::FromDestroyed() const {
    return Gone(m_from);
}

bool CollectItem::ToDestroyed() const {
    return Gone(m_to);
}

bool CollectItem::ObjectDestroyed() const {
    return FromDestroyed() || ToDestroyed();
}

}  // namespace Quillmont::Core::Effects::CollectEffect
