#include "gameplay/LevelController.h"

#include "engine/core/Transform.h"
#include "gameplay/ContainerPopIt.h"
#include "gameplay/ContainerZone.h"
#include "gameplay/LevelZone.h"

void LevelController::Init(LevelZone& levelZone, const std::vector<ContainerPopIt*>& containerPopIts,
                           Engine::Transform& completeDummy) {
    m_containerPopIts.clear();
    for (std::size_t i = 0; i < containerPopIts.size(); ++i) {
        ContainerPopIt* piece = containerPopIts[i];
        m_containerPopIts.emplace_back(piece);
        ContainerZone* zone = levelZone.GetZoneItemToIndex(static_cast<int>(i));
        if (piece && zone) piece->Init(*zone);
    }
    m_completeDummy = completeDummy;
}
