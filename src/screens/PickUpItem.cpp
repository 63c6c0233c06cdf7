/*
 * Runs one mini shop cell: Init draws the skin and, on an advert cell, sets up the reward button,
 * while SetPrice writes the price and tints its background. A tap on the cell and an earned advert
 * reward both end in OnClickEvent, and what the taking costs or gives is left to its listeners.
 * The item type and the parts must be set before Init, which reads both. With no advert ready the
 * button is hidden and a routine polls until it can be shown.
 */
#include "screens/PickUpItem.h"

#include <memory>
#include <string>

#include "core/RectTransformExtensions.h"
#include "core/game/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routines.h"
#include "engine/routines/Wait.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/sprites/SpriteLibrary.h"
#include "platform/BriskoAdsType.h"
#include "platform/RewardButtonController.h"
#include "platform/SDKManager.h"
#include "progression/BaseSkinItem.h"
#include "progression/PopItSkinItem.h"
#include "sdk/Brisko.h"
#include "ui/ButtonController.h"

using Quillmont::Core::RectTransformExtensions;
using Quillmont::Core::Ui::ButtonController;

void PickUpItem::SetParts(const Parts& parts) {
    // A part left null keeps the handle set earlier.
    if (parts.buttonController) m_buttonController = *parts.buttonController;
    if (parts.image) m_image = *parts.image;
    if (parts.price) m_priceText = *parts.price;
    if (parts.priceBack) m_priceBack = *parts.priceBack;
    if (parts.cellButton) {
        // Holds a handle instead of a bare pointer, so a click after the item is gone does
        // nothing.
        parts.cellButton->SetButtonLogic([self = Engine::Handle<PickUpItem>(*this)] {
            if (PickUpItem* item = self.Get()) item->OnClick();
        });
    }
}

ButtonController* PickUpItem::AdButton() const {
    return m_buttonController.Get();
}

void PickUpItem::Init(BaseSkinItem& skin) {
    m_skin = &skin;
    // The skin's concrete type picks the icon's layout. With the default popItSize, a
    // PopItSkinItem gets a top inset of 90, a bottom inset of 204 and a width of 244.
    const bool popIt = dynamic_cast<const PopItSkinItem*>(&skin) != nullptr;
    if (Engine::Image* icon = m_image.Get()) {
        if (auto texture = Engine::SpriteLibrary::Get().Load(skin.IconSkinPath())) icon->SetTexture(texture);
        icon->SetPreserveAspect(true);
        icon->GetGameObject().GetTransform().SetLocalEulerAngles(
            {0.0f, 0.0f, popIt ? popItRotation : backRotation});
        if (auto* rect = icon->GetGameObject().GetComponent<Engine::RectTransform>()) {
            const glm::vec3 size = popIt ? popItSize : backSize;
            RectTransformExtensions::SetTop(*rect, size.x);
            RectTransformExtensions::SetBottom(*rect, size.y);
            RectTransformExtensions::SetWidth(*rect, size.z);
        }
    }
    if (pickUpItemType == PickUpItemType::Ads && m_buttonController.Get()) InitAdButton();
}

void PickUpItem::InitAdButton() {
    ButtonController* button = m_buttonController.Get();
    if (!button) return;
    const bool ready = Brisko::isRewardedAvailable(BriskoAdsType::RewardMiniShop);
    if (ready) {
        if (SDKManager* sdk = SDKManager::Find()) sdk->CustomVideoEvents(BriskoAdsType::RewardMiniShop);
    }
    // The button is hidden while no advert is ready, but its logic is bound below in both cases,
    // so it works as soon as the wait shows it.
    button->GetGameObject().SetActive(ready);
    m_waitForAdvert = !ready;
    // On an inactive cell the start is left to OnEnabled, which reads m_waitForAdvert.
    if (m_waitForAdvert && IsActiveAndEnabled()) StartAdvertWait();
    auto reward = std::make_shared<RewardButtonController>();
    button->SetButtonType(ButtonController::ButtonType::Ads);
    button->SetButtonLogic(
        [self = Engine::Handle<PickUpItem>(*this)] {
            if (PickUpItem* item = self.Get()) item->AdReward();
        },
        reward, BriskoAdsType::RewardMiniShop, reward);
}

void PickUpItem::OnEnabled() {
    // The IsRunning check keeps a repeated enable from starting a second poll beside the first.
    if (m_waitForAdvert && !m_adWait.IsRunning()) StartAdvertWait();
}

void PickUpItem::StartAdvertWait() {
    // It pops in once an advert is ready.
    m_adWait = Engine::StartRoutine(*this, [](Engine::Handle<PickUpItem> item) -> Engine::Routine {
        // The handle comes in as a parameter because parameters are copied into the coroutine's
        // frame, while a capture would die with the temporary lambda.
        for (;;) {
            co_await Engine::Wait::RealSeconds(0.5f);
            // Looked up again after each wait, since the item or its button may have gone in the
            // meantime; the routine then ends.
            PickUpItem* i = item.Get();
            ButtonController* b = i ? i->m_buttonController.Get() : nullptr;
            if (!b) co_return;
            if (!Brisko::isRewardedAvailable(BriskoAdsType::RewardMiniShop)) continue;
            // Cleared so that a later enable of the cell does not start polling again.
            i->m_waitForAdvert = false;
            Engine::Transform& transform = b->GetGameObject().GetTransform();
            b->GetGameObject().SetActive(true);
            transform.SetLocalScale(glm::vec3(0.0f));
            Engine::Tweens::LocalScale(transform, 1.0f, 0.4f).SetEase(Engine::Ease::OutBack);
            co_return;
        }
    }(Engine::Handle<PickUpItem>(*this)));
}

void PickUpItem::AdReward() {
    OnClickEvent.Invoke(*this);
}

void PickUpItem::OnClick() {
    // An advert cell is taken only through AdReward, so a tap on the cell itself must not count.
    if (pickUpItemType == PickUpItemType::Ads) return;
    OnClickEvent.Invoke(*this);
}

void PickUpItem::SetPrice(int value) {
    m_price = value;
    if (Engine::Text* price = m_priceText.Get()) price->SetText(std::to_string(value));
    // The tint depends on m_price, so it is worked out again after each price change.
    CheckForegroundImage();
}

void PickUpItem::CheckForegroundImage() {
    Engine::Image* back = m_priceBack.Get();
    if (!back) return;
    Game::DataManager* hub = Game::DataManager::Instance();
    ::PlayerData* player = hub ? hub->PlayerData() : nullptr;
    // Without player data the price counts as affordable. At a price of 500, 499 crystals give
    // nonActivePrice and 500 give activePrice.
    m_affordableLook = !(player && player->Crystals() < m_price);
    back->SetColor(m_affordableLook ? activePrice : nonActivePrice);
}

void PickUpItem::Show() {
    Engine::GameObject& object = GetGameObject();
    object.SetActive(true);
    Engine::Transform& transform = object.GetTransform();
    transform.SetLocalScale(glm::vec3(0.0f));
    Engine::Tweens::LocalScale(transform, 1.0f, 0.4f).SetEase(Engine::Ease::OutBack);
}
