/*
 * Wires the test panel's buttons, announces the panel to the overlay registry and then hides it.
 * The registry's callback leads to Show, which checks the build mode anew on each request.
 * Services are looked up at the moment of use, and where one is missing the action simply does
 * nothing.
 */
#include "platform/CheatPanel.h"

#include "core/PlayerData.h"
#include "core/game/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/ServiceContainer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "platform/AndroidManager.h"
#include "platform/OrvCanvasRegistry.h"
#include "platform/SDKManager.h"
#include "ui/ButtonController.h"

void CheatPanel::OnCreated() {
    // The callbacks hold a handle instead of this and test it at each press, because a button or
    // the registry may outlive the panel.
    const Engine::Handle<CheatPanel> self(this);
    const auto wire = [&self](Engine::Handle<Quillmont::Core::Ui::ButtonController>& button,
                              void (CheatPanel::*action)()) {
        // A button the layout left unassigned is skipped, so a panel with fewer buttons still
        // works.
        if (auto* b = button.Get()) {
            b->SetButtonLogic([self, action] {
                if (CheatPanel* panel = self.Get()) (panel->*action)();
            });
        }
    };
    wire(btnClose, &CheatPanel::Close);
    wire(btnMoney, &CheatPanel::Money);
    wire(btnWin, &CheatPanel::Win);
    wire(btnShop, &CheatPanel::Shop);
    wire(btnGift, &CheatPanel::Gift);
    wire(btnCancel, &CheatPanel::Cancel);
    wire(btnAd, &CheatPanel::AdState);
    wire(btnBonus, &CheatPanel::Bonus);

    if (auto* container = GetRuntime().FindModule<Engine::ServiceContainer>()) {
        if (auto* registry = container->TryResolve<OrvCanvasRegistry>()) {
            registry->Cheat = self;
            registry->OnClickCheatBtn = [self] {
                if (CheatPanel* panel = self.Get()) panel->Show();
            };
        }
    }
    SetShown(false);
}

// Shown and hidden by its canvas group, so the buttons' gradients keep running.
void CheatPanel::SetShown(bool shown) {
    auto* group = GetGameObject().GetComponent<Engine::CanvasGroup>();
    if (!group) group = &GetGameObject().AddComponent<Engine::CanvasGroup>();
    // Alpha alone would leave an invisible panel that still catches presses, so all three
    // properties change together.
    group->SetAlpha(shown ? 1.0f : 0.0f);
    group->SetInteractable(shown);
    group->SetBlocksRaycasts(shown);
}

bool CheatPanel::IsShown() const {
    const auto* group = GetGameObject().GetComponent<Engine::CanvasGroup>();
    // The exact comparison works because SetShown writes exactly 1 or 0.
    return group && group->Alpha() == 1.0f;
}

bool CheatPanel::IsCheatBuild() const {
    auto* container = GetRuntime().FindModule<Engine::ServiceContainer>();
    AndroidManager* android = container ? container->TryResolve<AndroidManager>() : nullptr;
    // Without a container or an AndroidManager the answer is no, and Show leaves the panel hidden.
    return android && android->PcgMode() == PackageMode::cheat;
}

void CheatPanel::Show() {
    if (IsCheatBuild()) SetShown(true);
}

void CheatPanel::Close() {
    SetShown(false);
}

void CheatPanel::Money() {
    Game::DataManager* hub = Game::DataManager::Instance();
    if (hub && hub->PlayerData()) hub->PlayerData()->AddCrystals(kMoneyCrystals);
}

void CheatPanel::AdState() {
    auto* container = GetRuntime().FindModule<Engine::ServiceContainer>();
    SDKManager* sdk = container ? container->TryResolve<SDKManager>() : nullptr;
    if (!sdk) return;
    // Flipped before the label is chosen: once test mode is on, the label offers to turn adverts
    // on.
    sdk->TestMode = !sdk->TestMode;
    // The label names what a press does next.
    if (Engine::Text* label = txtAd.Get()) label->SetText(sdk->TestMode ? u8"打开广告" : u8"关闭广告");
}
