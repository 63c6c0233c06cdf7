#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Mesh.h"

namespace Engine {
class Camera;
class Canvas;
class MeshRenderer;
class RectTransform;
}  // namespace Engine

class DemoUiPanel;

// The UI demo's crystal: a faceted 3D gem that rises from the bottom of the screen, flies along a
// curve into the gem counter of the top bar, drawn over the UI all the way, and is counted there
// with a pulse of the counter's icon; then the next one grows in. Put it on an object of its own.
class DemoGemFlight final : public Engine::Component {
public:
    static constexpr float kRestSeconds = 0.5f;
    static constexpr float kFlightSeconds = 0.95f;
    static constexpr float kPeriodSeconds = 2.6f;

    // A brilliant-cut crystal about one unit across, flat-shaded.
    static Engine::MeshPtr GemMesh();

    void Setup(Engine::Canvas& canvas, Engine::Camera& camera, Engine::RectTransform& counterIcon,
               glm::vec2 startCanvasPoint);
    // The panel that counts the landed gems; none counts nothing.
    void SetPanel(DemoUiPanel& panel);

protected:
    void OnFrame() override;

private:
    // Where the gem is seen at a canvas point, `kDepth` in front of the camera.
    glm::vec3 WorldAt(glm::vec2 canvasPoint) const;
    void Land();

    Engine::Handle<Engine::Canvas> m_canvas;
    Engine::Handle<Engine::Camera> m_camera;
    Engine::Handle<Engine::RectTransform> m_counterIcon;
    Engine::Handle<Engine::MeshRenderer> m_gem;
    Engine::Handle<DemoUiPanel> m_panel;
    glm::vec2 m_start{0.0f};
    float m_time = 0.0f;
    bool m_landed = false;
};
