/*
 * Once a frame the phase hook runs Process, which raycasts at the pointer, records whether UI was
 * hit, and takes one of four paths: press, hold, release or idle. Hover is updated before the
 * press is handled, so enter and exit calls come ahead of down, drag and up. One PointerEventData,
 * m_data, carries the state across these steps and frames and is what handlers receive. Press
 * fills in the targets, Drag may turn the press into a drag, and Release ends it, either directly
 * or through Cancel. Objects are held as handles between frames because a handler may destroy
 * them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRaycaster.h"

namespace Engine {

namespace {

template <class H>
bool HasHandler(const GameObject& object) {
    for (const auto& c : object.Components()) {
        // A disabled handler does not count, so FindHandler passes over it to an ancestor that can
        // respond.
        if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return true;
    }
    return false;
}

// The search starts at the object itself and climbs to the root. A null start gives null, so a
// press on empty space needs no special case.
template <class H>
GameObject* FindHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->ParentObject()) {
        if (HasHandler<H>(*o)) return o;
    }
    return nullptr;
}

// Calls `fn` on every active, enabled H on the object. The list is taken first and each component
// re-checked before its call, so a handler may add, remove, disable or destroy components.
template <class H, class F>
void Deliver(GameObject& object, F&& fn) {
    std::vector<Handle<Component>> targets;
    for (const auto& c : object.Components()) {
        if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) targets.emplace_back(c.get());
    }
    for (const Handle<Component>& target : targets) {
        Component* c = target.Get();
        // The cast cannot fail here: this same component passed it when the list was taken.
        if (c && c->IsActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
    }
}

bool Contains(const std::vector<Handle<GameObject>>& path, const GameObject* object) {
    return std::any_of(path.begin(), path.end(),
                       [&](const Handle<GameObject>& h) { return h.Get() == object; });
}

}  // namespace

EventSystem::EventSystem(Runtime& runtime) : m_runtime(runtime) {
    m_runtime.Module<Input>();  // the latch this reads after
    m_runtime.Module<UiRaycaster>();
    m_hook = m_runtime.AddPhaseHook(
        FramePhase::Input, [this] { Process(); }, kHookOrder);
}

EventSystem::~EventSystem() {
    // The hook captures this, so it must not outlive the object.
    m_runtime.RemovePhaseHook(m_hook);
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screenPoint) {
    return m_runtime.Module<UiRaycaster>().RaycastAll(screenPoint);
}

bool EventSystem::IsPointerOverUi() {
    // While the system is disabled no new frame is recorded, so later frames fall through to a
    // fresh raycast.
    if (m_processedFrame == m_runtime.GetTime().frameCount) return m_overUi;
    RaycastResult top;
    return m_runtime.Module<UiRaycaster>().Raycast(m_runtime.Module<Input>().PointerPosition(), top);
}

bool EventSystem::PointerConsumedThisFrame() const {
    return m_consumedFrame == m_runtime.GetTime().frameCount;
}

void EventSystem::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    // The up, end-drag and exit calls still owed to objects go out before events stop.
    if (!enabled) Cancel();
    m_enabled = enabled;
}

float EventSystem::DragThreshold() const {
    // A negative value means no override is set. At 160 dpi the default comes to 0.06 * 160 = 9.6
    // pixels.
    if (m_dragThreshold >= 0.0f) return m_dragThreshold;
    return kDragThresholdInches * m_runtime.Module<Screen>().Dpi();
}

void EventSystem::SetSelected(GameObject* object) {
    GameObject* previous = m_selected.Get();
    if (previous == object) return;
    // Stored before either object refreshes, so a selectable that asks CurrentSelected gets the
    // new answer. Null clears the selection, and its empty handle is skipped below.
    m_selected = object;
    const Handle<GameObject> next = object;
    const Handle<GameObject> last = previous;
    for (const Handle<GameObject>& h : {last, next}) {
        if (GameObject* o = h.Get()) {
            for (Selectable* s : o->GetComponents<Selectable>()) {
                if (s->IsActiveAndEnabled()) s->RefreshState();
            }
        }
    }
}

void EventSystem::Register(Selectable& selectable) {
    if (std::find(m_selectables.begin(), m_selectables.end(), &selectable) == m_selectables.end()) {
        m_selectables.emplace_back(&selectable);
    }
}

void EventSystem::Unregister(Selectable& selectable) {
    // Entries whose selectable is already gone are dropped in the same pass.
    std::erase_if(m_selectables, [&](const Handle<Selectable>& h) { return !h || h.Get() == &selectable; });
}

void EventSystem::RefreshSelectables() {
    std::erase_if(m_selectables, [](const Handle<Selectable>& h) { return !h; });
    // The loop runs over a copy because a refresh that registers or unregisters a selectable would
    // invalidate iterators into m_selectables. The copy is a member so that its storage is reused
    // from frame to frame.
    m_selectableScratch = m_selectables;
    for (const Handle<Selectable>& h : m_selectableScratch) {
        if (Selectable* s = h.Get(); s && s->IsActiveAndEnabled()) s->RefreshState();
    }
    m_selectableScratch.clear();
}

void EventSystem::Process() {
    if (!m_enabled) return;
    const long frame = m_runtime.GetTime().frameCount;
    const Input& input = m_runtime.Module<Input>();
    RefreshSelectables();

    m_data.position = input.PointerPosition();
    m_data.delta = input.PointerDelta();
    m_runtime.Module<UiRaycaster>().RaycastAll(m_data.position, m_hits);
    m_data.currentRaycast = m_hits.empty() ? RaycastResult{} : m_hits.front();
    const Handle<GameObject> hit = m_data.currentRaycast.Object();
    // Recorded before any handler runs, so a handler that calls IsPointerOverUi gets this frame's
    // answer.
    m_processedFrame = frame;
    m_overUi = hit.Get() != nullptr;

    if (input.PointerDown()) {
        // The primary pointer is the one that just began; the mouse keeps hovering after it.
        const auto& touches = input.Touches();
        const auto began = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) {
            return t.phase == TouchPhase::Began && t.position == m_data.position;
        });
        m_data.pointerId = began != touches.end() ? began->id : (touches.empty() ? 0 : touches.front().id);
        m_data.isMouse = m_data.pointerId == kMousePointerId;
        m_present = true;
        // Remembered for the whole press, so a pointer dragged off the UI still belongs to it.
        m_pressBeganOverUi = m_overUi;
        // A finger was hovering over nothing until now, so this gives its element the enter before
        // the down.
        UpdateHover(hit.Get());
        Press(m_data.currentRaycast.Object());
    } else if (input.PointerHeld()) {
        UpdateHover(hit.Get());
        Drag();
    } else if (input.PointerUp()) {
        // A lifted finger is gone before it lets go, so its element shows Normal, not Highlighted.
        if (!m_data.isMouse) {
            m_present = false;
            // This empties the hover path but leaves currentRaycast alone, which Release still
            // needs to find the click target.
            UpdateHover(nullptr);
        } else {
            UpdateHover(hit.Get());
        }
        // Focus lost mid-press: the element is let go of but not clicked.
        if (input.PointerCanceled()) m_data.eligibleForClick = false;
        Release();
    } else {
        // Only a mouse moves with nothing pressed.
        if (m_data.delta != glm::vec2(0.0f)) {
            m_present = true;
            m_data.isMouse = true;
            m_data.pointerId = kMousePointerId;
        }
        UpdateHover(m_present ? hit.Get() : nullptr);
    }

    // A press that begins over UI in frame 10 and lifts elsewhere in frame 12 consumes frames 10,
    // 11 and 12. The flag is cleared after this test so that the release frame is included.
    if ((input.PointerDown() || input.PointerHeld() || input.PointerUp()) && m_pressBeganOverUi) {
        m_consumedFrame = frame;
    }
    if (input.PointerUp()) m_pressBeganOverUi = false;
}

void EventSystem::UpdateHover(GameObject* target) {
    std::vector<Handle<GameObject>> path;
    for (GameObject* o = target; o; o = o->ParentObject()) path.emplace_back(o);
    // The new path is in place before any handler runs, so one that asks sees where the pointer is.
    std::vector<Handle<GameObject>> old = std::move(m_hoverPath);
    m_hoverPath = path;
    m_data.hovered = target;
    // Exits run from the deepest object up and enters from the root down. Moving from one button
    // to its sibling in the same panel exits the first button and enters the second; the panel is
    // in both paths and hears nothing.
    for (const Handle<GameObject>& h : old) {
        if (GameObject* o = h.Get(); o && !Contains(path, o)) {
            Deliver<PointerExitHandler>(*o, [&](PointerExitHandler& x) { x.OnPointerExit(m_data); });
        }
    }
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (GameObject* o = it->Get(); o && !Contains(old, o)) {
            Deliver<PointerEnterHandler>(*o, [&](PointerEnterHandler& x) { x.OnPointerEnter(m_data); });
        }
    }
}

void EventSystem::Press(GameObject* hit) {
    if (!m_enabled) return;  // an enter handler turned the system off
    m_data.pressPosition = m_data.position;
    m_data.pressRaycast = m_data.currentRaycast;
    m_data.isPressed = true;
    m_data.dragging = false;
    m_data.eligibleForClick = true;
    GameObject* down = FindHandler<PointerDownHandler>(hit);
    GameObject* click = FindHandler<PointerClickHandler>(hit);
    // An object that handles clicks but not downs still takes the press, so it counts as pressed.
    // These fields are set before the down handlers run, so a handler that disables the system
    // lets Cancel release a complete press.
    m_data.pressed = down ? down : click;
    m_data.clickTarget = click;
    m_data.dragTarget = FindHandler<DragHandler>(hit);
    if (down) Deliver<PointerDownHandler>(*down, [&](PointerDownHandler& x) { x.OnPointerDown(m_data); });
}

void EventSystem::Drag() {
    if (!m_enabled || !m_data.isPressed) return;
    GameObject* target = m_data.dragTarget.Get();
    if (!target) return;
    bool began = false;
    if (!m_data.dragging) {
        // Measured from where the press began, not per frame: with a threshold of 9.6, moves of 6
        // and then 5 pixels in one direction start the drag on the second.
        if (glm::length(m_data.position - m_data.pressPosition) < DragThreshold()) return;
        m_data.dragging = true;
        m_data.eligibleForClick = false;
        began = true;
        Deliver<DragHandler>(*target, [&](DragHandler& x) { x.OnBeginDrag(m_data); });
    }
    // The frame that begins the drag also sends OnDrag. After that, frames without movement send
    // nothing.
    if (!began && m_data.delta == glm::vec2(0.0f)) return;
    // Looked up again because OnBeginDrag may have destroyed the target or ended the press.
    if (GameObject* t = m_data.dragTarget.Get(); t && m_data.dragging) {
        Deliver<DragHandler>(*t, [&](DragHandler& x) { x.OnDrag(m_data); });
    }
}

void EventSystem::Release() {
    if (!m_data.isPressed) return;
    // Taken first: a handler may cancel the press or disable the whole system.
    const Handle<GameObject> pressed = m_data.pressed;
    const Handle<GameObject> click = m_data.clickTarget;
    const Handle<GameObject> drag = m_data.dragTarget;
    const bool eligible = m_data.eligibleForClick;
    const bool dragging = m_data.dragging;
    // Cleared before the handlers run, so a Cancel made from one of them finds no press and does
    // not release it twice.
    m_data.isPressed = false;

    if (GameObject* o = pressed.Get()) {
        Deliver<PointerUpHandler>(*o, [&](PointerUpHandler& x) { x.OnPointerUp(m_data); });
    }
    // What the release lands on now: the up handlers may have hidden it.
    GameObject* clickNow = FindHandler<PointerClickHandler>(m_data.currentRaycast.Object());
    // Both ends are compared after climbing to a click handler, so pressing a button's label and
    // letting go on its icon still clicks the button.
    if (eligible && clickNow && clickNow == click.Get()) {
        Deliver<PointerClickHandler>(*clickNow, [&](PointerClickHandler& x) { x.OnPointerClick(m_data); });
    }
    if (GameObject* o = drag.Get(); o && dragging) {
        Deliver<DragHandler>(*o, [&](DragHandler& x) { x.OnEndDrag(m_data); });
    }
    // Cleared last, so the up, click and end-drag handlers can still read the press's targets from
    // the event data.
    m_data.pressed.Reset();
    m_data.clickTarget.Reset();
    m_data.dragTarget.Reset();
    m_data.dragging = false;
    m_data.eligibleForClick = false;
}

void EventSystem::Cancel() {
    if (m_data.isPressed) {
        // Release then sends the up and any end-drag, but no click.
        m_data.eligibleForClick = false;
        Release();
    }
    m_present = false;
    m_pressBeganOverUi = false;
    UpdateHover(nullptr);
}

}  // namespace Engine
