#pragma once

#include "engine/core/Handle.h"
#include "engine/events/Subscription.h"
#include "engine/routines/RoutineHandle.h"
#include "ui/UiPanelBase.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Quillmont::Core::Ui {
class ButtonController;
}

class BaseSkinItem;

// Offers one locked skin for a rewarded advert when the reward track has a single reward due.
// Opening it consumes the track entry and moves the level on, whatever the player answers; either
// answer builds the level and hands over to "GamePanel".
class SingleRewardPanel : public Quillmont::Core::Ui::UiPanelBase {
public:
    float popItRotation = -28.0f;
    float backRotation = 0.0f;
    float popItScale = 1.0f;
    float backScale = 1.2f;

    struct Parts {
        Engine::Image* moneyImage = nullptr;
        Engine::Text* money = nullptr;
        Engine::Image* adItemImage = nullptr;
        Quillmont::Core::Ui::ButtonController* buttonController = nullptr;
        Quillmont::Core::Ui::ButtonController* skipButton = nullptr;
    };
    void SetParts(const Parts& parts);

    void Init() override;
    void Hide(HideCompleted onCompleted) override;
    bool IsInAnimation() override { return m_inAnimation; }

    // The accept action, after the advert was watched to the end.
    void AdReward();
    // Bound to the no-thanks button; a second press while leaving does nothing.
    void Skip();
    void OnClickAd();

    BaseSkinItem* Reward() const { return m_reward; }

private:
    // Builds the (already advanced) level and shows the in-level panel in place of this one.
    void BackToGame();

    Engine::Handle<Engine::Image> m_moneyImage;
    Engine::Handle<Engine::Text> m_money;
    Engine::Handle<Engine::Image> m_adItemImage;
    Engine::Handle<Quillmont::Core::Ui::ButtonController> m_buttonController;
    Engine::Handle<Quillmont::Core::Ui::ButtonController> m_skipButton;
    // Skins are owned by the asset store, which outlives every panel.
    BaseSkinItem* m_reward = nullptr;
    bool m_inAnimation = false;
    bool m_done = false;
    Engine::Subscription m_adClick;
    Engine::RoutineHandle m_adWait;
};
