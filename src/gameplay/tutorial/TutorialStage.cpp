/*
 * Starts and stops one hint through triggers on its animator and tells subscribers when it ends,
 * with the subclass choosing the start trigger.
 */
#include "gameplay/tutorial/TutorialStage.h"

#include "engine/anim/Animator.h"
#include "engine/assets/JsonReader.h"
#include "engine/ui/UiComponentTypes.h"

namespace Tutorial {

void TutorialStage::Init() {
    initialised = true;
    Fire(StartTrigger());
}

void TutorialStage::End() {
    // Raised before the stage is disabled, so subscribers such as the one calling
    // TutorialController::Done come ahead of the stop trigger.
    OnStageDone.Invoke();
    SetEnabled(false);
    Fire(kStopTrigger);
}

void TutorialStage::SetAnimator(Engine::Animator* value) {
    animator = Engine::Handle<Engine::Animator>(value);
}

void TutorialStage::Read(Engine::JsonReader& reader) {
    if (auto path = reader.Optional("animator")) m_animatorPath = path->String();
}

void TutorialStage::OnCreated() {
    // Without a path, an animator given through SetAnimator is kept.
    if (m_animatorPath)
        animator = Engine::Handle<Engine::Animator>(
            Engine::UiComponentTypes::FindAt<Engine::Animator>(*this, *m_animatorPath, "animator"));
}

void TutorialStage::Fire(std::string_view trigger) {
    if (Engine::Animator* a = animator.Get()) a->SetTrigger(trigger);
}

}  // namespace Tutorial
