#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routines/RoutineHandle.h"

namespace Engine {
class MeshCollider;
}

class PopItItem;

// One part of a piece: a row of bubbles, and the mesh collider on the same object that a touch
// grabs. Its object is a direct child of the piece, because a grab moves the parent of the part
// that was hit.
class PopItController final : public Engine::Component {
public:
    // Pause after each bubble of PopItems, in seconds of game time.
    static constexpr float kPopInterval = 0.05f;

    // Authoring: appends a bubble / empties the bubble list.
    void Init(PopItItem& popItItem);
    void Clear();

    // Bubbles not popped.
    int UseCount() const;
    // At least as many bubbles popped as the list holds; an empty part counts as all popped.
    bool IsAllPopItItems() const;
    // A copy of the list, in order (bubbles destroyed since are left out).
    std::vector<PopItItem*> GetPopItItems() const;

    // Pop phase: every bubble can be touched, and the part is no longer a grab surface.
    void ShowPop();
    // Held: the part's own collider off, so rays from the held piece pass it. Released: on again.
    void Select();
    void DeSelect();
    void EnableMeshCollider(bool isEnable);
    // Every bubble of the part pops with this clip.
    void InitSound(const Engine::AudioClipPtr& sound);
    // Pops every bubble in order, popped or not, pausing kPopInterval after each (a routine on
    // this part).
    Engine::RoutineHandle PopItems();

    const std::vector<Engine::Handle<PopItItem>>& ListPopItItems() const { return m_listPopItItems; }
    Engine::MeshCollider* MeshCollider() const;

protected:
    void OnCreated() override;

private:
    std::vector<Engine::Handle<PopItItem>> m_listPopItItems;
    mutable Engine::Handle<Engine::MeshCollider> m_meshCollider;
};
