/*
 * Builds a small canvas tree for a text toast and runs it through the alpha of its canvas group.
 * Build creates root, pill and label; OnCreated then finds those parts again and keeps handles to
 * them. Show sets alpha to 1, OnFrame counts game time while it is 1, and Hide sets it back to 0,
 * so alpha is the one record of whether the toast is up.
 */
#include "platform/TipsToast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/sprites/SpriteFactory.h"

namespace {

// Over the game's panels and the ad layer's own screens.
constexpr int kSortingOrder = 1100;
constexpr glm::vec4 kPill{0.3f, 0.22f, 0.42f, 0.9f};

}  // namespace

Engine::GameObject& TipsToast::Build(Engine::Runtime& runtime) {
    Engine::GameObject& root = runtime.CreateGameObject("Tips");
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.SetSortingOrder(kSortingOrder);
    canvas.SetReferenceResolution({1080.0f, 1920.0f});
    canvas.SetMatchWidthOrHeight(0.5f);
    auto& group = root.AddComponent<Engine::CanvasGroup>();
    group.SetAlpha(0.0f);
    // Touches go through the toast to whatever lies beneath it.
    group.SetBlocksRaycasts(false);
    group.SetInteractable(false);

    auto& pill = Engine::RectTransform::Create("Pill", canvas.GetRectTransform());
    pill.SetPointAnchored({0.5f, 0.3f}, {680, 130});
    // The sprite is requested at 130, the pill's height, and drawn sliced, so widening it to 680
    // stretches the middle and keeps the ends' shape.
    const Engine::SpriteInfo info = Engine::SpriteFactory::Shared().Get(Engine::SpriteId::Pill, 130);
    auto& image = pill.GetGameObject().AddComponent<Engine::Image>();
    image.SetSprite(Engine::Sprite(info.texture, glm::vec4(0.0f), info.border));
    image.SetType(Engine::Image::Type::Sliced);
    image.SetColor(kPill);
    image.SetRaycastTarget(false);

    auto& label = Engine::RectTransform::Create("Text", pill);
    label.SetStretched();
    auto& text = label.GetGameObject().AddComponent<Engine::Text>();
    text.SetFontSize(50);
    text.SetBold(true);
    text.SetColor(glm::vec4(1.0f));
    text.SetRaycastTarget(false);

    // Added last, so that the group and the text already exist when OnCreated looks them up.
    root.AddComponent<TipsToast>();
    return root;
}

void TipsToast::OnCreated() {
    GetRuntime().DontDestroyOnLoad(GetGameObject());
    m_cgTips = GetGameObject().GetComponent<Engine::CanvasGroup>();
    m_txtTips = GetGameObject().GetComponentInChildren<Engine::Text>(true);
    // The pill is found as the label's parent; a level inserted between them would change what
    // Show scales.
    if (Engine::Text* text = m_txtTips.Get()) m_pill = text->GetTransform().Parent();
}

void TipsToast::Show(const std::string& tip) {
    if (Engine::Text* text = m_txtTips.Get()) text->SetText(tip);
    m_curTipsShowTimes = 0;
    Engine::CanvasGroup* group = m_cgTips.Get();
    if (!group) return;
    // Must be read before alpha is set, or every toast would count as already visible.
    const bool wasHidden = group->Alpha() != 1.0f;
    group->SetAlpha(1.0f);
    // A toast that appears springs up a little; one that is replaced stays where it is.
    if (Engine::Transform* pill = m_pill.Get(); pill && wasHidden) {
        pill->SetLocalScale(glm::vec3(0.8f));
        Engine::Tweens::LocalScale(*pill, 1.0f, 0.3f).SetEase(Engine::Ease::OutBack, 2.0f);
    }
}

void TipsToast::OnFrame() {
    Engine::CanvasGroup* group = m_cgTips.Get();
    if (!group || group->Alpha() != 1.0f) return;
    m_curTipsShowTimes += Engine::Time::DeltaTime();
    // With frames of 0.5 s the fourth one reaches 2.0 and hides the toast.
    if (m_curTipsShowTimes >= kShowSeconds) Hide();
}

void TipsToast::Hide() {
    m_curTipsShowTimes = 0;
    if (Engine::CanvasGroup* group = m_cgTips.Get()) group->SetAlpha(0.0f);
}

bool TipsToast::IsShown() const {
    const Engine::CanvasGroup* group = m_cgTips.Get();
    return group && group->Alpha() == 1.0f;
}

std::string TipsToast::Text() const {
    const Engine::Text* text = m_txtTips.Get();
    return text ? text->GetText() : std::string();
}
