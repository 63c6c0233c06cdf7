/*
 * Turns the stress values of the bonus level into a coloured bar with an icon that follows the
 * segment. While enabled, the component listens to the static events of LevelBonusController; a
 * value goes by the configured mode to an update method, then through Find and ApplyFill to the
 * fill, and by m_index to the icon. ApplyFill stores that index and UpdateIcon reads it, so the
 * fill has to be applied first. Late steps, such as delayed hides and icon swaps, check their
 * handles again when they run.
 */
#include "screens/BonusLevelProgress.h"

#include <algorithm>

#include "core/SimpleEvent.h"
#include "effects/framework/EffectManager.h"
#include "effects/framework/EffectPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/services/ServiceContainer.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Tasks.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "gameplay/LevelBonusController.h"
#include "progression/TypeStress.h"
#include "sdk/Brisko.h"
#include "ui/UiTweenerComponent.h"

using Quillmont::Core::Effects::EffectManager;
using Quillmont::Core::Effects::EffectPlayer;
using Quillmont::Core::Ui::AnimType;

namespace {

TypeStress Stress() {
    return Brisko::gameConfig().TypeStress();
}

// Plays `type` after `ms` of wall-clock time unless the bar has gone by then.
Engine::Task<void> PlayLater(Engine::Handle<BonusLevelProgress> self, int ms, AnimType type) {
    // The handle is taken by value, so it lives in the coroutine through the wait and can tell
    // whether the bar still exists.
    co_await Engine::Tasks::Delay(ms);
    if (!self) co_return;
    if (auto* player = self->uiAnimationComponent.Get()) player->PlayByType(type, {});
}

}  // namespace

void BonusLevelProgress::Inject(Engine::ServiceContainer& container) {
    if (!m_effectManager) m_effectManager = container.TryResolve<EffectManager>();
}

void BonusLevelProgress::OnCreated() {
    // Invisible until its show animation runs.
    if (auto* group = GetGameObject().GetComponent<Engine::CanvasGroup>()) group->SetAlpha(0.0f);
    // The icon handle must be set by now: this is the one call, and nothing looks for the animator
    // and signal again.
    FindIconParts();
}

void BonusLevelProgress::FindIconParts() {
    Engine::Image* image = icon.Get();
    if (!image) return;
    Engine::GameObject& object = image->GetGameObject();
    if (auto* animator = object.GetComponent<Engine::Animator>())
        m_iconAnimator = Engine::Handle<Engine::Animator>(*animator);
    if (auto* signal = object.GetComponent<Quillmont::Core::SimpleEvent>())
        m_iconSimpleEvent = Engine::Handle<Quillmont::Core::SimpleEvent>(*signal);
}

void BonusLevelProgress::OnEnabled() {
    m_onEndBonusLevel =
        LevelBonusController::OnEndBonusLevel.Subscribe([this] { PlayEndBonusProgressAnimation(); });
    m_onStartUpdatePopIt =
        LevelBonusController::OnStartUpdatePopIt.Subscribe([this] { OnStartUpdatePopIt(); });
    m_onValueStress = LevelBonusController::OnValueStress.Subscribe([this](float v) { OnProgressChange(v); });
}

void BonusLevelProgress::OnDisabled() {
    m_onEndBonusLevel.Reset();
    m_onStartUpdatePopIt.Reset();
    m_onValueStress.Reset();
}

