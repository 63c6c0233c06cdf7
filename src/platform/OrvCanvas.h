#pragma once

#include <initializer_list>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "platform/OrvCanvasType.h"

namespace Engine {
class Camera;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace Engine

namespace Quillmont::Core::Ui {
class ButtonController;
}

class AndroidManager;
class OrvCanvasRegistry;
class SDKManager;
class PopupExitGame;

// One element of the publisher overlay, its role set by the layout. When created it registers with
// the container's OrvCanvasRegistry and sets itself up for its role: the advert rectangles and the
// test button (other), the feedback button and window (shown on the "vivo" and "oppo" channels),
// the more-games button ("oppo"), the toast, or the exit pop-up, which the back key (Escape on the
// desktop) opens.
class OrvCanvas : public Engine::Component {
public:
    // How long a toast stays after the latest one, in unscaled seconds.
    static constexpr float kTipsSeconds = 2.0f;

    OrvCanvasType CanvasType = OrvCanvasType::other;
    Engine::Handle<Engine::RectTransform> miniVideoRect;
    Engine::Handle<Engine::RectTransform> nativeRect;
    Engine::Handle<Engine::Camera> uiCamera;
    Engine::Handle<Quillmont::Core::Ui::ButtonController> cheatBtn;
    Engine::Handle<Engine::GameObject> fakeBanner;
    Engine::Handle<PopupExitGame> exitGame;
    Engine::Handle<Engine::Text> txtTips;
    Engine::Handle<Engine::CanvasGroup> cgTips;
    Engine::Handle<Quillmont::Core::Ui::ButtonController> btnFeedBack;
    Engine::Handle<Engine::GameObject> feedBackWin;
    Engine::Handle<Quillmont::Core::Ui::ButtonController> btnFeedBackClose;
    Engine::Handle<Engine::Text> txtFeedBackInfo;
    Engine::Handle<Quillmont::Core::Ui::ButtonController> btnOppoCenter;

    void Cheat();
    void OpenFeedBackWin();
    void CloseFeedBackWin();
    void OpenOppoCenter();

    // The toast element's part of OrvCanvasRegistry::ShowTips: new text, fully visible, two
    // seconds again.
    void ShowTip(const std::string& tip);
    bool IsTipShown() const;
    float curTipsShowTimes() const { return m_curTipsShowTimes; }

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    bool IsChannel(std::initializer_list<const char*> channels) const;
    std::string Channel() const;
    std::string FeedbackInfo() const;
    AndroidManager* Android() const;
    SDKManager* Sdk() const;
    // A toast that appears springs up a little.
    void OnTipShown();

    // The container's, looked up when needed; none where the platform services are not installed.
    OrvCanvasRegistry* Registry() const;

    float m_curTipsShowTimes = 0;
};
