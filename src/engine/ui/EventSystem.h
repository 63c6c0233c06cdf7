#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RaycastResult.h"

namespace Engine {

class GameObject;
class Selectable;

// Turns the primary pointer into UI events once a frame, in the Input phase right after the
// input latch, so game code in OnFrame already knows whether the UI took the pointer.
//
// Each frame: the selectables re-read whether they are interactable (canvas groups may have
// changed), the pointer is raycast, then
//   - enter/exit follow the pointer along the hovered object's path to the root (a finger only
//     hovers while it is down: it enters on the press and exits when it lifts, before the up);
//   - a press goes to the first object up from the top-most hit with a down handler;
//   - moving past the drag threshold with a drag handler above the press starts a drag, which
//     cancels the click;
//   - the release goes to the object that took the press, and a click to the press's click
//     target when the release lands on that same target.
// Handlers may destroy or deactivate anything; every object is re-checked before each call.
class EventSystem final : public RuntimeModule {
public:
    static constexpr int kHookOrder = -50;
    // Drag threshold, in inches of screen; SetDragThreshold overrides it in pixels.
    static constexpr float kDragThresholdInches = 0.06f;

    explicit EventSystem(Runtime& runtime);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem& Get() { return Runtime::Current().Module<EventSystem>(); }

    // Top-most first; see UiRaycaster.
    std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint);
    // Whether UI lies under the pointer: this frame's answer from the event step (so UI that a
    // click handler hid still counts for the rest of the frame), a fresh raycast before it.
    bool IsPointerOverUi();
    // This frame's pointer belongs to the UI: it went down over UI, or it is held or released in
    // a press that began over UI. Game code reading Input skips the pointer when this is true.
    bool PointerConsumedThisFrame() const;

    const PointerEventData& Pointer() const { return m_data; }

    // Off, no events are sent; turning it off mid-press releases (without a click) and exits.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);

    float DragThreshold() const;
    void SetDragThreshold(float pixels) { m_dragThreshold = pixels; }

    // The selected object (its selectables show Selected); none by default. Pressing does not
    // select: on a touch screen selection is only what code asks for.
    GameObject* CurrentSelected() const { return m_selected.Get(); }
    void SetSelected(GameObject* object);

    // Kept by Selectable's enable and disable steps.
    void Register(Selectable& selectable);
    void Unregister(Selectable& selectable);

    // The frame's work; the phase hook calls it once a frame.
    void Process();

private:
    void RefreshSelectables();
    void UpdateHover(GameObject* target);
    void Press(GameObject* hit);
    void Drag();
    void Release();
    void Cancel();

    Runtime& m_runtime;
    int m_hook = 0;
    bool m_enabled = true;
    float m_dragThreshold = -1.0f;

    PointerEventData m_data;
    std::vector<RaycastResult> m_hits;
    // The hovered object and its ancestors, deepest first.
    std::vector<Handle<GameObject>> m_hoverPath;
    // The pointer is somewhere to hover: a mouse that has moved, or a finger while down.
    bool m_present = false;
    bool m_pressBeganOverUi = false;

    long m_processedFrame = -1;
    bool m_overUi = false;
    long m_consumedFrame = -1;

    Handle<GameObject> m_selected;
    std::vector<Handle<Selectable>> m_selectables;
    std::vector<Handle<Selectable>> m_selectableScratch;
};

}  // namespace Engine
