#include "platform/OrvCanvasRegistry.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "platform/OrvCanvas.h"
#include "platform/PopupExitGame.h"

namespace {

const Engine::Camera* CameraOf(const Engine::RectTransform& rect, const Engine::Camera* fallback) {
    const Engine::Canvas* canvas = rect.RootCanvas();
    if (canvas && canvas->RenderMode() == Engine::CanvasRenderMode::ScreenSpaceCamera &&
        canvas->RenderCamera())
        return canvas->RenderCamera();
    if (canvas && canvas->RenderMode() == Engine::CanvasRenderMode::ScreenSpaceOverlay) return nullptr;
    return fallback;
}

glm::vec2 ToScreen(const glm::vec3& world, const Engine::Camera* camera) {
    // An overlay canvas lays its elements out in screen pixels.
    if (!camera) return {world.x, world.y};
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

}  // namespace

Engine::Screen::Rect OrvCanvasRegistry::ScreenRectOf(const Engine::RectTransform& rect,
                                                     const Engine::Camera* camera) {
    glm::vec3 corners[4];
    rect.GetWorldCorners(corners);
    const Engine::Camera* through = CameraOf(rect, camera);
    glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const glm::vec3& corner : corners) {
        const glm::vec2 p = ToScreen(corner, through);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

void OrvCanvasRegistry::Place(Engine::RectTransform& rect, const Engine::RectTransform& target,
                              bool actualSize) const {
    // The mini video copies the target's size setting, the native advert its resolved size.
    if (actualSize) {
        rect.SetSize(target.Size());
    } else {
        rect.SetSizeDelta(target.SizeDelta());
    }
    const glm::vec2 screen = ToScreen(target.WorldCenter(), CameraOf(target, s_uiCamera.Get()));
    Engine::RectTransform* parent = rect.ParentRect();
    glm::vec2 local;
    if (parent && parent->ScreenPointToLocalPoint(screen, local)) {
        // From the parent's pivot to the rectangle's anchor reference point.
        const Engine::UiRect area = parent->Rect();
        const glm::vec2 anchor = glm::mix(rect.AnchorMin(), rect.AnchorMax(), rect.Pivot());
        const glm::vec2 anchorPoint = area.Min() + area.Size() * anchor;
        rect.SetAnchoredPosition(local - anchorPoint);
    }
}

void OrvCanvasRegistry::ShowBanner() {}

void OrvCanvasRegistry::HideBanner() {}

void OrvCanvasRegistry::ShowMiniVideo() {
    Engine::RectTransform* rect = s_miniVideoRect.Get();
    if (!rect) return;
    if (!miniVideoRectInit) {
        miniVideoRectInit = true;
        if (const Engine::RectTransform* target = s_targetMiniRect.Get()) Place(*rect, *target, false);
    }
}

void OrvCanvasRegistry::HideMiniVideo() {
    if (!s_miniVideoRect) return;
}

void OrvCanvasRegistry::ShowNative() {
    Engine::RectTransform* rect = s_nativeRect.Get();
    if (!nativeRectInit) {
        nativeRectInit = true;
        if (const Engine::RectTransform* target = s_targetNativeRect.Get(); rect && target)
            Place(*rect, *target, true);
    }
}

void OrvCanvasRegistry::HideNative() {}

void OrvCanvasRegistry::SetTargetMiniRect(Engine::RectTransform* rect) {
    s_targetMiniRect = Engine::Handle<Engine::RectTransform>(rect);
}

void OrvCanvasRegistry::SetTargetNativeRect(Engine::RectTransform* rect) {
    s_targetNativeRect = Engine::Handle<Engine::RectTransform>(rect);
}

void OrvCanvasRegistry::ShowTips(const std::string& tip) {
    if (OrvCanvas* tips = TipsInstance.Get()) tips->ShowTip(tip);
}

PopupExitGame* OrvCanvasRegistry::ExitGame() const {
    OrvCanvas* exit = ExitInstance.Get();
    return exit ? exit->exitGame.Get() : nullptr;
}
