/*
 * Keeps a number within a range and mirrors it into the anchors of a fill and a handle rect.
 * Pointer presses and drags become a 0 to 1 fraction along a track, which is mapped to the range
 * and ends in Set, the one place that clamps, stores, redraws and notifies for changes made at run
 * time. Loading and enabling clamp the field directly and so raise no event.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponentTypes.h"

namespace Engine {

void Slider::SetMinValue(float min) {
    SetRange(min, m_max);
}

void Slider::SetMaxValue(float max) {
    SetRange(m_min, max);
}

void Slider::SetRange(float min, float max) {
    m_min = min;
    m_max = max;
    Set(m_value, true);
    // Needed even if the value stays: with 5 in 0 to 10 widened to 0 to 20, Set returns early, yet
    // the fill must go from 0.5 to 0.25.
    UpdateVisuals();
}

float Slider::Clamp(float value) const {
    // The bounds are sorted because std::clamp requires low <= high, while a range may run
    // backwards, such as 10 to 0.
    float v = std::clamp(value, std::min(m_min, m_max), std::max(m_min, m_max));
    if (m_wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float value, bool notify) {
    const float v = Clamp(value);
    if (v == m_value) return;
    m_value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);  // may destroy this slider: nothing of it is touched after
}

float Slider::NormalizedValue() const {
    // Avoids dividing by zero on an empty range. A backwards range works: 7 in 10 to 0 gives (7 -
    // 10) / (0 - 10) = 0.3.
    if (std::abs(m_max - m_min) < 1e-6f) return 0.0f;
    return std::clamp((m_value - m_min) / (m_max - m_min), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(m_min + (m_max - m_min) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::SetWholeNumbers(bool on) {
    m_wholeNumbers = on;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
    m_direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    m_fill = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    m_handle = rect;
    UpdateVisuals();
}

int Slider::Axis() const {
    return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom;
}

// Moves anchors on the slider's axis only; those on the other axis keep what the layout gave them.
// At t = 0.25, LeftToRight spans the fill from 0 to 0.25 with the handle at 0.25, while
// RightToLeft spans it from 0.75 to 1 with the handle at 0.75.
void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const int axis = Axis();
    const bool reversed = Reversed();
    if (RectTransform* fill = m_fill.Get()) {
        glm::vec2 min = fill->AnchorMin(), max = fill->AnchorMax();
        min[axis] = reversed ? 1.0f - t : 0.0f;
        max[axis] = reversed ? 1.0f : t;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = m_handle.Get()) {
        glm::vec2 min = handle->AnchorMin(), max = handle->AnchorMax();
        min[axis] = max[axis] = reversed ? 1.0f - t : t;
        handle->SetAnchors(min, max);
    }
}

// Parents are measured, not the fill or handle, because those two move with the value and would
// shift the scale under the pointer.
RectTransform* Slider::TrackRect() const {
    if (const RectTransform* handle = m_handle.Get()) {
        if (RectTransform* parent = handle->ParentRect()) return parent;
    }
    if (const RectTransform* fill = m_fill.Get()) {
        if (RectTransform* parent = fill->ParentRect()) return parent;
    }
    return GetComponent<RectTransform>();
}

void Slider::SetFromPointer(glm::vec2 screenPixel) {
    const RectTransform* track = TrackRect();
    glm::vec2 local;
    if (!track || !track->ScreenPointToLocalPoint(screenPixel, local)) return;
    const UiRect r = track->Rect();
    const int axis = Axis();
    const float length = r.Size()[axis];
    // A track with no extent has no position to read and would divide by zero.
    if (length <= 0.0f) return;
    // On a track from -100 to 100, a pointer at 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
    // Past either end it sticks to 0 or 1.
    float t = std::clamp((local[axis] - r.Min()[axis]) / length, 0.0f, 1.0f);
    if (Reversed()) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    // Checked on every drag event, so a slider disabled in mid-drag stops following the pointer.
    if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnEnabled() {
    Selectable::OnEnabled();
    // Assigned without an event: enabling is not a change of value.
    m_value = Clamp(m_value);
    UpdateVisuals();
}

void Slider::Read(JsonReader& reader) {
    ReadSelectable(reader);
    m_min = reader.Get("minValue", m_min);
    m_max = reader.Get("maxValue", m_max);
    m_wholeNumbers = reader.Get("wholeNumbers", m_wholeNumbers);
    // Comes after the range and whole-number fields because Clamp uses them; read before a
    // maxValue of 100, a value of 50 would be cut to the default maximum of 1.
    m_value = Clamp(reader.Get("value", m_value));
    if (auto direction = reader.Optional("direction")) {
        m_direction = direction->Enum<Direction>({{"LeftToRight", Direction::LeftToRight},
                                                  {"RightToLeft", Direction::RightToLeft},
                                                  {"BottomToTop", Direction::BottomToTop},
                                                  {"TopToBottom", Direction::TopToBottom}});
    }
    if (auto fill = reader.Optional("fillRect")) m_fillPath = fill->String();
    if (auto handle = reader.Optional("handleRect")) m_handlePath = handle->String();
}

void Slider::OnCreated() {
    Selectable::OnCreated();
    if (m_fillPath) {
        if (auto* r = UiComponentTypes::FindAt<RectTransform>(*this, *m_fillPath, "fillRect")) SetFillRect(r);
    }
    if (m_handlePath) {
        if (auto* r = UiComponentTypes::FindAt<RectTransform>(*this, *m_handlePath, "handleRect"))
            SetHandleRect(r);
    }
}

}  // namespace Engine
