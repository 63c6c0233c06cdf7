/*
 * Paints one skin card and turns its clicks into an event. Init ties the card to a skin and
 * applies what depends on the skin's kind; then one of the four graphic methods paints a state and
 * records it in m_type. OnClick reads m_type to choose a sound and to decide whether listeners
 * hear of the click. In the advert state a plain click tells them nothing, and the event comes
 * from AdReward through the button's logic instead. Init has to come before the graphic methods,
 * because the skin's kind picks their colours and insets.
 */
#include "screens/ShopItem.h"

#include <glm/gtc/constants.hpp>

#include "core/RectTransformExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/sprites/SpriteLibrary.h"
#include "platform/AudioManager.h"
#include "platform/BriskoAdsType.h"
#include "platform/RewardButtonController.h"
#include "progression/BaseSkinItem.h"
#include "progression/PopItSkinItem.h"
#include "ui/ButtonController.h"

using Quillmont::Core::RectTransformExtensions;
using Quillmont::Core::Ui::ButtonController;

namespace {
// White with no alpha hides an image by colour while its component stays enabled.
constexpr glm::vec4 kClear{1.0f, 1.0f, 1.0f, 0.0f};
constexpr glm::vec4 kWhite{1.0f};
}  // namespace

// A null entry keeps the handle already held, so parts can arrive over several calls, but a part
// cannot be cleared this way.
void ShopItem::SetParts(const Parts& parts) {
    if (parts.button) m_button = *parts.button;
    if (parts.backgroundImage) m_backgroundImage = *parts.backgroundImage;
    if (parts.itemImage) m_itemImage = *parts.itemImage;
    if (parts.backsStroke) m_backsStroke = *parts.backsStroke;
    if (parts.adsOverlay) m_adsOverlay = *parts.adsOverlay;
    if (parts.secondAdsOverlay) m_secondAdsOverlay = *parts.secondAdsOverlay;
    if (parts.blockOverlay) m_blockOverlay = *parts.blockOverlay;
}

ButtonController* ShopItem::Button() const {
    return m_button.Get();
}

// Casting a null skin gives null, so a card that has not been through Init counts as the other
// kind and takes the back values.
bool ShopItem::IsPopIt() const {
    return dynamic_cast<const PopItSkinItem*>(m_skin) != nullptr;
}

// Accepts null, which lets callers pass a handle's result without checking it first.
void ShopItem::Inset(Engine::Image* image, float value) {
    if (!image) return;
    if (auto* rect = image->GetGameObject().GetComponent<Engine::RectTransform>())
        RectTransformExtensions::SetAllBorders(*rect, value);
}

void ShopItem::ShowOverlays(bool ads, bool block) {
    if (Engine::GameObject* o = m_adsOverlay.Get()) o->SetActive(ads);
    if (Engine::GameObject* o = m_secondAdsOverlay.Get()) o->SetActive(ads);
    if (Engine::GameObject* o = m_blockOverlay.Get()) o->SetActive(block);
}

// Keeps only a pointer to the skin. The state in m_type is left as it was, so a graphic method
// must follow to make state and picture agree.
void ShopItem::Init(BaseSkinItem& skin) {
    m_skin = &skin;
    const bool popIt = IsPopIt();
    if (Engine::Image* icon = m_itemImage.Get()) {
        // A skin without an icon file (already logged by the library) shows an empty card.
        if (auto texture = Engine::SpriteLibrary::Get().Load(skin.IconSkinPath())) icon->SetTexture(texture);
        icon->SetPreserveAspect(true);
        const float degrees = popIt ? popItAngle : backAngle;
        icon->GetGameObject().GetTransform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
    }
    if (Engine::Image* background = m_backgroundImage.Get()) background->SetColor(popIt ? kWhite : kClear);
    // A pop-it card has its stroke disabled, so the stroke colours that the graphic methods set
    // later do not show on it.
    if (Engine::Image* stroke = m_backsStroke.Get()) stroke->SetEnabled(!popIt);
    ShowOverlays(false, false);
}

