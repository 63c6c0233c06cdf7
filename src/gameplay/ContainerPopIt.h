#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routines/RoutineHandle.h"

class ContainerZone;
class PopItController;
class PopItItem;

// One puzzle piece: its parts, its own target zone, where it sits when the toy is solved and
// which pieces touch it there. Its own placement in a level template is its scattered start pose.
//
//   loose   not placed, part colliders on, zone cells off      (start; a fly-back returns here)
//   held    not placed, part colliders off, zone cells on      (ShowZoneCollider when grabbed)
//   placed  placed, part colliders off, zone cells off and the outline hidden (final)
// Bubbles become poppable only once every piece is placed (ShowPop).
class ContainerPopIt final : public Engine::Component {
public:
    // Pause after each part of PopItems, in seconds of game time.
    static constexpr float kPopInterval = 0.05f;

    // The piece's place in the level's piece list on the first level (the tutorial points at
    // pieces by it); 0 otherwise.
    int Index = 0;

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

    // The piece sits in its zone.
    bool IsUse() const { return m_isUse; }
    void SetIsUse(bool isUse) { m_isUse = isUse; }
    void SetUsePopIt() { m_isUse = true; }
    // Visited mark of the merge search.
    bool IsNearest() const { return m_isNearest; }
    void SetIsNearest(bool isNearest) { m_isNearest = isNearest; }
    void NullNearest() { m_isNearest = false; }
    // Unpopped bubbles over all parts.
    int UseCount() const;
    // Every part has all its bubbles popped.
    bool IsAllPopItItems() const;
    // Every bubble, part by part in order, each part's bubbles in list order.
    std::vector<PopItItem*> GetPopItItems() const;

    // The zone shows the on / off look.
    void Select();
    void DeSelect();
    // Held: the parts stop taking rays and the zone's cells start. Released: the reverse.
    void ShowZoneCollider();
    void HideZoneCollider();
    void EnableMeshCollider(bool isEnable);
    // Pop phase: every bubble can be touched; part colliders off.
    void ShowPop();
    // Straight to the solved state, without animation: at the solved position, unturned, with
    // scale 1, outline hidden, placed and poppable.
    void SetFinishPosition();
    // Every bubble of the piece pops with this clip.
    void InitSound(const Engine::AudioClipPtr& sound);
    // Starts PopItems on each part in order, pausing kPopInterval after each (a routine on this
    // piece).
    Engine::RoutineHandle PopItems();

    // The group of placed pieces connected to this one through placed neighbours, each once, in
    // the order the search found them (which may include this piece itself when it is placed). A
    // depth-first flood that marks every piece it reaches (IsNearest); a piece already marked
    // answers an empty group, so the marks of the previous search must be cleared first.
    std::vector<ContainerPopIt*> GetIdUseNearestPartsPopIt();
    // All neighbours, in order.
    std::vector<ContainerPopIt*> GetIdNearestPartsPopIt() const;

    ContainerZone* GetContainerZone() const { return m_containerZone.Get(); }
    const std::vector<Engine::Handle<PopItController>>& PopItControllers() const {
        return m_popItControllers;
    }
    const std::vector<Engine::Handle<ContainerPopIt>>& NearestPopIts() const { return m_nearestPopIts; }

    const glm::vec3& FinishPosition() const { return m_finishPosition; }
    const glm::vec3& StartPosition() const { return m_startPosition; }
    const glm::vec3& StartRotation() const { return m_startRotation; }
    const glm::vec3& StartScale() const { return m_startScale; }

protected:
    // Remembers the pose the piece was created in as its start pose.
    void OnCreated() override;

private:
    template <class F>
    void ForEachPart(F&& fn) const;

    Engine::Handle<ContainerZone> m_containerZone;
    std::vector<Engine::Handle<PopItController>> m_popItControllers;
    glm::vec3 m_finishPosition{0.0f};
    std::vector<Engine::Handle<ContainerPopIt>> m_nearestPopIts;
    glm::vec3 m_startPosition{0.0f};
    glm::vec3 m_startRotation{0.0f};
    glm::vec3 m_startScale{1.0f};
    bool m_isUse = false;
    bool m_isNearest = false;
};
