#pragma once

namespace Engine {
class RectTransform;
}

namespace Quillmont::Core {

// Edges and size of a rectangle relative to its anchors. Positive edge values move that edge
// inwards, so on a stretched rectangle they are insets from the parent's edges.
class RectTransformExtensions {
public:
    static void SetLeft(Engine::RectTransform& rt, float left);
    static void SetRight(Engine::RectTransform& rt, float right);
    static void SetTop(Engine::RectTransform& rt, float top);
    static void SetBottom(Engine::RectTransform& rt, float bottom);
    // How much wider / taller than its anchors' rectangle it is.
    static void SetWidth(Engine::RectTransform& rt, float width);
    static void SetHeight(Engine::RectTransform& rt, float height);
    // Left, right, top, bottom, each to `val`.
    static void SetAllBorders(Engine::RectTransform& rt, float val);
};

}  // namespace Quillmont::Core
