/*
 * One component serves several overlay elements, and CanvasType decides which part of it is
 * active. OnCreated enters the canvas in the registry and wires or looks up what its type needs;
 * after that OnFrame has work for two types, the back key for exit and the timeout for tips. A tip
 * lives between ShowTip, which makes it visible and restarts the clock, and OnFrame, which hides
 * it again. Services are resolved at each use, and a missing one switches its feature off.
 */
#include "platform/OrvCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/services/ServiceContainer.h"
#include "engine/time/Time.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "platform/AndroidManager.h"
#include "platform/OrvCanvasRegistry.h"
#include "platform/PopupExitGame.h"
#include "platform/SDKManager.h"
#include "ui/ButtonController.h"

namespace {

using Quillmont::Core::Ui::ButtonController;

// The button on the element, added when the layout gave it none.
ButtonController& ButtonOn(Engine::GameObject& object, Engine::Handle<ButtonController>& field) {
    // The layout's assignment wins, then a button already on the object, then a new one. The
    // result is stored in the field, so later uses reach the same button.
    if (ButtonController* button = field.Get()) return *button;
    ButtonController* button = object.GetComponent<ButtonController>();
    if (!button) button = &object.AddComponent<ButtonController>();
    field = Engine::Handle<ButtonController>(button);
    return *button;
}

}  // namespace

OrvCanvasRegistry* OrvCanvas::Registry() const {
    auto* container = GetRuntime().FindModule<Engine::ServiceContainer>();
    return container ? container->TryResolve<OrvCanvasRegistry>() : nullptr;
}

void OrvCanvas::OnCreated() {
    OrvCanvasRegistry* registry = Registry();
    if (!registry) {
        Engine::Log::Warning("OrvCanvas: no overlay registry is installed; \"" + GetGameObject().Name() +
                             "\" stays on its own");
    }
    // Callbacks and registry keep a handle, and each callback tests it before calling, so a press
    // after the canvas is gone does nothing.
    const Engine::Handle<OrvCanvas> self(this);
    if (registry) {
        if (CanvasType == OrvCanvasType::exit) {
            registry->ExitInstance = self;
        } else if (CanvasType == OrvCanvasType::tips) {
            registry->TipsInstance = self;
        } else {
            registry->Instance = self;
        }
    }
    switch (CanvasType) {
        case OrvCanvasType::other:
            if (registry) {
                // Published by this type alone, so canvases of other types do not overwrite these
                // entries with their own fields.
                registry->s_miniVideoRect = miniVideoRect;
                registry->s_nativeRect = nativeRect;
                registry->s_uiCamera = uiCamera;
                registry->s_fackeBanner = fakeBanner;
            }
            if (ButtonController* cheat = cheatBtn.Get()) {
                cheat->SetButtonLogic([self] {
                    if (OrvCanvas* canvas = self.Get()) canvas->Cheat();
                });
                // The test panel's door shows only in a cheat build.
                cheat->GetGameObject().SetActive(Android() && Android()->PcgMode() == PackageMode::cheat);
            }
            break;
        case OrvCanvasType::feedbackBtn: {
            // Hidden first and shown again after the channel matches. Without an SDKManager
            // IsChannel answers false, so the button stays hidden then too.
            GetGameObject().SetActive(false);
            if (!IsChannel({"vivo", "oppo"})) break;
            GetGameObject().SetActive(true);
            ButtonOn(GetGameObject(), btnFeedBack).SetButtonLogic([self] {
                if (OrvCanvas* canvas = self.Get()) canvas->OpenFeedBackWin();
            });
            break;
        }
        case OrvCanvasType::feedbackWin:
            if (ButtonController* close = btnFeedBackClose.Get()) {
                close->SetButtonLogic([self] {
                    if (OrvCanvas* canvas = self.Get()) canvas->CloseFeedBackWin();
                });
            }
            // Filled in once, at creation, with the channel known at that time.
            if (Engine::Text* info = txtFeedBackInfo.Get()) info->SetText(FeedbackInfo());
            break;
        case OrvCanvasType::oppoCenter:
            GetGameObject().SetActive(false);
            if (!IsChannel({"oppo"})) break;
            GetGameObject().SetActive(true);
            ButtonOn(GetGameObject(), btnOppoCenter).SetButtonLogic([self] {
                if (OrvCanvas* canvas = self.Get()) canvas->OpenOppoCenter();
            });
            break;
        case OrvCanvasType::tips:
            // References set in the layout are kept; the search fills in just the empty ones.
            if (!cgTips)
                cgTips =
                    Engine::Handle<Engine::CanvasGroup>(GetGameObject().GetComponent<Engine::CanvasGroup>());
            if (!txtTips)
                txtTips =
                    Engine::Handle<Engine::Text>(GetGameObject().GetComponentInChildren<Engine::Text>(true));
            break;
        case OrvCanvasType::exit:
            if (!exitGame)
                exitGame = Engine::Handle<PopupExitGame>(
                    GetGameObject().GetComponentInChildren<PopupExitGame>(true));
            break;
    }
}

