#pragma once

#include <cmath>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Outline2D.h"

// Where things stand on the table. Every level, the camera rig, the drag and the effects read
// these numbers, so a level built once fits every screen the same way.
//
// World axes: +x right, +y up, +z away from the viewer. The camera sits in front of the table and
// looks along +z; the table is the plane z = kTableZ and carries no collider. Zone cells lie in
// front of it just behind the pieces (so their outlines match the toy's size on screen), pieces
// (loose and solved) in front of the cells, so a ray from a piece along +z meets
// the cell under it and nothing else. The level manager sits at the identity placement, so a level
// template keeps the world placement it was authored at: its root (and the merge anchor) at the
// toy's centre with no rotation.
//
// Portrait view at the table (z = 0) with the camera below: 60 degrees vertical on a 9:16 screen
// 11 units away shows x in [-3.57, 3.57] and y in [-6.35, 6.35]. The toy takes the upper middle;
// loose pieces lie around and below it, clear of the top and bottom bands kept for the HUD.
namespace LevelLayout {

// ---- camera ----
inline constexpr float kCameraX = 0.0f;
inline constexpr float kCameraY = 0.0f;
inline constexpr float kCameraZ = -11.0f;
inline constexpr float kCameraFieldOfView = 60.0f;    // vertical, degrees
inline constexpr float kScreenAspect = 9.0f / 16.0f;  // width over height, portrait

inline glm::vec3 CameraPosition() {
    return {kCameraX, kCameraY, kCameraZ};
}
// Half the height and width of what the camera sees on the plane at `z`.
inline float ViewHalfHeight(float z = 0.0f) {
    return (z - kCameraZ) * std::tan(0.5f * kCameraFieldOfView * 3.14159265358979f / 180.0f);
}
inline float ViewHalfWidth(float z = 0.0f) {
    return ViewHalfHeight(z) * kScreenAspect;
}

// ---- depths ----
// The table lies well behind the pieces, because new pieces grow in from 0.5 behind their place
// and must not pass through it; their shadows still sit close, as if it were just under them.
inline constexpr float kTableZ = 0.7f;              // the table surface; contact shadows fall here
inline constexpr float kShadowRestDepth = 0.5f;     // how far in front of the table a piece lies flat
inline constexpr float kZoneZ = 0.16f;              // zone outlines and their hit boxes
inline constexpr float kZoneColliderDepth = 0.04f;  // thickness of a zone cell's hit box along z
inline constexpr float kPieceZ = 0.0f;              // pivot plane of every piece, loose or solved
inline constexpr float kDragLift = 1.2f;            // a held piece rides this far towards the camera

// ---- the toy ----
inline constexpr float kToyCenterX = 0.0f;
inline constexpr float kToyCenterY = 2.1f;
inline constexpr float kMaxToyWidth = 4.6f;
inline constexpr float kMaxToyHeight = 4.4f;

inline glm::vec2 ToyCenter() {
    return {kToyCenterX, kToyCenterY};
}
inline glm::vec3 ToyCenter3() {
    return {kToyCenterX, kToyCenterY, kPieceZ};
}

// The silicone plate every piece is cut from, and the gap left between neighbouring pieces.
inline constexpr float kPlateThickness = 0.2f;
inline constexpr float kPlateBevel = 0.05f;
inline constexpr int kPlateBevelSegments = 3;
inline constexpr float kSeam = 0.03f;
inline constexpr float kDomeHeight = 0.14f;
inline constexpr int kDomeSegments = 24;
inline constexpr int kDomeRings = 5;

// ---- loose pieces ----
inline constexpr float kLooseScale = 0.75f;
inline constexpr float kLooseMaxAngle = 35.0f;  // degrees either way about z
// Where loose pieces may lie: the view less a side margin and the HUD bands.
inline constexpr float kLooseMinX = -3.3f;
inline constexpr float kLooseMaxX = 3.3f;
inline constexpr float kLooseMinY = -5.0f;
inline constexpr float kLooseMaxY = 4.7f;
inline constexpr float kLooseClearance = 0.18f;  // from zones and from each other

// ---- what covers the table's edges ----
// The in-level panel's parts, in pixels of its 1080x1920 reference canvas, each hung from a point
// of the safe area as the panel anchors it: its corners lie `min` from the point `anchorMin` and
// `max` from `anchorMax`, both in fractions of the safe area from its top-left (x right, y down).
struct ScreenBox {
    glm::vec2 anchorMin, anchorMax, min, max;
};
// What shows while loose pieces lie on the table: the counters' row along the top, and the
// settings and skins buttons with their caption down the right. No loose piece may start under
// them, nor any zone outline lie under them. (The start screen's tip moves off the pieces itself.)
inline constexpr ScreenBox kHudBoxes[] = {
    {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 130.0f}},
    {{1.0f, 0.0f}, {1.0f, 0.0f}, {-170.0f, 0.0f}, {0.0f, 360.0f}},
};
// What shows once the toy is whole: the counters' row at the top (the buttons are away), and the
// bubbles-left counter with its call to pop at the bottom. The pop phase's close-up keeps the toy
// between them.
inline constexpr ScreenBox kPopHudBoxes[] = {
    {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 130.0f}},
    {{0.5f, 1.0f}, {0.5f, 1.0f}, {-400.0f, -380.0f}, {400.0f, -190.0f}},
};
inline constexpr float kReferenceWidth = 1080.0f;
inline constexpr float kReferenceHeight = 1920.0f;
// The deepest notch and home bar of a phone, in canvas pixels.
inline constexpr float kDeepestTopInset = 140.0f;
inline constexpr float kDeepestBottomInset = 110.0f;

