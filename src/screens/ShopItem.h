#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/events/Event.h"
#include "screens/ShopItemType.h"

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine

namespace Quillmont::Core::Ui {
class ButtonController;
}

class BaseSkinItem;

// One cell of the customize grid: a skin's icon on a card whose look follows the cell's state.
// A chosen owned cell, or a trial cell whose advert was watched, raises OnClickEvent.
class ShopItem : public Engine::Component {
public:
    // The card's look in one state: its colour, and the frame's colour around a table icon.
    struct Look {
        glm::vec4 background{1.0f};
        glm::vec4 stroke{1.0f};
    };
    struct Parts {
        Quillmont::Core::Ui::ButtonController* button = nullptr;
        Engine::Image* backgroundImage = nullptr;
        Engine::Image* itemImage = nullptr;
        Engine::Image* backsStroke = nullptr;
        Engine::GameObject* adsOverlay = nullptr;
        Engine::GameObject* secondAdsOverlay = nullptr;
        Engine::GameObject* blockOverlay = nullptr;
    };

    float popItAngle = -30.0f;
    float backAngle = 0.0f;
    float activeBackgroundOffset = 0.0f;
    float popItActiveBorderOffset = 90.0f;
    float backActiveBorderOffset = 90.0f;
    float activeStrokeOffset = 25.0f;
    float nonActiveBackgroundOffset = 0.0f;
    float popItNonActiveBorderOffset = 65.0f;
    float backNonActiveBorderOffset = 65.0f;
    float nonActiveStrokeOffset = 0.0f;
    Look popItActive, backActive, popItNonActive, backNonActive, ads, locked;

    void SetParts(const Parts& parts);

    void Init(BaseSkinItem& skin);
    void SetSelectedGraphic();
    void SetNonActiveGraphic();
    void SetAdsGraphic();
    void SetLockGraphic();
    // Binds the button to the customize trial advert; a watched advert calls AdReward.
    void InitAdButton();
    void AdReward();
    // Bound to the cell's button.
    void OnClick();

    ShopItemType GetShopItemType() const { return m_type; }
    BaseSkinItem* GetBaseSkinItem() const { return m_skin; }
    Quillmont::Core::Ui::ButtonController* Button() const;

    Engine::Event<ShopItem&> OnClickEvent;

private:
    bool IsPopIt() const;
    void Inset(Engine::Image* image, float value);
    void ShowOverlays(bool ads, bool block);

    Engine::Handle<Quillmont::Core::Ui::ButtonController> m_button;
    Engine::Handle<Engine::Image> m_backgroundImage;
    Engine::Handle<Engine::Image> m_itemImage;
    Engine::Handle<Engine::Image> m_backsStroke;
    Engine::Handle<Engine::GameObject> m_adsOverlay;
    Engine::Handle<Engine::GameObject> m_secondAdsOverlay;
    Engine::Handle<Engine::GameObject> m_blockOverlay;
    ShopItemType m_type = ShopItemType::Active;
    // Skins are owned by the asset store, which outlives every panel.
    BaseSkinItem* m_skin = nullptr;
};
