/*
 * Keeps a copy of a controller and a list of clip swaps keyed by the original clip's name, and
 * merges the two on demand. Override accepts a swap only for a clip the copied controller plays,
 * so the controller must be set first. Resolve builds a new controller on each call and leaves the
 * stored one untouched, so the original names stay available for later overrides.
 */
#include "engine/anim/AnimatorOverrideController.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"

namespace Engine {

POPFOLD_DATA_ASSET(AnimatorOverrideController, "AnimatorOverrideController")

AnimatorOverrideController::AnimatorOverrideController(const AnimatorController& controller)
    : m_controller(controller) {}

// The overrides are kept. One whose original the new controller does not play has no effect in
// Resolve, which looks overrides up by the clips of the states.
void AnimatorOverrideController::SetController(const AnimatorController& controller) {
    m_controller = controller;
}

bool AnimatorOverrideController::UsesClip(std::string_view name) const {
    const auto& states = m_controller.States();
    return std::any_of(states.begin(), states.end(),
                       [&](const AnimatorControllerState& s) { return s.clip && s.clip->Name() == name; });
}

bool AnimatorOverrideController::Override(std::string_view originalClipName,
                                          std::shared_ptr<const AnimationClip> clip) {
    if (!UsesClip(originalClipName)) return false;
    auto it = std::find_if(m_overrides.begin(), m_overrides.end(),
                           [&](const auto& entry) { return entry.first == originalClipName; });
    // A null clip is not stored, so a null result from GetOverride means that there is no
    // override.
    if (!clip) {
        if (it != m_overrides.end()) m_overrides.erase(it);
    } else if (it != m_overrides.end()) {
        it->second = std::move(clip);
    } else {
        m_overrides.emplace_back(std::string(originalClipName), std::move(clip));
    }
    return true;
}

bool AnimatorOverrideController::Override(std::string_view originalClipName, const AnimationClip& clip) {
    return Override(originalClipName, std::make_shared<AnimationClip>(clip));
}

std::shared_ptr<const AnimationClip> AnimatorOverrideController::GetOverride(
    std::string_view originalClipName) const {
    for (const auto& [name, clip] : m_overrides) {
        if (name == originalClipName) return clip;
    }
    return nullptr;
}

AnimatorController AnimatorOverrideController::Resolve() const {
    // Rebuilt state by state against the original names, so an override whose clip happens to share
    // another original's name is not swapped a second time.
    AnimatorController out;
    for (const AnimatorControllerState& state : m_controller.States()) {
        std::shared_ptr<const AnimationClip> clip = state.clip;
        if (clip) {
            if (auto replacement = GetOverride(clip->Name())) clip = std::move(replacement);
        }
        out.AddState(state.name, std::move(clip), state.speed, state.loop);
    }
    for (const auto& trigger : m_controller.Triggers()) out.AddTrigger(trigger);
    for (const auto& transition : m_controller.Transitions()) out.AddTransition(transition);
    // DefaultState gives the first state's name when none was set, so the result names its default
    // explicitly.
    out.SetDefaultState(m_controller.DefaultState());
    return out;
}

std::vector<std::shared_ptr<const AnimationClip>> AnimatorOverrideController::GetAnimationClips() const {
    // Works on the resolved controller, so an original that is overridden in every state using it
    // does not appear, and a replacement shared by several states is listed once.
    return Resolve().GetAnimationClips();
}

void AnimatorOverrideController::Read(JsonReader& reader) {
    for (const std::string& key : reader.Keys()) {
        if (key != "type" && key != "controller" && key != "overrides") {
            reader.Field(key).Error("unknown field \"" + key + "\"");
        }
    }
    const AnimatorController* controller = Assets::Reference<AnimatorController>(reader.Field("controller"));
    m_controller = *controller;
    // Override checks names against m_controller, so the controller has to be replaced before the
    // entries are read.
    m_overrides.clear();
    if (auto overrides = reader.Optional("overrides")) {
        for (const std::string& original : overrides->Keys()) {
            const JsonReader path = overrides->Field(original);
            const AnimationClip* clip = Assets::Reference<AnimationClip>(path);
            if (!Override(original, *clip)) {
                path.Error("the controller plays no clip named \"" + original + "\"");
            }
        }
    }
}

}  // namespace Engine