// The panel's canvas scales half by width, half by height: screen pixels per canvas pixel.
inline float CanvasScale(glm::vec2 screen) {
    return std::sqrt(screen.x / kReferenceWidth * screen.y / kReferenceHeight);
}
// A box in canvas pixels from the top-left of a screen `canvas` pixels big (the screen over its
// canvas scale) with those insets top and bottom; by default the deepest notch and home bar.
inline Engine::Bounds2D CanvasRect(const ScreenBox& box, glm::vec2 canvas, float topInset = kDeepestTopInset,
                                   float bottomInset = kDeepestBottomInset) {
    const glm::vec2 safeMin{0.0f, topInset};
    const glm::vec2 safeSize{canvas.x, canvas.y - topInset - bottomInset};
    return {safeMin + box.anchorMin * safeSize + box.min, safeMin + box.anchorMax * safeSize + box.max};
}

// The screens the layout is checked on, in pixels, each with the deepest insets it may have in
// canvas pixels: the 9:16 phone and a taller one with a notch and a home bar, and a 4:3 tablet
// with a status bar and a home bar.
struct CheckedScreen {
    glm::vec2 size;
    float topInset, bottomInset;
};
inline constexpr CheckedScreen kCheckedScreens[] = {
    {{1080, 1920}, kDeepestTopInset, kDeepestBottomInset},
    {{1080, 2400}, kDeepestTopInset, kDeepestBottomInset},
    {{1536, 2048}, 50.0f, 40.0f},
};

// What the boxes and the insets cover of the pieces' plane, seen from the camera at rest, on each
// checked screen.
template <std::size_t N>
inline std::vector<Engine::Bounds2D> Covered(const ScreenBox (&boxes)[N]) {
    std::vector<Engine::Bounds2D> out;
    for (const CheckedScreen& checked : kCheckedScreens) {
        const glm::vec2 screen = checked.size;
        const float aspect = screen.x / screen.y;
        const float tall = aspect < kScreenAspect ? kScreenAspect / aspect : 1.0f;
        const float halfHeight = ViewHalfHeight() * tall, halfWidth = halfHeight * aspect;
        const glm::vec2 canvas = screen / CanvasScale(screen);
        auto world = [&](glm::vec2 px) {
            return glm::vec2((px.x / canvas.x - 0.5f) * 2.0f * halfWidth,
                             (0.5f - px.y / canvas.y) * 2.0f * halfHeight);
        };
        for (const ScreenBox& box : boxes) {
            const Engine::Bounds2D rect = CanvasRect(box, canvas, checked.topInset, checked.bottomInset);
            const glm::vec2 a = world(rect.min), b = world(rect.max);
            out.push_back({glm::min(a, b), glm::max(a, b)});
        }
        const glm::vec2 top = world({0.0f, checked.topInset}),
                        bottom = world({canvas.x, canvas.y - checked.bottomInset});
        out.push_back({{top.x, top.y}, {bottom.x, 2.0f * halfHeight}});
        out.push_back({{top.x, -2.0f * halfHeight}, {bottom.x, bottom.y}});
    }
    return out;
}
inline std::vector<Engine::Bounds2D> CoveredByPanel() {
    return Covered(kHudBoxes);
}

}  // namespace LevelLayout
