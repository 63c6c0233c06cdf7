#pragma once

#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/events/SubscriptionBag.h"
#include "engine/routines/RoutineHandle.h"
#include "ui/UiPanelBase.h"

namespace Engine {
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Quillmont::Core::Ui {
class ButtonController;
}

class BaseSkinItem;
class CoinManager;
class PickUpItem;

// The mini shop a Shop entry of the reward track opens: three random closed skins, two for
// crystals and one for an advert. Opening it grants the entry and moves the level on; next or
// no thanks builds that level and hands over to "GamePanel". While it shows, crystals in flight
// land on its counter's icon.
class ShopPanel : public Quillmont::Core::Ui::UiPanelBase {
public:
    static constexpr const char* kNotEnough = "金币不足";

    // What the no-thanks text fades in to after its delay.
    glm::vec4 noThanksColor{1.0f, 1.0f, 1.0f, 0.5f};

    // Makes one cell under `content` from a template.
    using CellTemplate = PickUpItem& (*)(Engine::RectTransform& content);
    struct Parts {
        Engine::RectTransform* coinPanel = nullptr;
        Engine::Image* moneyImage = nullptr;
        Engine::Text* money = nullptr;
        CellTemplate coinItem = nullptr;
        CellTemplate adsItem = nullptr;
        CellTemplate claimedItem = nullptr;
        CellTemplate claimedItemGreen = nullptr;
        Engine::RectTransform* content = nullptr;
        Quillmont::Core::Ui::ButtonController* nextButton = nullptr;
        Quillmont::Core::Ui::ButtonController* noThanksButton = nullptr;
    };
    void SetParts(const Parts& parts);

    void Init() override;
    void Hide(HideCompleted onCompleted) override;
    bool IsInAnimation() override { return m_inAnimation; }

    void OnItemClick(PickUpItem& cell);
    void CreateClaimedItem(PickUpItem& cell, CellTemplate cellTemplate);
    void ShowFirstItem() { ShowItem(0); }
    void ShowSecondItem() { ShowItem(1); }
    void ShowLastItem() { ShowItem(2); }
    void ShowNoThanksButton();
    // The next and no-thanks action; a second press while leaving does nothing.
    void Skip();

    const std::vector<Engine::Handle<PickUpItem>>& PickUpItems() const { return m_pickUpItems; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void ShowItem(std::size_t index);
    void ShowMoney();
    PickUpItem& AddCell(CellTemplate cellTemplate, BaseSkinItem& skin);

    Engine::Handle<Engine::RectTransform> m_coinPanel;
    Engine::Handle<Engine::Image> m_moneyImage;
    Engine::Handle<Engine::Text> m_money;
    CellTemplate m_coinItem = nullptr;
    CellTemplate m_adsItem = nullptr;
    CellTemplate m_claimedItem = nullptr;
    CellTemplate m_claimedItemGreen = nullptr;
    Engine::Handle<Engine::RectTransform> m_content;
    Engine::Handle<Quillmont::Core::Ui::ButtonController> m_nextButton;
    Engine::Handle<Quillmont::Core::Ui::ButtonController> m_noThanksButton;
    std::vector<Engine::Handle<PickUpItem>> m_pickUpItems;
    std::vector<std::pair<Engine::Handle<PickUpItem>, Engine::Subscription>> m_cellSubscriptions;
    bool m_inAnimation = false;
    bool m_leaving = false;
    Engine::RoutineHandle m_noThanksFade;
    Engine::RoutineHandle m_staged;
    Engine::Subscription m_onCoinEndFly;
};
