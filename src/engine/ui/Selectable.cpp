/*
 * Turns pointer flags, interactability and the event system's selection into one state and shows
 * it on a target graphic as a tint or a swapped sprite. Pointer handlers only update flags and
 * call RefreshState, which evaluates the state and passes a change to EnterState; that stores it,
 * applies the look and then reports. The graphic's own colour and sprite are kept apart from what
 * was last applied, so every look is worked out from the originals. For that, AdoptTargetChanges
 * must run before a running fade is killed or anything new is written to the target.
 */
#include "engine/ui/Selectable.h"

#include "engine/assets/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tweens/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiComponentTypes.h"
#include "engine/ui/UiTweens.h"

namespace Engine {

const glm::vec4& ColorBlock::For(SelectionState state) const {
    switch (state) {
        case SelectionState::Normal:
            return normal;
        case SelectionState::Highlighted:
            return highlighted;
        case SelectionState::Pressed:
            return pressed;
        case SelectionState::Selected:
            return selected;
        case SelectionState::Disabled:
            return disabled;
    }
    // Reached only by a value outside the enumerators, which then gets the normal tint.
    return normal;
}

// The result may refer to the `normal` argument itself, so that sprite must outlive the use of the
// returned reference.
const Sprite& SpriteState::For(SelectionState state, const Sprite& normal) const {
    const Sprite* s = &normal;
    switch (state) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            s = &highlighted;
            break;
        case SelectionState::Pressed:
            s = &pressed;
            break;
        case SelectionState::Selected:
            s = &selected;
            break;
        case SelectionState::Disabled:
            s = &disabled;
            break;
    }
    return s->Valid() ? *s : normal;
}

void Selectable::SetInteractable(bool on) {
    if (m_interactable == on) return;
    m_interactable = on;
    if (!on) m_pointerDown = false;  // a press that began before cannot finish as one
    // An inactive control keeps its stored state; OnEnabled evaluates it afresh.
    if (IsActiveAndEnabled()) RefreshState();
}

bool Selectable::IsInteractable() const {
    return m_interactable && CanvasGroup::AllowsInteraction(GetGameObject());
}

void Selectable::SetTransition(SelectableTransition transition) {
    if (transition == m_transition) return;
    // Undo the old look while its applied flags still describe the target. Going from ColorTint to
    // SpriteSwap would otherwise leave the last tint on the graphic, as SpriteSwap never writes a
    // colour.
    RestoreTarget();
    m_transition = transition;
    if (IsActiveAndEnabled()) ApplyTransition(true);
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // Set even for null, so ChooseDefaultTarget does not replace a deliberate "no target" with the
    // object's own graphic.
    m_targetChosen = true;
    // Works on the old m_target, so it has to come before the assignment.
    RestoreTarget();
    m_target = graphic;
    // RestoreTarget returns early when the old target is gone and leaves the flags set; cleared
    // here, they make the new graphic's colour and sprite count as its own.
    m_colorApplied = m_spriteApplied = false;
    if (IsActiveAndEnabled()) ApplyTransition(true);
}

void Selectable::SetColors(const ColorBlock& colors) {
    m_colors = colors;
    if (IsActiveAndEnabled()) ApplyTransition(true);
}

void Selectable::SetSpriteStates(const SpriteState& sprites) {
    m_sprites = sprites;
    if (IsActiveAndEnabled()) ApplyTransition(true);
}

bool Selectable::IsSelected() const {
    const EventSystem* events = GetRuntime().FindModule<EventSystem>();
    return events && events->CurrentSelected() == &GetGameObject();
}

void Selectable::Select() {
    GetRuntime().Module<EventSystem>().SetSelected(&GetGameObject());
}

