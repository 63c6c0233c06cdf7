#pragma once

#include <glm/glm.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Handle.h"
#include "engine/tweens/Tween.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiTweener.h"

namespace Quillmont::Core::Ui {

// One tween description of a UiTweener: what to tween on which UI element, from where to where,
// how long, how eased and whether it loops. Which values count depends on the kind: the vectors
// for Rotate (Euler degrees), Scale and MoveToAnchoredPosition (x and y), the colours for Color,
// the alphas and the input switch for CanvasGroup.
class UiAnimTweenObj {
public:
    UiTweener::TweenAnimType TweenAnimType() const { return m_tweenAnimType; }
    const Engine::Handle<Engine::RectTransform>& Rect() const { return m_rect; }
    const glm::vec3& StartValue() const { return m_startValue; }
    const glm::vec3& EndValue() const { return m_endValue; }
    const glm::vec4& StartColor() const { return m_startColor; }
    const glm::vec4& EndColor() const { return m_endColor; }
    float StartAlpha() const { return m_startAlpha; }
    float EndAlpha() const { return m_endAlpha; }
    bool ChangeInteractable() const { return m_changeInteractable; }
    float Time() const { return m_time; }
    bool NeedLoop() const { return m_needLoop; }
    Engine::LoopType LoopTweenType() const { return m_loopType; }
    const Engine::AnimationCurve& AnimCurveType() const { return m_animCurveType; }

    // Layout setup, chainable.
    UiAnimTweenObj& SetTweenAnimType(UiTweener::TweenAnimType type);
    UiAnimTweenObj& SetRect(Engine::RectTransform& rect);
    UiAnimTweenObj& SetStartValue(const glm::vec3& value);
    UiAnimTweenObj& SetEndValue(const glm::vec3& value);
    UiAnimTweenObj& SetStartColor(const glm::vec4& color);
    UiAnimTweenObj& SetEndColor(const glm::vec4& color);
    UiAnimTweenObj& SetStartAlpha(float alpha);
    UiAnimTweenObj& SetEndAlpha(float alpha);
    UiAnimTweenObj& SetChangeInteractable(bool on);
    UiAnimTweenObj& SetTime(float seconds);
    UiAnimTweenObj& SetNeedLoop(bool on);
    UiAnimTweenObj& SetLoopTweenType(Engine::LoopType type);
    // Maps the normalised progress of a loop (0..1) to the share of the way to the end value.
    UiAnimTweenObj& SetAnimCurveType(Engine::AnimationCurve curve);

private:
    UiTweener::TweenAnimType m_tweenAnimType = UiTweener::TweenAnimType::Rotate;
    Engine::Handle<Engine::RectTransform> m_rect;
    glm::vec3 m_startValue{0.0f};
    glm::vec3 m_endValue{0.0f};
    glm::vec4 m_startColor{1.0f};
    glm::vec4 m_endColor{1.0f};
    float m_startAlpha = 0.0f;
    float m_endAlpha = 1.0f;
    bool m_changeInteractable = false;
    float m_time = 0.0f;
    bool m_needLoop = false;
    Engine::LoopType m_loopType = Engine::LoopType::Restart;
    Engine::AnimationCurve m_animCurveType = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
};

}  // namespace Quillmont::Core::Ui