// Picks the nearest bound above v and the nearest below it, whatever the order of the segments.
// With bounds 0, 0.5 and 1.2, v = 0.3 gives upper 0.5, current 0, index 0 and t = 0.3 / 0.5 = 0.6.
// With no bound below v the index stays -1.
BonusLevelProgress::Lookup BonusLevelProgress::Find(float v) const {
    Lookup found;
    const ProgressPartData* upper = nullptr;
    const ProgressPartData* current = nullptr;
    for (std::size_t i = 0; i < progressPartData.size(); ++i) {
        const ProgressPartData& part = progressPartData[i];
        if (part.maxValue > v && (!upper || part.maxValue < upper->maxValue)) upper = &part;
        if (part.maxValue < v && (!current || part.maxValue > current->maxValue)) {
            current = &part;
            found.index = static_cast<int>(i);
        }
    }
    if (upper) found.upper = *upper;
    if (current) found.current = *current;
    const float range = found.upper.maxValue - found.current.maxValue;
    // Equal bounds would divide by zero, so they give t = 0, which ApplyFill takes as nothing to
    // draw.
    found.t = range != 0.0f ? std::clamp((v - found.current.maxValue) / range, 0.0f, 1.0f) : 0.0f;
    return found;
}

bool BonusLevelProgress::ApplyFill(float v, bool tween) {
    const Lookup found = Find(v);
    if (found.t == 0.0f) return false;
    m_index = found.index;
    // Upper colour weighted by t, current colour by the rest: t = 0.6 gives 60 % upper and 40 %
    // current.
    const glm::vec4 color = glm::mix(found.upper.color, found.current.color, 1.0f - found.t);
    if (Engine::Image* fill = progressColor.Get()) {
        if (tween) {
            if (m_colorTween.IsActive()) m_colorTween.Kill();
            m_colorTween = Engine::Tweens::Color(*fill, color, kTweenSeconds);
        } else {
            fill->SetColor(color);
        }
    }
    if (Engine::RectTransform* rect = progress.Get()) {
        // Width follows v itself, not t: with a startWidth of 692, v = 0.25 makes the bar 173
        // wide. The height is left alone.
        const glm::vec2 size{startWidth * v, rect->SizeDelta().y};
        if (tween) {
            Engine::Tweens::SizeDelta(*rect, size, kTweenSeconds);
        } else {
            rect->SetSizeDelta(size);
        }
    }
    return true;
}

void BonusLevelProgress::OnProgressChange(float val) {
    const TypeStress stress = Stress();
    switch (stress) {
        case TypeStress::Base:
            UpdateBase(val);
            return;
        case TypeStress::CenterBalance:
            UpdateCenterBalance(val);
            return;
    }
    ThrowOutOfRange(stress);
}

void BonusLevelProgress::UpdateBase(float val) {
    // The Base value is the share of bubbles still to pop; the bar shows the popped share.
    float v = 1.0f - val;
    // Exactly 0 means no bubble is left. The flag lets the celebration run once until Show clears
    // it, and it is set before the event, so a listener that sends 0 again does not start a second
    // one.
    if (val == 0.0f && !m_isNextButtonShown) {
        PlayEndBonusProgressAnimation();
        m_isNextButtonShown = true;
        OnFullProgressBar.Invoke();
        PlayLater(Engine::Handle<BonusLevelProgress>(this), kHideAfterFullMs, AnimType::Hide).Forget();
        v = 1.0f;
    }
    if (!ApplyFill(v, true)) return;
    UpdateIcon(false);
}

void BonusLevelProgress::UpdateCenterBalance(float v) {
    if (!ApplyFill(v, true)) return;
    UpdateIcon(true);
}

void BonusLevelProgress::OnStartUpdatePopIt() {
    const TypeStress stress = Stress();
    switch (stress) {
        case TypeStress::Base:
            UpdateIcon(false);
            return;
        case TypeStress::CenterBalance:
            UpdateIcon(true);
            return;
    }
    ThrowOutOfRange(stress);
}

void BonusLevelProgress::UpdateIcon(bool onePending) {
    // m_index is -1 when the value had no segment below it; the icon then keeps its sprite.
    if (m_index < 0 || m_index >= static_cast<int>(progressPartData.size())) return;
    ArmIconChange(progressPartData[static_cast<std::size_t>(m_index)].sprite, onePending);
}

