/*
 * Changes one edge or dimension of a rect by rewriting one component of a pair and keeping the
 * other as read. Left and bottom go into the minimum offset, right and top into the maximum.
 */
#include "core/RectTransformExtensions.h"

#include "engine/ui/RectTransform.h"

namespace Quillmont::Core {

void RectTransformExtensions::SetLeft(Engine::RectTransform& rt, float left) {
    rt.SetOffsetMin({left, rt.OffsetMin().y});
}

void RectTransformExtensions::SetRight(Engine::RectTransform& rt, float right) {
    // Negated so that a positive value moves the edge inwards: 20 stores -20.
    rt.SetOffsetMax({-right, rt.OffsetMax().y});
}

void RectTransformExtensions::SetTop(Engine::RectTransform& rt, float top) {
    rt.SetOffsetMax({rt.OffsetMax().x, -top});
}

void RectTransformExtensions::SetBottom(Engine::RectTransform& rt, float bottom) {
    rt.SetOffsetMin({rt.OffsetMin().x, bottom});
}

void RectTransformExtensions::SetWidth(Engine::RectTransform& rt, float width) {
    rt.SetSizeDelta({width, rt.SizeDelta().y});
}

void RectTransformExtensions::SetHeight(Engine::RectTransform& rt, float height) {
    rt.SetSizeDelta({rt.SizeDelta().x, height});
}

// A val of 10 ends with offsets (10, 10) and (-10, -10).
void RectTransformExtensions::SetAllBorders(Engine::RectTransform& rt, float val) {
    SetLeft(rt, val);
    SetRight(rt, val);
    SetTop(rt, val);
    SetBottom(rt, val);
}

}  // namespace Quillmont::Core
