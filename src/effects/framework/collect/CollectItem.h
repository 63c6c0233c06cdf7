#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "effects/framework/collect/CollectTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Sprite.h"

namespace Engine {
class Camera;
class Image;
class JsonReader;
class MeshRenderer;
class Transform;
}  // namespace Engine

namespace Quillmont::Core::Effects::CollectEffect {

class CollectConfig;

// One flying collectible, handed out by PoolCollectElements and driven by CollectController.
// Its path is a quadratic Bezier from where the source was at launch to where the target is now
// (a moving target is followed), bent sideways by a random share of the distance; it scales along
// the config's curve and may spin.
//
// Positions are world positions, except in a WorldToUi flight, where the item sits under the main
// camera and everything is in the camera's local space. A target on an overlay canvas (whose
// positions are screen pixels) is taken at the depth the source had in front of the camera.
class CollectItem final : public Engine::Component {
public:
    // A replacement look for one flight; any part may be empty.
    struct NewInfo {
        std::optional<Engine::Sprite> sprite;  // for UI items
        Engine::MeshPtr mesh;                  // for world items
        Engine::MaterialPtr material;
    };

    struct BezierData {
        glm::vec3 startPoint{0.0f};
        glm::vec3 addPoint{0.0f};
        glm::vec3 finishPoint{0.0f};
    };

    // Template fields: "typeItem" ("World" or "Ui"), "defaultConfig" (a CollectConfig path).
    void Read(Engine::JsonReader& reader);

    CollectTypeItem TypeItem() const { return m_typeItem; }
    void SetTypeItem(CollectTypeItem type) { m_typeItem = type; }
    void SetDefaultConfig(const CollectConfig* config) { m_defaultConfig = config; }
    const CollectConfig* DefaultConfig() const { return m_defaultConfig; }

    bool IsPlaying() const { return m_isPlaying; }
    void SetIsPlaying(bool playing) { m_isPlaying = playing; }

    // Takes its flight: kind, ends, config (none: the default one) and look; draws the random parts.
    void SetInfo(CollectTypeFly typeFly, Engine::Transform& from, Engine::Transform& to,
                 const CollectConfig* config, const NewInfo* newInfo);
    // Position, scale and spin at flight progress p (0..1).
    void SetState(float progress);
    // The source or the target is gone (or going at the end of this frame).
    bool ObjectDestroyed() const;
    bool FromDestroyed() const;
    bool ToDestroyed() const;

    float DelayTime() const { return m_delayTime; }
    float DelayStartTime() const { return m_delayStartTime; }
    CollectTypeFly CurrentTypeFly() const { return m_currentTypeFly; }
    const BezierData& PosBezierData() const { return m_posBezierData; }
    // Bumped by every SetInfo, so a flight can tell that its item was taken over by a newer one.
    std::uint64_t LaunchCount() const { return m_launchCount; }

    // A point of a target or source in this flight's coordinates.
    glm::vec3 FlightPoint(const Engine::Transform& target) const;

protected:
    void OnCreated() override;

private:
    const CollectConfig& Config() const;
    void SetPosition(float progress);
    void SetScale(float progress);
    void SetRotation(float progress);

    CollectTypeItem m_typeItem = CollectTypeItem::Ui;
    const CollectConfig* m_defaultConfig = nullptr;  // owned by the asset store
    Engine::Handle<Engine::Image> m_image;
    Engine::Handle<Engine::MeshRenderer> m_meshRenderer;
    Engine::Handle<Engine::Camera> m_camera;
    CollectTypeFly m_currentTypeFly = CollectTypeFly::UiToUi;
    Engine::Handle<Engine::Transform> m_from;
    Engine::Handle<Engine::Transform> m_to;
    glm::vec3 m_fromPosition{0.0f};
    glm::vec3 m_direction{0.0f};
    float m_overlayDepth = 10.0f;
    float m_randomPerpPos = 0.5f;
    float m_randomPerpLenght = 0.0f;
    BezierData m_posBezierData;
    BezierData m_rotateBezierData;
    const CollectConfig* m_currConfig = nullptr;
    float m_delayTime = 1.0f;
    float m_delayStartTime = 0.0f;
    bool m_isPlaying = false;
    std::uint64_t m_launchCount = 0;
};

}  // namespace Quillmont::Core::Effects::CollectEffect
