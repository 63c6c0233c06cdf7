#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/events/Event.h"
#include "engine/routines/RoutineHandle.h"
#include "screens/PickUpItemType.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Quillmont::Core::Ui {
class ButtonController;
}

class BaseSkinItem;

// One offer of the mini shop: a skin's icon with a price, an advert button, or a taken mark.
class PickUpItem : public Engine::Component {
public:
    PickUpItemType pickUpItemType = PickUpItemType::Coin;
    float popItRotation = -28.0f;
    float backRotation = 0.0f;
    // Icon top inset, bottom inset and width, by skin kind.
    glm::vec3 popItSize{90.0f, 204.0f, 244.0f};
    glm::vec3 backSize{61.0f, 187.0f, 309.0f};
    glm::vec4 activePrice{1.0f};
    glm::vec4 nonActivePrice{1.0f};

    struct Parts {
        Quillmont::Core::Ui::ButtonController* buttonController = nullptr;  // the advert button
        Quillmont::Core::Ui::ButtonController* cellButton = nullptr;        // the whole cell
        Engine::Image* image = nullptr;
        Engine::Text* price = nullptr;
        Engine::Image* priceBack = nullptr;
    };
    void SetParts(const Parts& parts);

    void Init(BaseSkinItem& skin);
    void InitAdButton();
    void AdReward();
    void OnClick();
    void SetPrice(int value);
    void CheckForegroundImage();
    // The cell's appear: it pops in with an overshoot.
    void Show();

    BaseSkinItem* GetBaseSkinItem() const { return m_skin; }
    int Price() const { return m_price; }
    bool IsAffordableLook() const { return m_affordableLook; }
    Quillmont::Core::Ui::ButtonController* AdButton() const;

    Engine::Event<PickUpItem&> OnClickEvent;

protected:
    void OnEnabled() override;

private:
    // Polls until an advert is ready, then pops the hidden advert button in.
    void StartAdvertWait();

    Engine::Handle<Quillmont::Core::Ui::ButtonController> m_buttonController;
    Engine::Handle<Engine::Image> m_image;
    Engine::Handle<Engine::Text> m_priceText;
    Engine::Handle<Engine::Image> m_priceBack;
    // Skins are owned by the asset store, which outlives every panel.
    BaseSkinItem* m_skin = nullptr;
    int m_price = 0;
    bool m_affordableLook = true;
    Engine::RoutineHandle m_adWait;
    bool m_waitForAdvert = false;
};
