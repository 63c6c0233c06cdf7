/*
 * Passes whole-part actions on to an ordered list of bubble handles. A listed bubble may be
 * destroyed, so the handles are resolved on use and those that give null are skipped. The part's
 * mesh collider is looked up and kept as a handle too; showing or selecting the part turns it off,
 * deselecting turns it on.
 */
#include "gameplay/PopItController.h"

#include "engine/physics/MeshCollider.h"
#include "engine/routines/Routines.h"
#include "gameplay/PopItItem.h"

namespace {

// Taking the list by value gives the routine its own copy, so Init or Clear cannot disturb it
// while it waits. Each handle is resolved only when its turn comes, as a bubble may go during the
// pauses.
Engine::Routine PopEach(std::vector<Engine::Handle<PopItItem>> items) {
    for (const auto& handle : items) {
        if (PopItItem* item = handle.Get()) item->Pop();
        // The pause also follows a missing bubble and the last one: four entries take 4 x 0.05 =
        // 0.2 s.
        co_await Engine::Wait::Seconds(PopItController::kPopInterval);
    }
}

}  // namespace

void PopItController::OnCreated() {
    m_meshCollider = GetComponent<Engine::MeshCollider>();
}

Engine::MeshCollider* PopItController::MeshCollider() const {
    // A part put together outside an instancing batch may get its collider after it was created.
    if (!m_meshCollider) m_meshCollider = GetComponent<Engine::MeshCollider>();
    return m_meshCollider.Get();
}

void PopItController::Init(PopItItem& popItItem) {
    m_listPopItItems.emplace_back(popItItem);
}

void PopItController::Clear() {
    m_listPopItItems.clear();
}

int PopItController::UseCount() const {
    int count = 0;
    for (const auto& handle : m_listPopItItems) {
        if (const PopItItem* item = handle.Get(); item && !item->IsUse()) ++count;
    }
    return count;
}

bool PopItController::IsAllPopItItems() const {
    std::size_t popped = 0;
    for (const auto& handle : m_listPopItItems) {
        if (const PopItItem* item = handle.Get(); item && item->IsUse()) ++popped;
    }
    return popped >= m_listPopItItems.size();
}

std::vector<PopItItem*> PopItController::GetPopItItems() const {
    std::vector<PopItItem*> items;
    items.reserve(m_listPopItItems.size());
    for (const auto& handle : m_listPopItItems) {
        if (PopItItem* item = handle.Get()) items.push_back(item);
    }
    return items;
}

void PopItController::ShowPop() {
    for (PopItItem* item : GetPopItItems()) item->Show();
    EnableMeshCollider(false);
}

void PopItController::Select() {
    EnableMeshCollider(false);
}

void PopItController::DeSelect() {
    EnableMeshCollider(true);
}

void PopItController::EnableMeshCollider(bool isEnable) {
    if (Engine::MeshCollider* collider = MeshCollider()) collider->SetEnabled(isEnable);
}

void PopItController::InitSound(const Engine::AudioClipPtr& sound) {
    for (PopItItem* item : GetPopItItems()) item->InitSound(sound);
}

Engine::RoutineHandle PopItController::PopItems() {
    return Engine::StartRoutine(*this, PopEach(m_listPopItItems));
}