void OrvCanvas::OnFrame() {
    if (CanvasType == OrvCanvasType::exit) {
        // During an advert the back key is the advert's, as it is on a phone.
        if (Engine::Input::Get().BackPressed()) {
            SDKManager* sdk = Sdk();
            // A missing SDKManager counts as no advert showing, so the back key still opens the
            // exit pop-up.
            if (PopupExitGame* popup = exitGame.Get(); popup && !(sdk && sdk->IsAdShowing())) popup->Show();
        }
        return;
    }
    if (CanvasType != OrvCanvasType::tips) return;
    Engine::CanvasGroup* group = cgTips.Get();
    // An alpha of exactly 1 is the mark of a visible tip, the same test as in IsTipShown; the
    // clock stands still while the tip is hidden.
    if (!group || group->Alpha() != 1.0f) return;
    // Unscaled: a toast over the paused game still goes.
    m_curTipsShowTimes += Engine::Time::UnscaledDeltaTime();
    if (m_curTipsShowTimes >= kTipsSeconds) {
        m_curTipsShowTimes = 0;
        group->SetAlpha(0.0f);
    }
}

void OrvCanvas::ShowTip(const std::string& tip) {
    if (Engine::Text* text = txtTips.Get()) text->SetText(tip);
    // Restarting the clock gives a tip that replaces another its full time, even if the earlier
    // one was about to go.
    m_curTipsShowTimes = 0;
    Engine::CanvasGroup* group = cgTips.Get();
    if (!group) return;
    // Read before the alpha is set, as afterwards it would always be 1. A new text in a tip that
    // is already visible therefore changes without the entrance animation.
    const bool appears = group->Alpha() != 1.0f;
    group->SetAlpha(1.0f);
    if (appears) OnTipShown();
}

bool OrvCanvas::IsTipShown() const {
    const Engine::CanvasGroup* group = cgTips.Get();
    return group && group->Alpha() == 1.0f;
}

void OrvCanvas::Cheat() {
    OrvCanvasRegistry* registry = Registry();
    // The call goes through the registry, so this canvas needs no reference to the test panel;
    // until a panel has set the callback, a press does nothing.
    if (registry && registry->OnClickCheatBtn) registry->OnClickCheatBtn();
}

void OrvCanvas::OpenFeedBackWin() {
    Engine::GameObject* window = feedBackWin.Get();
    if (!window) {
        Engine::Log::Error("can't find FeedBack Window");
        return;
    }
    window->SetActive(true);
}

void OrvCanvas::CloseFeedBackWin() {
    // Runs on the window's own canvas and so hides itself, whereas OpenFeedBackWin runs on the
    // button's canvas and activates a separate object.
    GetGameObject().SetActive(false);
}

SDKManager* OrvCanvas::Sdk() const {
    auto* container = GetRuntime().FindModule<Engine::ServiceContainer>();
    return container ? container->TryResolve<SDKManager>() : nullptr;
}

void OrvCanvas::OpenOppoCenter() {
    if (SDKManager* sdk = Sdk()) sdk->ShowOppoCenter();
}

std::string OrvCanvas::Channel() const {
    SDKManager* sdk = Sdk();
    // An empty channel means there is no SDKManager to ask.
    return sdk ? sdk->GetChannel() : std::string();
}

bool OrvCanvas::IsChannel(std::initializer_list<const char*> channels) const {
    SDKManager* sdk = Sdk();
    return sdk && sdk->EqualChannel(std::vector<std::string>(channels.begin(), channels.end()));
}

AndroidManager* OrvCanvas::Android() const {
    auto* container = GetRuntime().FindModule<Engine::ServiceContainer>();
    return container ? container->TryResolve<AndroidManager>() : nullptr;
}

std::string OrvCanvas::FeedbackInfo() const {
    AndroidManager* android = Android();
    return android ? android->GetFeedBackInfo(Channel()) : std::string();
}

void OrvCanvas::OnTipShown() {
    Engine::Text* text = txtTips.Get();
    Engine::Transform* pill = text ? text->GetTransform().Parent() : nullptr;
    // A text placed directly under this canvas has the canvas itself as its parent, and scaling
    // that would shrink the whole overlay; such a tip appears without animation.
    if (!pill || pill == &GetTransform()) return;
    // Grows from 0.8 to full size in 0.3 seconds, going slightly past 1 before it settles, as
    // OutBack does. It runs on unscaled time like the timeout in OnFrame, so it also moves while
    // the game is paused.
    pill->SetLocalScale(glm::vec3(0.8f));
    Engine::Tweens::LocalScale(*pill, 1.0f, 0.3f).SetEase(Engine::Ease::OutBack, 2.0f).SetUnscaled();
}
