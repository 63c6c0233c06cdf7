#include "gameplay/PopItController.h"

#include "gameplay/PopItItem.h"

void PopItController::Init(PopItItem& popItItem) {
    m_listPopItItems.emplace_back(popItItem);
}

void PopItController::Clear() {
    m_listPopItItems.clear();
}