void ShopItem::SetSelectedGraphic() {
    // Must read m_type before the last line overwrites it: the overlays are cleared only when the
    // card leaves the advert state.
    if (m_type == ShopItemType::Ads) ShowOverlays(false, false);
    const bool popIt = IsPopIt();
    const Look& look = popIt ? popItActive : backActive;
    Inset(m_backgroundImage.Get(), activeBackgroundOffset);
    // With the default offsets the icon's border value goes from 65 to 90 when the card is
    // selected.
    Inset(m_itemImage.Get(), popIt ? popItActiveBorderOffset : backActiveBorderOffset);
    if (Engine::Image* background = m_backgroundImage.Get()) background->SetColor(look.background);
    if (Engine::Image* stroke = m_backsStroke.Get()) stroke->SetColor(look.stroke);
    Inset(m_backsStroke.Get(), activeStrokeOffset);
    m_type = ShopItemType::Active;
}

void ShopItem::SetNonActiveGraphic() {
    const bool popIt = IsPopIt();
    const Look& look = popIt ? popItNonActive : backNonActive;
    Inset(m_backgroundImage.Get(), nonActiveBackgroundOffset);
    Inset(m_itemImage.Get(), popIt ? popItNonActiveBorderOffset : backNonActiveBorderOffset);
    if (Engine::Image* background = m_backgroundImage.Get()) background->SetColor(look.background);
    if (Engine::Image* stroke = m_backsStroke.Get()) stroke->SetColor(kWhite);
    Inset(m_backsStroke.Get(), nonActiveStrokeOffset);
    m_type = ShopItemType::NonActive;
}

void ShopItem::SetAdsGraphic() {
    const bool popIt = IsPopIt();
    if (Engine::Image* background = m_backgroundImage.Get()) background->SetColor(ads.background);
    Inset(m_backgroundImage.Get(), nonActiveBackgroundOffset);
    Inset(m_itemImage.Get(), popIt ? popItNonActiveBorderOffset : backNonActiveBorderOffset);
    ShowOverlays(true, false);
    m_type = ShopItemType::Ads;
    // Made clear rather than disabled, so the next selected or non-active paint brings the stroke
    // back just by setting a colour.
    if (Engine::Image* stroke = m_backsStroke.Get()) stroke->SetColor(kClear);
    InitAdButton();
}

void ShopItem::SetLockGraphic() {
    const bool popIt = IsPopIt();
    if (Engine::Image* background = m_backgroundImage.Get()) background->SetColor(locked.background);
    if (Engine::Image* icon = m_itemImage.Get()) icon->GetGameObject().SetActive(false);
    Inset(m_backgroundImage.Get(), nonActiveBackgroundOffset);
    Inset(m_itemImage.Get(), popIt ? popItNonActiveBorderOffset : backNonActiveBorderOffset);
    ShowOverlays(false, true);
    m_type = ShopItemType::Locked;
    if (Engine::Image* stroke = m_backsStroke.Get()) stroke->SetEnabled(false);
}

// Called on each advert paint, so the button gets fresh logic and a fresh reward controller each
// time. The same controller object fills both reward arguments.
void ShopItem::InitAdButton() {
    ButtonController* button = m_button.Get();
    if (!button) return;
    button->SetButtonType(ButtonController::ButtonType::Ads);
    auto reward = std::make_shared<RewardButtonController>();
    // The logic holds a handle, not a raw pointer, so a card destroyed while the advert plays is
    // simply skipped.
    button->SetButtonLogic(
        [self = Engine::Handle<ShopItem>(*this)] {
            if (ShopItem* item = self.Get()) item->AdReward();
        },
        reward, BriskoAdsType::RewardCustomizeSingleReward, reward);
}

// The button loses its advert logic before the event goes out, so listeners already find it plain.
// The state stays Ads until a listener repaints the card, which is what lets SetSelectedGraphic
// know it has overlays to clear.
void ShopItem::AdReward() {
    if (ButtonController* button = m_button.Get()) {
        button->SetButtonLogic({});
        button->DisableAds();
    }
    OnClickEvent.Invoke(*this);
}

void ShopItem::OnClick() {
    if (AudioManager* audio = AudioManager::Instance()) {
        if (m_type == ShopItemType::Locked) {
            audio->PlaySoundErrorBuySkin();
        } else {
            audio->PlaySoundClickedButton();
        }
    }
    // Only the advert state stops here. A locked card plays the error sound and still raises the
    // event, so listeners must check the state themselves.
    if (m_type == ShopItemType::Ads) return;
    OnClickEvent.Invoke(*this);
}
