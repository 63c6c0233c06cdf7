#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

// The scene's directional light: it shines along its transform's forward axis. The most recently
// enabled light is the one drawn with.
class Light final : public Component {
public:
    const glm::vec3& Color() const { return m_color; }
    void SetColor(const glm::vec3& c) { m_color = c; }
    float Intensity() const { return m_intensity; }
    void SetIntensity(float i) { m_intensity = i; }
    const glm::vec3& AmbientColor() const { return m_ambient; }
    void SetAmbientColor(const glm::vec3& c) { m_ambient = c; }

protected:
    void OnEnabled() override;

private:
    glm::vec3 m_color{1.0f, 0.97f, 0.92f};
    float m_intensity = 0.8f;
    glm::vec3 m_ambient{0.36f, 0.37f, 0.42f};
};

}  // namespace Engine
