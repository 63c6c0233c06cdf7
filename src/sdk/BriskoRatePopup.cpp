/*
 * Lays a dimmed card over the game, animates it in and takes it away once the player has chosen.
 * Open makes the canvas, adds the component and calls Build, which wires the two buttons to Rate
 * and Later. Both end in Close, which records the choice as an analytics event and fades the
 * canvas out before destroying it. m_closing marks that fade, so only the first choice counts.
 */
#include "sdk/BriskoRatePopup.h"

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "sdk/BriskoSdk.h"
#include "sdk/SquashButton.h"
#include "sdk/StandInUi.h"

namespace {

using UI = StandInUi;

// The stand-in has no store of its own to send the player to.
constexpr const char* kStorePage = "market://details?id=com.popfold.game";
constexpr glm::vec4 kStar{1.0f, 0.78f, 0.3f, 1.0f};

}  // namespace

// The popup destroys its own object after closing, so a caller that keeps it longer must hold a
// Handle, as BriskoSdk does, not this reference.
BriskoRatePopup& BriskoRatePopup::Open(Engine::Runtime& runtime) {
    Engine::RectTransform& root = UI::OverlayCanvas(runtime, "Brisko Rate App");
    auto& popup = root.GetGameObject().AddComponent<BriskoRatePopup>();
    popup.Build();
    return popup;
}

void BriskoRatePopup::Build() {
    auto& root = *GetGameObject().GetComponent<Engine::RectTransform>();
    GetGameObject().AddComponent<Engine::CanvasGroup>();
    auto& backdrop = UI::Stretched("Backdrop", root);
    auto& dim = backdrop.GetGameObject().AddComponent<Engine::Image>();
    dim.SetColor({UI::kDim.r, UI::kDim.g, UI::kDim.b, 0.0f});
    Engine::Tweens::Fade(dim, 0.5f, 0.25f).SetUnscaled();

    auto& card = UI::Box("Card", root, {820, 720});
    UI::Picture(card, Engine::SpriteId::Panel, 192, UI::kPaper);
    card.GetTransform().SetLocalScale(glm::vec3(0.6f));
    Engine::Tweens::LocalScale(card.GetTransform(), 1.0f, 0.45f)
        .SetEase(Engine::Ease::OutBack, 1.6f)
        .SetUnscaled();

    UI::Label(UI::Box("Title", card, {760, 110}, {0, 230}), u8"喜欢这个游戏吗？", 64, UI::kPlum, true);
    UI::Label(UI::Box("Message", card, {760, 80}, {0, 140}), u8"给我们打个五星好评吧", 44,
              {0.6f, 0.55f, 0.68f, 1.0f}, false);
    // The middle star (i = 2) sits at x = 0 and the outer ones at -256 and 256. Each starts 0.07 s
    // after the one before: the last waits 0.48 s and is full size at 0.83 s.
    for (int i = 0; i < 5; ++i) {
        auto& star = UI::Box("Star", card, {110, 110}, {(i - 2) * 128.0f, 10});
        UI::Picture(star, Engine::SpriteId::Star, 110, kStar);
        star.GetTransform().SetLocalScale(glm::vec3(0.0f));
        Engine::Tweens::LocalScale(star.GetTransform(), 1.0f, 0.35f)
            .SetEase(Engine::Ease::OutBack, 2.0f)
            .SetDelay(0.2f + 0.07f * i)
            .SetUnscaled();
    }
    // The listeners hold a handle, so a tap that arrives after the popup is gone does nothing.
    Engine::Handle<BriskoRatePopup> self(this);
    UI::PillButton(UI::Box("Rate", card, {560, 140}, {0, -150}), u8"去评分", UI::kViolet, 56)
        .AddListener([self] {
            if (self) self->Rate();
        });
    auto& later = UI::Box("Later", card, {360, 90}, {0, -275});
    later.GetGameObject().AddComponent<Engine::Image>().SetColor({1, 1, 1, 0});  // the touch area
    UI::Label(UI::Stretched("Label", later), u8"以后再说", 42, {0.6f, 0.55f, 0.68f, 1.0f}, false);
    later.GetGameObject().AddComponent<SquashButton>().AddListener([self] {
        if (self) self->Later();
    });
}

void BriskoRatePopup::Rate() {
    // Close makes the same test, but without this one a second tap during the fade would open the
    // store page again.
    if (m_closing) return;
    GetRuntime().Module<Engine::Application>().OpenURL(kStorePage);
    Close("rate_app_accepted");
}

void BriskoRatePopup::Later() {
    Close("rate_app_later");
}

void BriskoRatePopup::Close(const char* event) {
    if (m_closing) return;
    m_closing = true;
    BriskoSdk& sdk = GetRuntime().Module<BriskoSdk>();
    sdk.TrackEvent(event, 1);
    auto* group = GetGameObject().GetComponent<Engine::CanvasGroup>();
    // Touches reach the game again as soon as the fade begins, not 0.2 s later.
    group->SetBlocksRaycasts(false);
    Engine::Handle<Engine::GameObject> object(GetGameObject());
    Engine::Tweens::Fade(*group, 0.0f, 0.2f).SetUnscaled().OnComplete([object] {
        if (Engine::GameObject* o = object.Get()) o->GetRuntime().Destroy(*o);
    });
}
