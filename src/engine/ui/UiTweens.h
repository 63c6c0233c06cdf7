#pragma once

#include <glm/glm.hpp>

#include "engine/tweens/TweenRef.h"
#include "engine/tweens/Tweens.h"

namespace Engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Tweens of UI values; each targets the component it changes, so it dies silently with it and
// Tweens::KillAll(component) stops it.
namespace Tweens {

TweenRef Color(Graphic& graphic, const glm::vec4& end, float duration);
TweenRef Fade(Graphic& graphic, float endAlpha, float duration);
TweenRef Fade(CanvasGroup& group, float endAlpha, float duration);
TweenRef FillAmount(Image& image, float end, float duration);
TweenRef AnchoredPosition(RectTransform& rect, const glm::vec2& end, float duration);
TweenRef AnchoredPositionX(RectTransform& rect, float end, float duration);
TweenRef AnchoredPositionY(RectTransform& rect, float end, float duration);
TweenRef SizeDelta(RectTransform& rect, const glm::vec2& end, float duration);

}  // namespace Tweens

}  // namespace Engine
