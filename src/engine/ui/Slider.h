#pragma once

#include <optional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/events/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class RectTransform;

// A value between a minimum and a maximum, shown by a fill rect (stretched from the start of its
// parent to the value through its anchors) and a handle (anchored at the value). While
// interactable, pressing or dragging on it sets the value from the pointer's place along the
// handle's parent rect (else the fill's parent, else its own). A loading bar is one left
// non-interactable and driven from code.
class Slider : public Selectable, public DragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float MinValue() const { return m_min; }
    float MaxValue() const { return m_max; }
    // Re-clamp the value (onValueChanged runs if that moves it).
    void SetMinValue(float min);
    void SetMaxValue(float max);
    void SetRange(float min, float max);

    float Value() const { return m_value; }
    // Clamped to the range and, with whole numbers, rounded; onValueChanged runs when it changes.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // 0 at the minimum, 1 at the maximum; 0 when the range is empty.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    Event<float> onValueChanged;

    bool WholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool on);

    Direction GetDirection() const { return m_direction; }
    void SetDirection(Direction direction);

    RectTransform* FillRect() const { return m_fill.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return m_handle.Get(); }
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

    // Reads the selectable fields, minValue, maxValue, value, wholeNumbers, direction (a
    // Direction's name), fillRect and handleRect (paths to rects) from a data template.
    void Read(JsonReader& reader);

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    void Set(float value, bool notify);
    float Clamp(float value) const;
    void UpdateVisuals();
    void SetFromPointer(glm::vec2 screenPixel);
    RectTransform* TrackRect() const;
    int Axis() const;
    bool Reversed() const;

    float m_min = 0.0f;
    float m_max = 1.0f;
    float m_value = 0.0f;
    bool m_wholeNumbers = false;
    Direction m_direction = Direction::LeftToRight;
    std::optional<std::string> m_fillPath;
    std::optional<std::string> m_handlePath;
    Handle<RectTransform> m_fill;
    Handle<RectTransform> m_handle;
};

}  // namespace Engine