// The order of the tests is the priority. Pressed needs both flags: sliding off a held control
// shows Selected or Normal, and sliding back shows Pressed again, because m_pointerDown lasts
// until the release.
SelectionState Selectable::Evaluate() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (m_pointerDown && m_pointerInside) return SelectionState::Pressed;
    if (IsSelected()) return SelectionState::Selected;
    if (m_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshState(bool instant) {
    const SelectionState next = Evaluate();
    // Lets this run every frame without restarting a fade. New colours or sprites do not change
    // the state, so their setters call ApplyTransition directly.
    if (next == m_state) return;
    EnterState(next, instant, true);
}

void Selectable::EnterState(SelectionState next, bool instant, bool report) {
    const bool changed = next != m_state;
    m_state = next;
    // Runs even when the state is unchanged, which OnEnabled relies on, and reads m_state, so the
    // assignment comes first.
    ApplyTransition(instant);
    if (!changed || !report) return;
    // Nothing of this is touched after the event: a listener may destroy the control.
    OnSelectionStateChanged(next, instant);
    onSelectionStateChanged.Invoke(next);
}

void Selectable::OnPointerDown(const PointerEventData&) {
    // A press on a non-interactable control is not recorded, so enabling it while the button is
    // still held does not show Pressed.
    if (!IsInteractable()) return;
    m_pointerDown = true;
    RefreshState();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // No interactable check here: a release must clear the flag in any state, or the control would
    // stay pressed.
    m_pointerDown = false;
    RefreshState();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    // Tracked while disabled too, so a control enabled under a resting pointer goes to
    // Highlighted.
    m_pointerInside = true;
    RefreshState();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    m_pointerInside = false;
    RefreshState();
}

void Selectable::ChooseDefaultTarget() {
    if (m_targetChosen) return;
    // The search happens once, even if it finds nothing; a graphic added later has to be set by
    // hand.
    m_targetChosen = true;
    if (Graphic* g = GetComponent<Graphic>()) SetTargetGraphic(g);
}

void Selectable::OnCreated() {
    if (m_targetPath) {
        if (auto* g = UiComponentTypes::FindAt<Graphic>(*this, *m_targetPath, "targetGraphic"))
            SetTargetGraphic(g);
    }
    // Takes effect only when the path was absent or led to no graphic.
    ChooseDefaultTarget();
}

void Selectable::OnEnabled() {
    ChooseDefaultTarget();
    GetRuntime().Module<EventSystem>().Register(*this);
    // Not RefreshState: the state rests at Normal while disabled, so that call would return early
    // and the normal tint would never be applied.
    EnterState(Evaluate(), true, true);
}

void Selectable::OnDisabled() {
    if (EventSystem* events = GetRuntime().FindModule<EventSystem>()) events->Unregister(*this);
    // Back to rest: nobody is pressing a control that is gone. The change is reported like any
    // other, so a hook that mirrors the state (a disabled look, a pressed squash) is not left showing
    // the old one when the control comes back; a control being destroyed never comes back, and
    // what its hook would reach may already be gone.
    m_pointerInside = false;
    m_pointerDown = false;
    // Normal is forced rather than evaluated, since Evaluate could still answer Selected or
    // Disabled here.
    EnterState(SelectionState::Normal, true, !IsDestroying());
}

namespace {

bool SameSprite(const Sprite& a, const Sprite& b) {
    return a.texture == b.texture && a.rect == b.rect && a.border == b.border &&
           a.pixelsPerUnit == b.pixelsPerUnit;
}

}  // namespace

// Tells a colour set by other code from the one applied here. With a white base and a pressed tint
// of 0.78, finding 0.78 keeps white as the base, while finding red makes red the base for the next
// tint. Taking 0.78 as the base would darken the graphic at each change: 0.78 * 0.78 = 0.61.
void Selectable::AdoptTargetChanges() {
    Graphic* target = m_target.Get();
    if (!target) return;
    // Mid-fade the colour is the tween's; a finished tween may land a rounding step off.
    constexpr float kSame = 1e-4f;
    const glm::vec4 d = glm::abs(target->Color() - m_appliedColor);
    if (!m_colorApplied || (!m_fade.IsActive() && glm::max(glm::max(d.x, d.y), glm::max(d.z, d.w)) > kSame)) {
        m_baseColor = target->Color();
    }
    auto* image = dynamic_cast<Image*>(target);
    if (image && (!m_spriteApplied || !SameSprite(image->GetSprite(), m_appliedSprite))) {
        m_normalSprite = image->GetSprite();
    }
}

void Selectable::RestoreTarget() {
    Graphic* target = m_target.Get();
    if (!target) return;
    // Before the kill: with the fade already stopped, a half-faded colour would pass for one set
    // by other code and become the base.
    AdoptTargetChanges();
    m_fade.Kill();
    if (m_colorApplied) target->SetColor(m_baseColor);
    if (auto* image = dynamic_cast<Image*>(target); image && m_spriteApplied)
        image->SetSprite(m_normalSprite);
    m_colorApplied = m_spriteApplied = false;
}

void Selectable::ApplyTransition(bool instant) {
    Graphic* target = m_target.Get();
    if (!target) return;
    AdoptTargetChanges();
    switch (m_transition) {
        case SelectableTransition::None:
            break;
        case SelectableTransition::ColorTint: {
            m_fade.Kill();
            // Componentwise, alpha included: base (1, 0.5, 0, 1) with pressed 0.78 and multiplier
            // 1 gives (0.78, 0.39, 0, 1).
            const glm::vec4 color = m_baseColor * m_colors.For(m_state) * m_colors.colorMultiplier;
            m_colorApplied = true;
            // The fade's end colour, not its current one, since AdoptTargetChanges compares
            // against it once the fade is over.
            m_appliedColor = color;
            if (instant || m_colors.fadeDuration <= 0.0f) {
                target->SetColor(color);
            } else {
                m_fade = Tweens::Color(*target, color, m_colors.fadeDuration);
                m_fade.SetUnscaled().SetEase(Ease::Linear);
            }
            break;
        }
        case SelectableTransition::SpriteSwap:
            if (auto* image = dynamic_cast<Image*>(target)) {
                m_spriteApplied = true;
                // Remembered so that the next call does not take the swapped sprite for the
                // image's own.
                m_appliedSprite = m_sprites.For(m_state, m_normalSprite);
                image->SetSprite(m_appliedSprite);
            }
            break;
    }
}

void Selectable::ReadSelectable(JsonReader& reader) {
    // Straight into the fields: a template's reader may run on a component of no object.
    m_interactable = reader.Get("interactable", m_interactable);
    if (auto transition = reader.Optional("transition")) {
        m_transition =
            transition->Enum<SelectableTransition>({{"None", SelectableTransition::None},
                                                    {"ColorTint", SelectableTransition::ColorTint},
                                                    {"SpriteSwap", SelectableTransition::SpriteSwap}});
    }
    if (auto target = reader.Optional("targetGraphic")) m_targetPath = target->String();
    if (auto colors = reader.Optional("colors")) {
        UiComponentTypes::CheckKeys(*colors, {"normal", "highlighted", "pressed", "selected", "disabled",
                                              "colorMultiplier", "fadeDuration"});
        // Each missing key keeps the value already in the block, so a template may name just the
        // colours it changes.
        ColorBlock& c = m_colors;
        c.normal = colors->Get("normal", c.normal);
        c.highlighted = colors->Get("highlighted", c.highlighted);
        c.pressed = colors->Get("pressed", c.pressed);
        c.selected = colors->Get("selected", c.selected);
        c.disabled = colors->Get("disabled", c.disabled);
        c.colorMultiplier = colors->Get("colorMultiplier", c.colorMultiplier);
        c.fadeDuration = colors->Get("fadeDuration", c.fadeDuration);
    }
}

}  // namespace Engine
