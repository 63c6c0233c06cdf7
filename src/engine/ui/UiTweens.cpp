/*
 * Builds tweens of UI values from the general Color, Fade and To, which take a getter, a setter,
 * an end value, a duration and a target. Each function wraps its component in a handle, captures
 * it by value in both lambdas, since they outlive the call, and passes it as the target. With an
 * empty handle the getter gives zero and the setter does nothing.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine::Tweens {

TweenRef Color(Graphic& graphic, const glm::vec4& end, float duration) {
    Handle<Graphic> h(graphic);
    return Color([h] { return h ? h->Color() : glm::vec4(0.0f); },
                 [h](glm::vec4 v) {
                     if (auto* g = h.Get()) g->SetColor(v);
                 },
                 end, duration, h);
}

TweenRef Fade(Graphic& graphic, float endAlpha, float duration) {
    Handle<Graphic> h(graphic);
    return Fade([h] { return h ? h->Alpha() : 0.0f; },
                [h](float a) {
                    if (auto* g = h.Get()) g->SetAlpha(a);
                },
                endAlpha, duration, h);
}

TweenRef Fade(CanvasGroup& group, float endAlpha, float duration) {
    Handle<CanvasGroup> h(group);
    // Moves the group's own value, which UiSystem multiplies into the graphics below it; their own
    // alphas stay as they are.
    return Fade([h] { return h ? h->Alpha() : 0.0f; },
                [h](float a) {
                    if (auto* g = h.Get()) g->SetAlpha(a);
                },
                endAlpha, duration, h);
}

TweenRef FillAmount(Image& image, float end, float duration) {
    Handle<Image> h(image);
    // Fade serves here as a plain float tween; no alpha is touched.
    return Fade([h] { return h ? h->FillAmount() : 0.0f; },
                [h](float a) {
                    if (auto* i = h.Get()) i->SetFillAmount(a);
                },
                end, duration, h);
}

TweenRef AnchoredPosition(RectTransform& rect, const glm::vec2& end, float duration) {
    Handle<RectTransform> h(rect);
    // Writes both axes, so it would overwrite a single-axis tween running on the same rectangle.
    return To([h] { return h ? h->AnchoredPosition() : glm::vec2(0.0f); },
              [h](glm::vec2 v) {
                  if (auto* r = h.Get()) r->SetAnchoredPosition(v);
              },
              end, duration, h);
}

TweenRef AnchoredPositionX(RectTransform& rect, float end, float duration) {
    Handle<RectTransform> h(rect);
    return To([h] { return h ? h->AnchoredPosition().x : 0.0f; },
              [h](float x) {
                  // Reads y at the moment of writing, so an x and a y tween can run together: if y
                  // has reached 5, writing x 10 gives (10, 5).
                  if (auto* r = h.Get()) r->SetAnchoredPosition({x, r->AnchoredPosition().y});
              },
              end, duration, h);
}

TweenRef AnchoredPositionY(RectTransform& rect, float end, float duration) {
    Handle<RectTransform> h(rect);
    return To([h] { return h ? h->AnchoredPosition().y : 0.0f; },
              [h](float y) {
                  // Keeps the current x in the same way.
                  if (auto* r = h.Get()) r->SetAnchoredPosition({r->AnchoredPosition().x, y});
              },
              end, duration, h);
}

TweenRef SizeDelta(RectTransform& rect, const glm::vec2& end, float duration) {
    Handle<RectTransform> h(rect);
    return To([h] { return h ? h->SizeDelta() : glm::vec2(0.0f); },
              [h](glm::vec2 v) {
                  if (auto* r = h.Get()) r->SetSizeDelta(v);
              },
              end, duration, h);
}

}  // namespace Engine::Tweens
