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

void LevelController::InitCrystal() {}
bool LevelController::IsAllUseZones() {
    return false;
}
bool LevelController::CheckAllPopItItems() {
    return false;
}
void LevelController::EndLevel() {}
void LevelController::Settle() {}
int LevelController::LeftPopCount() const {
    return 0;
}
int LevelController::BonusLeftPopCount() const {
    return 0;
}
int LevelController::GetCountMaxCrystal() const {
    return m_countCrystal;
}
