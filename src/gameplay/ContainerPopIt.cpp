#include "gameplay/ContainerPopIt.h"

#include "engine/core/Transform.h"
#include "gameplay/ContainerZone.h"
#include "gameplay/PopItController.h"

void ContainerPopIt::Init(ContainerZone& zone) {
    m_containerZone = zone;
    m_finishPosition = GetTransform().Position();
}

void ContainerPopIt::Init(const std::vector<PopItController*>& popItControllers) {
    m_popItControllers.assign(popItControllers.begin(), popItControllers.end());
}

void ContainerPopIt::Init(const std::vector<ContainerPopIt*>& containerPopIts) {
    m_nearestPopIts.assign(containerPopIts.begin(), containerPopIts.end());
}

void ContainerPopIt::SetStartTransform(const glm::vec3& position, const glm::vec3& rotation,
                                       const glm::vec3& scale) {
    m_startPosition = position;
    m_startRotation = rotation;
    m_startScale = scale;
}
