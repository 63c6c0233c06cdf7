#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class Text;
}
namespace Quillmont::Core::Ui {
class ButtonController;
}

// The test panel of a cheat build: crystals on demand, forcing what follows the next level, and
// test adverts on or off. Shown only when the build settings say "cheat".
class CheatPanel : public Engine::Component {
public:
    static constexpr int kMoneyCrystals = 1000;

    // What the end-of-level flow is forced to offer after the next level: 0 nothing forced, 1 the
    // mini shop, 2 the single reward, 3 the bonus offer.
    int RewardLevel = 0;

    Engine::Handle<Quillmont::Core::Ui::ButtonController> btnClose, btnMoney, btnWin, btnShop, btnGift,
        btnCancel, btnAd, btnBonus;
    Engine::Handle<Engine::Text> txtAd;

    void Show();
    void Close();
    void Money();
    void Win() {}
    void Shop() { RewardLevel = 1; }
    void Gift() { RewardLevel = 2; }
    void Bonus() { RewardLevel = 3; }
    void Cancel() { RewardLevel = 0; }
    void AdState();

    bool IsCheatBuild() const;
    bool IsShown() const;

protected:
    void OnCreated() override;

private:
    void SetShown(bool shown);
};
