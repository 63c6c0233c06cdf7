/*
 * Shows one skin's icon and leads on to the shop. The image must be set before Init or SetSkin,
 * because SetSkin draws at once and keeps no skin to draw later.
 */
#include "screens/PickUpCompletePanel.h"

#include "core/game/DataManager.h"
#include "engine/core/Runtime.h"
#include "engine/services/ServiceContainer.h"
#include "engine/ui/Image.h"
#include "engine/ui/sprites/SpriteLibrary.h"
#include "progression/BaseSkinItem.h"
#include "progression/PopItSkinData.h"
#include "ui/GameScenes.h"
#include "ui/UiManager.h"

void PickUpCompletePanel::SetItemImage(Engine::Image& image) {
    m_itemImage = image;
}

Engine::Image* PickUpCompletePanel::ItemImage() const {
    return m_itemImage.Get();
}

void PickUpCompletePanel::Init() {
    UiPanelBase::Init();
    if (m_hasSkin) return;
    Game::DataManager* hub = Game::DataManager::Instance();
    ::PopItSkinData* popIts = hub ? hub->PopItSkinData() : nullptr;
    if (BaseSkinItem* selected = popIts ? popIts->SelectedItem() : nullptr) SetSkin(*selected);
}

void PickUpCompletePanel::SetSkin(BaseSkinItem& skin) {
    // Set even when there is no image, so a later Init does not put the selected skin in place of
    // the given one.
    m_hasSkin = true;
    Engine::Image* image = m_itemImage.Get();
    if (!image) return;
    if (auto texture = Engine::SpriteLibrary::Get().Load(skin.IconSkinPath())) image->SetTexture(texture);
    image->SetPreserveAspect(true);
}

void PickUpCompletePanel::NextButtonClick() {
    if (m_leaving) return;
    // Never cleared, so one panel asks for the shop at most once.
    m_leaving = true;
    auto* container = GetRuntime().FindModule<Engine::ServiceContainer>();
    if (auto* ui = container ? container->TryResolve<Quillmont::Core::Ui::UiManager>() : nullptr)
        ui->ShowUiPanel(Game::GameScenes::ShopPanel, true);
}
