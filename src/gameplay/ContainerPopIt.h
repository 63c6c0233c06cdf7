#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class ContainerZone;
class PopItController;

// One puzzle piece: its parts, its own target zone, where it sits when the toy is solved and
// which pieces touch it there. Its own placement in a level template is its scattered start pose.
class ContainerPopIt final : public Engine::Component {
public:
    // Authoring: records `zone` as this piece's target and the piece's current world position as
    // its solved position.
    void Init(ContainerZone& zone);
    // Authoring: takes the parts, in order.
    void Init(const std::vector<PopItController*>& popItControllers);
    // Authoring: takes the pieces that touch this one in the solved picture.
    void Init(const std::vector<ContainerPopIt*>& containerPopIts);
    // Authoring: overwrites the remembered start pose (world position, local Euler angles in
    // degrees, local scale).
    void SetStartTransform(const glm::vec3& position, const glm::vec3& rotation, const glm::vec3& scale);

    ContainerZone* GetContainerZone() const { return m_containerZone.Get(); }
    const std::vector<Engine::Handle<PopItController>>& PopItControllers() const {
        return m_popItControllers;
    }
    const std::vector<Engine::Handle<ContainerPopIt>>& NearestPopIts() const { return m_nearestPopIts; }

    const glm::vec3& FinishPosition() const { return m_finishPosition; }
    const glm::vec3& StartPosition() const { return m_startPosition; }
    const glm::vec3& StartRotation() const { return m_startRotation; }
    const glm::vec3& StartScale() const { return m_startScale; }

private:
    Engine::Handle<ContainerZone> m_containerZone;
    std::vector<Engine::Handle<PopItController>> m_popItControllers;
    glm::vec3 m_finishPosition{0.0f};
    std::vector<Engine::Handle<ContainerPopIt>> m_nearestPopIts;
    glm::vec3 m_startPosition{0.0f};
    glm::vec3 m_startRotation{0.0f};
    glm::vec3 m_startScale{1.0f};
};
