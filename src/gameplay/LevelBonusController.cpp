/*
 * Turns bubble pops on a bonus level into a stress value, turns of the toy and, under
 * CenterBalance, the end of the level. A pop arrives through PopItItem::OnPopItem, lowers the
 * side's count and goes to the rule of the configured stress type. A cleared side leads to Rotate,
 * whose sequence finishes in OnRotated, where the bubbles are announced as restored. Init has to
 * run before the first pop, because both rules scale by the counts it stores.
 */
#include "gameplay/LevelBonusController.h"

#include <algorithm>

#include "core/game/DataManager.h"
#include "engine/assets/Assets.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routines.h"
#include "engine/tweens/Tweens.h"
#include "gameplay/PopItItem.h"
#include "platform/BriskoAdsManager.h"
#include "progression/TypeStress.h"
#include "screens/UiDataConfig.h"
#include "sdk/Brisko.h"

namespace {

// The component may be gone after the wait, so it is held by handle and tested before the flag is
// set.
Engine::Routine SetLaunchAfter(Engine::Handle<LevelBonusController> self, float delay) {
    co_await Engine::Wait::Seconds(delay);
    if (self) self->SetIsLaunchStress(true);
}

}  // namespace

void LevelBonusController::OnCreated() {
    m_subscriptions.Add(PopItItem::OnPopItem.Subscribe(
        "OnPopItem", [this](Engine::Transform& popItem) { OnPopItem(popItem); }));
}

void LevelBonusController::Init(int numberPopIt) {
    m_numberPopIt = numberPopIt;
    m_defualtNumberPopIt = numberPopIt;
    // The plan is read from the turns still left, so a call after Base has counted some down would
    // shrink it.
    m_defaultNumberRotate = m_numberRotate;
}

void LevelBonusController::OnPopItem(Engine::Transform& popItem) {
    (void)popItem;
    m_numberPopIt -= 1;
    const TypeStress stress = Brisko::gameConfig().TypeStress();
    switch (stress) {
        case TypeStress::CenterBalance:
            OnPopCenterBalance();
            break;
        case TypeStress::Base:
            OnPopBase();
            break;
        default:
            ThrowOutOfRange(stress);
    }
}

void LevelBonusController::OnPopCenterBalance() {
    // A level without bubbles has no side to share the stress between.
    if (m_defualtNumberPopIt > 0) {
        // With 20 bubbles and 4 planned turns a pop adds 1.5 / 20 / 5 = 0.015, so the value
        // reaches 1 at the 67th of 100 planned pops.
        m_valueStress +=
            1.5f / static_cast<float>(m_defualtNumberPopIt) / static_cast<float>(m_defaultNumberRotate + 1);
    }
    m_valueStress = std::clamp(m_valueStress, 0.0f, 1.0f);
    OnValueStress.Invoke(m_valueStress);
    // Tested before the turn: once the end is latched, Rotate returns at once.
    EndBonusLevel();
    if (m_numberPopIt <= 0) Rotate();
    ReloadStress();
}

void LevelBonusController::OnPopBase() {
    const int planned = m_defualtNumberPopIt * (m_defaultNumberRotate + 1);
    if (1.0f - m_valueStress > 0.0f && planned > 0) {
        // With 20 bubbles and 4 turns the first pop gives (19 + 80) / 100 = 0.99 and the last of
        // that side 0.80; the next side goes on from 0.79.
        m_valueStress = static_cast<float>(m_numberPopIt + m_defualtNumberPopIt * m_numberRotate) /
                        static_cast<float>(planned);
    }
    if (m_numberPopIt <= 0) {
        EndBonusLevel();
        // Lowered after the value was computed; done earlier, the side just cleared would be
        // subtracted twice.
        if (m_numberRotate > 0) m_numberRotate -= 1;
        Rotate();
    }
    OnValueStress.Invoke(m_valueStress);
}

void LevelBonusController::EndBonusLevel() {
    if (m_valueStress < 1.0f || m_isEndBonusLevel) return;
    m_isEndBonusLevel = true;
    OnEndBonusLevel.Invoke();
}

void LevelBonusController::Rotate() {
    if (m_isEndBonusLevel) return;
    m_countRotate += 1;
    m_numberPopIt = m_defualtNumberPopIt;
    BriskoAdsManager::LaunchInterstitialRotateBonusLevel();
    OnLaunchInterstitialRotateBonusLevel.Invoke();
    if (Brisko::gameConfig().TypeStress() == TypeStress::CenterBalance) m_isLaunchStress = false;

    Engine::Handle<LevelBonusController> self(this);
    m_rotateSequence = Engine::Tweens::CreateSequence();
    m_rotateSequence.AppendInterval(kRotateDelay);
    if (Engine::Transform* rotateObject = m_rotateObject.Get()) {
        const float worldY = rotateObject->EulerAngles().y;
        m_rotateSequence.Append(
            Engine::Tweens::Rotation(*rotateObject, {0.0f, worldY - 180.0f, 0.0f}, kRotateDuration));
    } else {
        m_rotateSequence.AppendInterval(kRotateDuration);  // no turntable: the bubbles still come back
    }
    m_rotateSequence.AppendCallback([self] {
        if (self) self->OnRotated();
    });
    OnStartUpdatePopIt.Invoke();
}

void LevelBonusController::OnRotated() {
    if (Engine::Transform* rotateObject = m_rotateObject.Get()) {
        // Set from the turn count, so tween errors can't add up: 0 degrees after the first turn,
        // -180 after the second.
        rotateObject->SetLocalEulerAngles(
            {0.0f, kStartAngle - static_cast<float>(m_countRotate) * 180.0f, 0.0f});
    }
    OnUpdatePopIt.Invoke();
    if (Brisko::gameConfig().TypeStress() == TypeStress::CenterBalance) LaunchStress(kLaunchAfterRotate);
}

void LevelBonusController::LaunchStress(float delay) {
    // Stops the pending wait, so an earlier, shorter delay can't set the flag ahead of the new
    // one.
    Engine::StopRoutine(m_corStress);
    m_corStress =
        Engine::StartRoutine(*this, SetLaunchAfter(Engine::Handle<LevelBonusController>(this), delay));
}

void LevelBonusController::ReloadStress() {
    m_isLaunchStress = false;
    LaunchStress(DelayLaunchStress());
}

void LevelBonusController::StopStress() {
    m_isLaunchStress = false;
}

float LevelBonusController::DelayLaunchStress() {
    const Game::DataManager* hub = Game::DataManager::Instance();
    if (!hub) return kDefaultDelayLaunchStress;
    const UI::UiDataConfig* config = Engine::Assets::Load<UI::UiDataConfig>(hub->UiDataConfigPath());
    return config ? config->DelayLaunchtStress() : kDefaultDelayLaunchStress;
}
