/*
 * Ties a puzzle piece to its parts, its zone and its neighbours, and passes state changes such as
 * held, released or solved on to them. All these links are handles, resolved at each use, so a
 * part, zone or neighbour that is gone is skipped. The three Init overloads fill the links, after
 * which the placed flag and the visited mark steer the search for connected placed pieces.
 */
#include "gameplay/ContainerPopIt.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/routines/Routines.h"
#include "gameplay/ContainerZone.h"
#include "gameplay/PopItController.h"
#include "gameplay/PopItItem.h"

namespace {

bool Contains(const std::vector<ContainerPopIt*>& group, const ContainerPopIt* piece) {
    return std::find(group.begin(), group.end(), piece) != group.end();
}

// Takes the list by value so the routine owns its copy while suspended; a later Init on the piece
// cannot disturb the loop. Handles are resolved after each pause because a part may vanish
// meanwhile. A missing part still costs its pause: three entries wait 3 x 0.05 = 0.15 s.
Engine::Routine PopEachPart(std::vector<Engine::Handle<PopItController>> parts) {
    for (const auto& handle : parts) {
        if (PopItController* part = handle.Get()) part->PopItems();
        co_await Engine::Wait::Seconds(ContainerPopIt::kPopInterval);
    }
}

}  // namespace

template <class F>
void ContainerPopIt::ForEachPart(F&& fn) const {
    for (const auto& handle : m_popItControllers) {
        if (PopItController* part = handle.Get()) fn(*part);
    }
}

// The position is kept in world space but the rotation and scale in local space, so whoever
// restores the pose must write them back the same way.
void ContainerPopIt::OnCreated() {
    const Engine::Transform& t = GetTransform();
    m_startPosition = t.Position();
    m_startRotation = t.LocalEulerAngles();
    m_startScale = t.LocalScale();
}

// Must run while the piece stands at its solved place, since the position is read now and not
// updated if the piece moves later.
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

int ContainerPopIt::UseCount() const {
    int count = 0;
    ForEachPart([&](PopItController& part) { count += part.UseCount(); });
    return count;
}

// Once a part answers no, the remaining ones are no longer asked. A piece without live parts
// counts as fully popped.
bool ContainerPopIt::IsAllPopItItems() const {
    bool all = true;
    ForEachPart([&](PopItController& part) { all = all && part.IsAllPopItItems(); });
    return all;
}

std::vector<PopItItem*> ContainerPopIt::GetPopItItems() const {
    std::vector<PopItItem*> items;
    ForEachPart([&](PopItController& part) {
        for (PopItItem* item : part.GetPopItItems()) items.push_back(item);
    });
    return items;
}

void ContainerPopIt::Select() {
    if (ContainerZone* zone = m_containerZone.Get()) zone->SetColorSelectSpriteRenderer();
}

void ContainerPopIt::DeSelect() {
    if (ContainerZone* zone = m_containerZone.Get()) zone->SetColorDeSelectSpriteRenderer();
}

void ContainerPopIt::ShowZoneCollider() {
    ForEachPart([](PopItController& part) { part.Select(); });
    if (ContainerZone* zone = m_containerZone.Get()) zone->ShowCollider();
}

void ContainerPopIt::HideZoneCollider() {
    ForEachPart([](PopItController& part) { part.DeSelect(); });
    if (ContainerZone* zone = m_containerZone.Get()) zone->HideCollider();
}

void ContainerPopIt::EnableMeshCollider(bool isEnable) {
    ForEachPart([isEnable](PopItController& part) { part.EnableMeshCollider(isEnable); });
}

void ContainerPopIt::ShowPop() {
    ForEachPart([](PopItController& part) { part.ShowPop(); });
}

void ContainerPopIt::SetFinishPosition() {
    Engine::Transform& t = GetTransform();
    t.SetPosition(m_finishPosition);
    // Loose pieces lie turned; solved, a piece has no turn of its own (a landing turns it back too).
    t.SetLocalEulerAngles(glm::vec3(0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
    if (ContainerZone* zone = m_containerZone.Get()) zone->HideItem();
    m_isUse = true;
    EnableMeshCollider(false);
    ShowPop();
}

void ContainerPopIt::InitSound(const Engine::AudioClipPtr& sound) {
    ForEachPart([&](PopItController& part) { part.InitSound(sound); });
}

Engine::RoutineHandle ContainerPopIt::PopItems() {
    return Engine::StartRoutine(*this, PopEachPart(m_popItControllers));
}

// For placed pieces A-B-C in a chain, starting at A: B is found first, B's own search returns A, C
// and B, and the merged group is B, A, C. If A were loose, the answer would be B, C.
std::vector<ContainerPopIt*> ContainerPopIt::GetIdUseNearestPartsPopIt() {
    std::vector<ContainerPopIt*> result;
    if (m_isNearest) return result;
    // Marked before going deeper, which is what ends the recursion when neighbours point back at
    // each other. The mark stays set on return.
    m_isNearest = true;
    for (const auto& handle : m_nearestPopIts) {
        ContainerPopIt* neighbour = handle.Get();
        if (neighbour && neighbour->IsUse() && !Contains(result, neighbour)) result.push_back(neighbour);
    }
    // Walk the direct neighbours first and merge what they reach afterwards, so the group lists
    // the pieces next to this one ahead of those further away.
    std::vector<ContainerPopIt*> reached;
    // What the neighbours reach is gathered apart, because appending to the list being walked
    // would invalidate the loop's iterators.
    for (ContainerPopIt* neighbour : result) {
        for (ContainerPopIt* piece : neighbour->GetIdUseNearestPartsPopIt()) {
            if (!Contains(reached, piece)) reached.push_back(piece);
        }
    }
    for (ContainerPopIt* piece : reached) {
        if (!Contains(result, piece)) result.push_back(piece);
    }
    return result;
}

// Unlike the group search, this includes loose pieces, keeps duplicates and neither reads nor sets
// the visited marks.
std::vector<ContainerPopIt*> ContainerPopIt::GetIdNearestPartsPopIt() const {
    std::vector<ContainerPopIt*> neighbours;
    for (const auto& handle : m_nearestPopIts) {
        if (ContainerPopIt* neighbour = handle.Get()) neighbours.push_back(neighbour);
    }
    return neighbours;
}
