#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class Animator;
class Camera;
class CanvasGroup;
class JsonReader;
class Transform;
}  // namespace Engine

namespace Tutorial {

// Puts a hint's pointer over the world at run time. Its clips animate only normalized values --
// "tutorialHint.travel" (0 where the gesture starts, 1 where it ends), "tutorialHint.alpha" and
// the hand's own scale -- never a position: each frame, after the camera has moved, the hand and
// the marks that go with it are placed over the point of the screen that far along from the start
// to the end, and the target marks over the end, both projected through the main camera as it is
// that frame. So a hint follows any screen size, safe area, layout and camera zoom, and the pieces
// wherever they were scattered.
//
// The source says where the gesture starts and ends in the world; while it has nothing (a piece
// still growing in, or already placed) the hint is unseen and its animator held where it is. While
// the finger is down the hint fades away, so it never hides what the player is doing. Nothing of it
// takes touches.
//
// In data templates: { "type": "TutorialHint", "hand": "Hand", "atPoint": ["Press"],
//   "atTarget": ["Target"] } (paths from the hint's object). The hint's own object carries the
// CanvasGroup the alpha goes to and the Animator it holds.
class TutorialHint final : public Engine::Component {
public:
    // Seconds a fade in or out takes when the finger goes down or up, or the source comes and goes.
    static constexpr float kFadeSeconds = 0.15f;

    struct Gesture {
        glm::vec3 from{0.0f};  // world position where the finger goes down
        glm::vec3 to{0.0f};    // world position where it lets go (the same for a tap)
    };
    using Source = std::function<std::optional<Gesture>()>;

    // Makes travel and alpha animatable; before any hint's clip plays.
    static void RegisterBindings();

    // Animated values.
    float travel = 0.0f;
    float alpha = 0.0f;

    void SetSource(Source source) { m_source = std::move(source); }

    // How much of the hint shows this frame: the clip's alpha times the fades.
    float ShownAlpha() const;
    // Where the hand points this frame and where the gesture ends, in screen pixels; none while
    // the source has nothing.
    std::optional<glm::vec2> PointerScreenPoint() const { return m_pointer; }
    std::optional<glm::vec2> TargetScreenPoint() const { return m_target; }
    Engine::Transform* Hand() const { return m_hand.Get(); }

    void Read(Engine::JsonReader& reader);

protected:
    void OnCreated() override;
    void OnLateFrame() override;

private:
    Engine::Camera* MainCamera();
    // Puts the object's pivot over the screen point, in its parent's rectangle.
    static void PlaceAt(Engine::Transform& object, const glm::vec2& screen);

    Source m_source;
    float m_visibility = 0.0f;
    std::optional<glm::vec2> m_pointer;
    std::optional<glm::vec2> m_target;

    std::string m_handPath;
    std::vector<std::string> m_atPointPaths;
    std::vector<std::string> m_atTargetPaths;
    Engine::Handle<Engine::Transform> m_hand;
    std::vector<Engine::Handle<Engine::Transform>> m_atPoint;
    std::vector<Engine::Handle<Engine::Transform>> m_atTarget;
    Engine::Handle<Engine::CanvasGroup> m_group;
    Engine::Handle<Engine::Animator> m_animator;
    Engine::Handle<Engine::Camera> m_camera;
};

}  // namespace Tutorial
