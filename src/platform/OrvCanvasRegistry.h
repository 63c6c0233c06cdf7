#pragma once

#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/render/Screen.h"
#include "engine/services/Injectable.h"

namespace Engine {
class Camera;
class GameObject;
class RectTransform;
}  // namespace Engine

class CheatPanel;
class SDKManager;
class OrvCanvas;
class PopupExitGame;

// What the elements of the publisher overlay share, one per container (PlatformInstaller): the
// registered elements, the advert rectangles and the toast, and the operations other screens call
// to show banner, native and mini video adverts in them. Each OrvCanvas registers itself here when
// it is created.
class OrvCanvasRegistry : public Engine::Injectable {
public:
    void Inject(Engine::ServiceContainer& container) override { m_container = &container; }

    // Registered elements: the exit pop-up, the toast, and the latest other one.
    Engine::Handle<OrvCanvas> Instance;
    Engine::Handle<OrvCanvas> ExitInstance;
    Engine::Handle<OrvCanvas> TipsInstance;
    Engine::Handle<CheatPanel> Cheat;

    Engine::Handle<Engine::RectTransform> s_miniVideoRect;
    Engine::Handle<Engine::RectTransform> s_targetMiniRect;
    Engine::Handle<Engine::RectTransform> s_nativeRect;
    Engine::Handle<Engine::RectTransform> s_targetNativeRect;
    Engine::Handle<Engine::Camera> s_uiCamera;
    Engine::Handle<Engine::GameObject> s_fackeBanner;
    bool CanShowMiniVideo = true;
    bool miniVideoRectInit = false;
    bool nativeRectInit = false;
    std::function<void()> OnClickCheatBtn;

    void ShowBanner();
    void HideBanner();
    void ShowMiniVideo();
    void HideMiniVideo();
    // The next ShowMiniVideo places its rectangle again.
    void ResetRect() { miniVideoRectInit = false; }
    void ShowNative();
    void HideNative();
    void SetTargetMiniRect(Engine::RectTransform* rect);
    void SetTargetNativeRect(Engine::RectTransform* rect);
    // Nothing without a toast element.
    void ShowTips(const std::string& tip);

    PopupExitGame* ExitGame() const;

    // The rectangle's screen pixels (origin bottom left), as its canvas draws it; empty outside one.
    static Engine::Screen::Rect ScreenRectOf(const Engine::RectTransform& rect);
    // Gives `rect` the size (the size setting, or with `actualSize` the resolved size) and the
    // screen position of `target`, which may lie on another canvas.
    static void Place(Engine::RectTransform& rect, const Engine::RectTransform& target, bool actualSize);

private:
    // The ad layer's gate, when the game's services have one.
    SDKManager* Sdk() const;

    // The container that owns this registry.
    Engine::ServiceContainer* m_container = nullptr;
};