void BonusLevelProgress::ArmIconChange(const Engine::TexturePtr& sprite, bool onePending) {
    Engine::Image* image = icon.Get();
    if (!image || image->GetSprite().texture == sprite) return;
    // CenterBalance swings both ways: at most one change waits for the signal.
    if (onePending) {
        if (m_inAnimation) return;
        // Stays up until the signal comes; changes asked for in between are dropped, not queued.
        m_inAnimation = true;
    }
    if (Engine::Animator* animator = m_iconAnimator.Get()) animator->SetTrigger(Switch2);
    Quillmont::Core::SimpleEvent* signal = m_iconSimpleEvent.Get();
    if (!signal) return;
    // A one-shot listener: it leaves with the first signal, whichever change armed it. Removing it
    // while the signal runs is safe: the event drops it once the signal is over.
    auto listener = std::make_shared<Engine::Subscription>();
    // The listener finds its own entry by this plain address. Capturing the shared pointer instead
    // would keep the subscription alive inside its own callback, and erasing it from the list
    // would no longer end it.
    const Engine::Subscription* key = listener.get();
    *listener = signal->OnSignal.Subscribe([this, sprite, onePending, key] {
        if (onePending) m_inAnimation = false;
        std::erase_if(m_signalListeners, [key](const auto& s) { return s.get() == key; });
        Engine::Image* image = icon.Get();
        if (!image) return;
        if (m_effectManager) {
            if (EffectPlayer* pulse = m_effectManager->PlayEffect("Pulse", &image->GetTransform()))
                pulse->GetTransform().SetLocalScale(glm::vec3(kPulseScale));
        }
        image->SetTexture(sprite);
    });
    m_signalListeners.push_back(std::move(listener));
}

void BonusLevelProgress::Show() {
    const TypeStress stress = Stress();
    switch (stress) {
        case TypeStress::CenterBalance:
            // Just above 0 rather than 0: Find wants a bound strictly below the value, so a
            // segment bounded at 0 would not count as current at 0 itself. The Base branch reaches
            // the same 0.001 as 1 - 0.999.
            UpdateCenterBalance(0.001f);
            break;
        case TypeStress::Base:
            UpdateBase(0.999f);
            break;
        default:
            ThrowOutOfRange(stress);
    }
    m_isNextButtonShown = false;
    if (auto* player = uiAnimationComponent.Get()) player->PlayByType(AnimType::Show, {});
    // The update above may have stored another index; from here the next turn start takes the
    // first segment's icon, until a new value is applied.
    m_index = 0;
    if (Engine::Image* image = icon.Get()) image->GetGameObject().SetActive(true);
}

void BonusLevelProgress::Hide() {
    PlayLater(Engine::Handle<BonusLevelProgress>(this), kHideDelayMs, AnimType::Hide).Forget();
}

void BonusLevelProgress::PlayEndBonusProgressAnimation() {
    Engine::Log::Info("End bonus");
    Engine::Image* image = icon.Get();
    if (!image) return;
    // The place is read before the icon is switched off. The effect is played there without a
    // parent, so it does not vanish along with the icon.
    const glm::vec3 at = image->GetTransform().Position();
    image->GetGameObject().SetActive(false);
    EffectPlayer* effect =
        m_effectManager ? m_effectManager->PlayEffect("BonusLevelWinEffect", nullptr, at) : nullptr;
    if (!effect) return;
    Engine::Transform& moved = effect->GetTransform();
    Engine::Handle<Engine::Transform> handle(moved);
    // Up by kWinEffectLift, then back to the start, 0.2 s each way; the handle covers an effect
    // that has gone before the lift is over.
    Engine::Tweens::PositionY(moved, at.y + kWinEffectLift, kTweenSeconds).OnComplete([handle, at] {
        if (Engine::Transform* t = handle.Get()) Engine::Tweens::PositionY(*t, at.y, kTweenSeconds);
    });
}

void BonusLevelProgress::OnValueChangedCallback() {
    const Lookup found = Find(editorVal);
    if (!ApplyFill(editorVal, false)) return;
    Engine::Image* image = icon.Get();
    if (image && image->GetSprite().texture != found.upper.sprite) image->SetTexture(found.upper.sprite);
}
