/*
 * Shows and hides the overlay's adverts by turning their rectangles into screen pixels for the ad
 * layer. A screen first sets a target; the next show call places the advert rectangle over it
 * once, measures it and passes the result to SDKManager. Calls do nothing when the overlay element
 * or the ad service they need is absent.
 */
#include "platform/OrvCanvasRegistry.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/render/Camera.h"
#include "engine/services/ServiceContainer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "platform/OrvCanvas.h"
#include "platform/PopupExitGame.h"
#include "platform/SDKManager.h"

Engine::Screen::Rect OrvCanvasRegistry::ScreenRectOf(const Engine::RectTransform& rect) {
    Engine::Canvas* canvas = rect.RootCanvas();
    if (!canvas) return {};
    glm::vec3 corners[4];
    rect.GetWorldCorners(corners);
    // The bounds start inverted, so the first corner replaces both. Corners at (100, 200) and
    // (400, 600) give x 100, y 200, width 300, height 400.
    glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const glm::vec3& corner : corners) {
        const glm::vec2 p = canvas->UiWorldToScreenPoint(corner);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

void OrvCanvasRegistry::Place(Engine::RectTransform& rect, const Engine::RectTransform& target,
                              bool actualSize) {
    // The mini video copies the target's size setting, the native advert its resolved size.
    if (actualSize) {
        rect.SetSize(target.Size());
    } else {
        rect.SetSizeDelta(target.SizeDelta());
    }
    // Screen pixels are the common ground between two canvases. Without a screen centre or a
    // parent the new size stays, but the position is left alone.
    const std::optional<glm::vec2> screen = target.ScreenCenter();
    Engine::RectTransform* parent = rect.ParentRect();
    glm::vec2 local;
    if (screen && parent && parent->ScreenPointToLocalPoint(*screen, local)) {
        // From the parent's pivot to the rectangle's anchor reference point.
        const Engine::UiRect area = parent->Rect();
        // With a parent area from (-540, -960) sized 1080 by 1920 and anchor (1, 0), the reference
        // point is (540, -960), so local (350, -540) becomes (-190, 420).
        const glm::vec2 anchor = glm::mix(rect.AnchorMin(), rect.AnchorMax(), rect.Pivot());
        rect.SetAnchoredPosition(local - (area.Min() + area.Size() * anchor));
    }
}

SDKManager* OrvCanvasRegistry::Sdk() const {
    return m_container ? m_container->TryResolve<SDKManager>() : nullptr;
}

void OrvCanvasRegistry::ShowBanner() {
    if (SDKManager* sdk = Sdk()) sdk->ShowBanner();
}

void OrvCanvasRegistry::HideBanner() {
    if (SDKManager* sdk = Sdk()) sdk->HideBanner();
}

void OrvCanvasRegistry::ShowMiniVideo() {
    Engine::RectTransform* rect = s_miniVideoRect.Get();
    if (!rect) return;
    if (!miniVideoRectInit) {
        // Set even when there is no target, so a target given later counts only after ResetRect.
        miniVideoRectInit = true;
        if (const Engine::RectTransform* target = s_targetMiniRect.Get()) Place(*rect, *target, false);
    }
    if (SDKManager* sdk = Sdk()) sdk->OpenMiniVideo(ScreenRectOf(*rect));
}

void OrvCanvasRegistry::HideMiniVideo() {
    if (!s_miniVideoRect) return;
    if (SDKManager* sdk = Sdk()) sdk->HideMiniVideo();
}

void OrvCanvasRegistry::ShowNative() {
    Engine::RectTransform* rect = s_nativeRect.Get();
    if (!nativeRectInit) {
        nativeRectInit = true;
        if (const Engine::RectTransform* target = s_targetNativeRect.Get(); rect && target)
            Place(*rect, *target, true);
    }
    SDKManager* sdk = Sdk();
    if (sdk && rect) sdk->OpenNativeAd(ScreenRectOf(*rect));
}

void OrvCanvasRegistry::HideNative() {
    if (SDKManager* sdk = Sdk()) sdk->HideNativeAd();
}

// Only records the target; nothing moves until a ShowMiniVideo that finds miniVideoRectInit clear.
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
