#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "engine/services/Injectable.h"
#include "engine/tweens/TweenRef.h"
#include "screens/ProgressPartData.h"

namespace Engine {
class Animator;
class Image;
class RectTransform;
}  // namespace Engine

namespace Quillmont::Core {
class SimpleEvent;
}

namespace Quillmont::Core::Ui {
class UiTweenerComponent;
}

namespace Quillmont::Core::Effects {
class EffectManager;
}

// The bonus level's progress bar inside the in-level panel: the stress value the bonus controller
// reports, as a coloured fill over designer-made segments, each with its colour and icon. With
// Base stress it fills as the bubbles are popped and, once full, celebrates, raises
// OnFullProgressBar (the panel then offers its next-level button) and hides; with CenterBalance
// it follows the value up and down.
//
// Segments are looked up by their upper bounds: the value lies above the "current" segment's bound
// and below the "upper" one's, and the fill blends from the current colour to the upper colour
// across that gap. A layout gives one segment at or below 0 and one above 1, so every shown value
// has both.
//
// The icon changes through its animator's "Switch2" clip: the new sprite is set, with a "Pulse",
// when the clip's signal (the SimpleEvent beside the animator) comes.
class BonusLevelProgress final : public Engine::Component, public Engine::Injectable {
public:
    static constexpr const char* Switch2 = "Switch2";
    static constexpr float kDefaultStartWidth = 692.0f;
    static constexpr float kTweenSeconds = 0.2f;
    static constexpr int kHideAfterFullMs = 1000;
    static constexpr int kHideDelayMs = 1200;
    static constexpr float kPulseScale = 300.0f;
    static constexpr float kWinEffectLift = 0.06f;

    // ---- set by the layout ----
    Engine::Handle<Engine::Image> progressColor;
    Engine::Handle<Engine::RectTransform> progress;
    Engine::Handle<Engine::Image> icon;
    float startWidth = kDefaultStartWidth;
    std::vector<ProgressPartData> progressPartData;
    Engine::Handle<Quillmont::Core::Ui::UiTweenerComponent> uiAnimationComponent;
    float editorVal = 0.0f;

    // The Base bar is full (once per Show).
    Engine::Event<> OnFullProgressBar;

    void Inject(Engine::ServiceContainer& container) override;

    // Resets the bar to its start and shows it.
    void Show();
    // Hides the bar 1.2 s later.
    void Hide();
    // A new stress value from the bonus controller.
    void OnProgressChange(float val);
    // A turn of the bonus pop-it starts.
    void OnStartUpdatePopIt();
    void PlayEndBonusProgressAnimation();
    // Applies editorVal at once, without tweens.
    void OnValueChangedCallback();

    // Where the bar stands, for tests.
    int Index() const { return m_index; }
    bool IsNextButtonShown() const { return m_isNextButtonShown; }
    bool InAnimation() const { return m_inAnimation; }
    // Icon changes armed and waiting for the switch animation's signal.
    int PendingIconChanges() const { return static_cast<int>(m_signalListeners.size()); }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct Lookup {
        ProgressPartData upper;
        ProgressPartData current;
        int index = -1;
        float t = 0.0f;
    };
    Lookup Find(float v) const;
    // The fill's colour and width for v: tweened, or at once.
    bool ApplyFill(float v, bool tween);
    void UpdateBase(float val);
    void UpdateCenterBalance(float v);
    void UpdateIcon(bool onePending);
    void ArmIconChange(const Engine::TexturePtr& sprite, bool onePending);
    void FindIconParts();

    Quillmont::Core::Effects::EffectManager* m_effectManager = nullptr;
    int m_index = 0;
    bool m_isNextButtonShown = false;
    bool m_inAnimation = false;
    Engine::TweenRef m_colorTween;
    Engine::Handle<Engine::Animator> m_iconAnimator;
    Engine::Handle<Quillmont::Core::SimpleEvent> m_iconSimpleEvent;
    std::vector<std::shared_ptr<Engine::Subscription>> m_signalListeners;
    Engine::Subscription m_onEndBonusLevel;
    Engine::Subscription m_onStartUpdatePopIt;
    Engine::Subscription m_onValueStress;
};
