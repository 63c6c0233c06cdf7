/*
 * Works out whether a tap at the centre of a UI element would land on it, and queues the tap if
 * so. Lookups by path or by name resolve to a RectTransform and hand it to Tap, which runs Check
 * and passes the screen point it found to the scripted pointer. Check stops at the first obstacle,
 * going from the element's own state to its place on screen to what lies over it.
 */
#include "engine/ui/UiTapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {

UiTapper::Result Report(UiTapper::Outcome outcome, std::string message, glm::vec2 point = glm::vec2(0.0f)) {
    return {outcome, point, std::move(message)};
}

// The object counts as within itself, so a hit on the element or on a label nested under it
// passes, while a hit on its parent does not.
bool IsWithin(const GameObject& object, const GameObject& ancestor) {
    for (const GameObject* o = &object; o; o = o->ParentObject()) {
        if (o == &ancestor) return true;
    }
    return false;
}

}  // namespace

UiTapper::Result UiTapper::Check(RectTransform& element) {
    const GameObject& object = element.GetGameObject();
    const std::string name = "\"" + object.Name() + "\"";
    Canvas* canvas = element.RootCanvas();
    if (!object.ActiveInHierarchy() || !canvas || !canvas->IsActiveAndEnabled() ||
        CanvasGroup::EffectiveAlpha(object) <= 0.0f) {
        return Report(Outcome::Hidden, name + " is hidden");
    }
    const Selectable* selectable = object.GetComponent<Selectable>();
    if ((selectable && !selectable->IsInteractable()) || !CanvasGroup::AllowsRaycasts(object)) {
        return Report(Outcome::NotInteractable, name + " is not interactable");
    }
    // The centre and the raycast below rely on resolved rectangles, so this has to come first.
    element.GetRuntime().Module<UiSystem>().UpdateCanvases();
    const std::optional<glm::vec2> centre = element.ScreenCenter();
    const glm::vec2 screen = element.GetRuntime().Module<Screen>().Size();
    // The range is half-open: on a screen 1080 wide, x = 1079.5 is on it and x = 1080 is off.
    if (!centre || centre->x < 0 || centre->y < 0 || centre->x >= screen.x || centre->y >= screen.y) {
        return Report(Outcome::OffScreen, name + " is off the screen", centre.value_or(glm::vec2(0.0f)));
    }
    RaycastResult top;
    // Raycast goes first because top.Object() may be dereferenced only after a reported hit.
    if (!element.GetRuntime().Module<UiRaycaster>().Raycast(*centre, top) ||
        !IsWithin(*top.Object(), object)) {
        const std::string over =
            top.Valid() ? "\"" + top.Object()->Name() + "\"" : "nothing that takes a tap";
        return Report(Outcome::Covered, name + " is covered at its centre by " + over, *centre);
    }
    return Report(Outcome::Tapped, name + " tapped", *centre);
}

UiTapper::Result UiTapper::Tap(RectTransform& element) {
    Result result = Check(element);
    if (result) m_pointer.Tap(result.screenPoint);
    return result;
}

UiTapper::Result UiTapper::TapPath(const GameObject& root, std::string_view path) {
    Transform* found = root.GetTransform().Find(path);
    RectTransform* rect = found ? found->GetGameObject().GetComponent<RectTransform>() : nullptr;
    if (!rect) {
        return Report(Outcome::NotFound,
                      "no UI element at \"" + std::string(path) + "\" under \"" + root.Name() + "\"");
    }
    return Tap(*rect);
}

UiTapper::Result UiTapper::TapSelectable(Runtime& runtime, std::string_view name) {
    Selectable* pick = nullptr;
    for (Selectable* s : runtime.FindObjectsOfType<Selectable>(true)) {
        if (s->GetGameObject().Name() != name) continue;
        // An active match replaces an inactive pick and is then kept: inactive A, active B, active
        // C gives B.
        if (!pick || (!pick->GetGameObject().ActiveInHierarchy() && s->GetGameObject().ActiveInHierarchy()))
            pick = s;
    }
    RectTransform* rect = pick ? pick->GetGameObject().GetComponent<RectTransform>() : nullptr;
    if (!rect)
        return Report(Outcome::NotFound, "no button or other selectable named \"" + std::string(name) + "\"");
    return Tap(*rect);
}

}  // namespace Engine
