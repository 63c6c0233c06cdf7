#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/events/Event.h"

namespace Engine {
class Animator;
class JsonReader;
}  // namespace Engine

namespace Tutorial {

// One hint of the first level. Init starts it and fires the kind's start trigger on its animator;
// End raises OnStageDone, switches the stage off and fires "Stop". What the hint looks like is
// its animator's (clips of a TutorialHint beside it); a stage does nothing per frame.
//
// In data templates: { "type": "FirstTutorialStage", "animator": "" } (a path to the object
// holding the Animator; "" is the stage's own).
class TutorialStage : public Engine::Component {
public:
    static constexpr std::string_view kStopTrigger = "Stop";

    Engine::Event<> OnStageDone;
    bool initialised = false;

    virtual void Init();
    virtual void End();

    Engine::Animator* GetAnimator() const { return animator.Get(); }
    void SetAnimator(Engine::Animator* value);

    void Read(Engine::JsonReader& reader);

protected:
    // The trigger that starts this kind's hint.
    virtual std::string_view StartTrigger() const = 0;

    void OnCreated() override;
    // Fires the trigger on the animator, if there is one.
    void Fire(std::string_view trigger);

    Engine::Handle<Engine::Animator> animator;

private:
    std::optional<std::string> m_animatorPath;
};

}  // namespace Tutorial
