/*
 * Collects the settings of one tween through chainable setters. Each setter replaces one field and
 * returns the same object, so the calls can come in any order and the last value set for a field
 * wins. Values are stored as given, without a range check, and setting one never adjusts another.
 */
#include "ui/UiAnimTweenObj.h"

#include <utility>

namespace Quillmont::Core::Ui {

UiAnimTweenObj& UiAnimTweenObj::SetTweenAnimType(UiTweener::TweenAnimType type) {
    m_tweenAnimType = type;
    return *this;
}

UiAnimTweenObj& UiAnimTweenObj::SetRect(Engine::RectTransform& rect) {
    // Kept as a handle made from the reference, so this description does not own the element.
    m_rect = Engine::Handle<Engine::RectTransform>(rect);
    return *this;
}

UiAnimTweenObj& UiAnimTweenObj::SetStartValue(const glm::vec3& value) {
    m_startValue = value;
    return *this;
}

UiAnimTweenObj& UiAnimTweenObj::SetEndValue(const glm::vec3& value) {
    m_endValue = value;
    return *this;
}

UiAnimTweenObj& UiAnimTweenObj::SetStartColor(const glm::vec4& color) {
    m_startColor = color;
    return *this;
}

UiAnimTweenObj& UiAnimTweenObj::SetEndColor(const glm::vec4& color) {
    m_endColor = color;
    return *this;
}

UiAnimTweenObj& UiAnimTweenObj::SetStartAlpha(float alpha) {
    m_startAlpha = alpha;
    return *this;
}

UiAnimTweenObj& UiAnimTweenObj::SetEndAlpha(float alpha) {
    m_endAlpha = alpha;
    return *this;
}

UiAnimTweenObj& UiAnimTweenObj::SetChangeInteractable(bool on) {
    m_changeInteractable = on;
    return *this;
}

UiAnimTweenObj& UiAnimTweenObj::SetTime(float seconds) {
    m_time = seconds;
    return *this;
}

UiAnimTweenObj& UiAnimTweenObj::SetNeedLoop(bool on) {
    m_needLoop = on;
    return *this;
}

UiAnimTweenObj& UiAnimTweenObj::SetLoopTweenType(Engine::LoopType type) {
    m_loopType = type;
    return *this;
}

UiAnimTweenObj& UiAnimTweenObj::SetAnimCurveType(Engine::AnimationCurve curve) {
    // The curve arrives by value and is moved in, so the caller's own curve is not tied to this
    // one.
    m_animCurveType = std::move(curve);
    return *this;
}

}  // namespace Quillmont::Core::Ui
