#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/events/Event.h"
#include "engine/tweens/TweenRef.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Sprite.h"

namespace Engine {

class Graphic;
class JsonReader;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

constexpr const char* ToString(SelectionState state) {
    switch (state) {
        case SelectionState::Normal:
            return "Normal";
        case SelectionState::Highlighted:
            return "Highlighted";
        case SelectionState::Pressed:
            return "Pressed";
        case SelectionState::Selected:
            return "Selected";
        case SelectionState::Disabled:
            return "Disabled";
    }
    return "?";
}

// How a selectable shows its state on its target graphic.
enum class SelectableTransition { None, ColorTint, SpriteSwap };

// Tints per state; they multiply the target graphic's own colour.
struct ColorBlock {
    glm::vec4 normal{1.0f};
    glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 selected{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    // Unscaled seconds, so a paused game's menus still fade; 0 snaps.
    float fadeDuration = 0.1f;

    const glm::vec4& For(SelectionState state) const;
};

// Sprites per state for an Image target; one without a texture shows the normal sprite.
struct SpriteState {
    Sprite highlighted;
    Sprite pressed;
    Sprite selected;
    Sprite disabled;

    const Sprite& For(SelectionState state, const Sprite& normal) const;
};

// Base of the UI controls: follows the pointer (through the event system) into a selection state
//   Disabled     not interactable, or an enabled canvas group above is not interactable
//   Pressed      pressed while interactable and the pointer is still over it
//   Selected     its object is the event system's selection
//   Highlighted  the pointer is over it
//   Normal       otherwise
// (the first that holds), shows it on the target graphic, and reports each change through
// OnSelectionStateChanged and onSelectionStateChanged. The target defaults to the first graphic
// on the same object. The state is re-read every frame by the event system, so a canvas group
// turned non-interactable shows Disabled by the next frame.
class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool on);
    // Interactable itself and allowed by the canvas groups above.
    bool IsInteractable() const;

    SelectionState CurrentSelectionState() const { return m_state; }
    // The new state, after the transition has started.
    Event<SelectionState> onSelectionStateChanged;

    SelectableTransition Transition() const { return m_transition; }
    void SetTransition(SelectableTransition transition);
    Graphic* TargetGraphic() const { return m_target.Get(); }
    // Tints multiply the graphic's own colour, and sprite swaps come back to its own sprite (for an
    // Image): what it had when it became the target, or what other code last gave it. Null shows
    // nothing.
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& Colors() const { return m_colors; }
    void SetColors(const ColorBlock& colors);
    const SpriteState& SpriteStates() const { return m_sprites; }
    void SetSpriteStates(const SpriteState& sprites);

    bool IsPointerInside() const { return m_pointerInside; }
    bool IsPointerDown() const { return m_pointerDown; }
    bool IsSelected() const;
    // Makes this object the event system's selection.
    void Select();

    // Re-reads what the state depends on and moves to the state that now holds (the event system
    // does it every frame); `instant` snaps the transition.
    void RefreshState(bool instant = false);

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;

protected:
    // Reads interactable, transition, targetGraphic (a path from this object, see
    // UiComponentTypes::FindRelative) and colors {normal, highlighted, pressed, selected, disabled,
    // colorMultiplier, fadeDuration} from a data template; paths are followed when it is created.
    void ReadSelectable(JsonReader& reader);

    // Runs on every state change, after the transition has started and before the event.
    virtual void OnSelectionStateChanged(SelectionState /*state*/, bool /*instant*/) {}

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    SelectionState Evaluate() const;
    void ChooseDefaultTarget();
    void ApplyTransition(bool instant);
    // Takes `next` and shows it; a change is reported to the hook and the event when `report`.
    void EnterState(SelectionState next, bool instant, bool report);
    // Takes a colour or sprite that other code put on the target as its own.
    void AdoptTargetChanges();
    // Gives the target back its own colour and sprite.
    void RestoreTarget();

    std::optional<std::string> m_targetPath;
    bool m_interactable = true;
    SelectionState m_state = SelectionState::Normal;
    bool m_pointerInside = false;
    bool m_pointerDown = false;

    SelectableTransition m_transition = SelectableTransition::ColorTint;
    bool m_targetChosen = false;
    Handle<Graphic> m_target;
    glm::vec4 m_baseColor{1.0f};
    Sprite m_normalSprite;
    // What this last put on the target, when it did.
    bool m_colorApplied = false;
    glm::vec4 m_appliedColor{1.0f};
    bool m_spriteApplied = false;
    Sprite m_appliedSprite;
    ColorBlock m_colors;
    SpriteState m_sprites;
    TweenRef m_fade;
};

}  // namespace Engine
