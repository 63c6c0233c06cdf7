#pragma once

#include "engine/core/Handle.h"
#include "ui/UiPanelBase.h"

namespace Engine {
class Image;
}

class BaseSkinItem;

// Shows the skin just taken in the mini shop; next goes back to the shop.
class PickUpCompletePanel : public Quillmont::Core::Ui::UiPanelBase {
public:
    void SetItemImage(Engine::Image& image);
    Engine::Image* ItemImage() const;

    // Shows the selected pop-it skin, the last one taken, unless a skin was given.
    void Init() override;
    void SetSkin(BaseSkinItem& skin);
    // Shows "ShopPanel" replacing the other panels; a second press does nothing.
    void NextButtonClick();

private:
    Engine::Handle<Engine::Image> m_itemImage;
    bool m_leaving = false;
    bool m_hasSkin = false;
};
