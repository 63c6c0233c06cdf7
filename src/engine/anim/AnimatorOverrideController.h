#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/DataAsset.h"

namespace Engine {

class JsonReader;

// A controller's states and transitions with some of its clips swapped, by the original clip's
// name: one controller for every button, an override per button that looks different. Give it to
// Animator::SetController; later overrides reach an animator when it is given the controller again.
//
// Content: { "type": "AnimatorOverrideController", "controller": "anim/ButtonController",
//            "overrides": { "ButtonPress": "anim/BigButtonPress" } }
// (original clip name -> AnimationClip path; an original the controller does not use is an error).
class AnimatorOverrideController : public DataAssetOf<AnimatorOverrideController> {
public:
    AnimatorOverrideController() = default;
    explicit AnimatorOverrideController(const AnimatorController& controller);

    void SetController(const AnimatorController& controller);
    const AnimatorController& Controller() const { return m_controller; }

    // Plays `clip` wherever the controller plays a clip named `originalClipName`. False (and no
    // change) when the controller has no such clip. A null clip removes the override.
    bool Override(std::string_view originalClipName, std::shared_ptr<const AnimationClip> clip);
    // The same with a private copy of the clip.
    bool Override(std::string_view originalClipName, const AnimationClip& clip);
    // None when that clip is not overridden.
    std::shared_ptr<const AnimationClip> GetOverride(std::string_view originalClipName) const;
    void ClearOverrides() { m_overrides.clear(); }

    // The clips an animator given this plays: the controller's, each replaced by its override.
    std::vector<std::shared_ptr<const AnimationClip>> GetAnimationClips() const;
    // The controller with the overrides applied.
    AnimatorController Resolve() const;

    void Read(JsonReader& reader) override;

private:
    bool UsesClip(std::string_view name) const;

    AnimatorController m_controller;
    std::vector<std::pair<std::string, std::shared_ptr<const AnimationClip>>> m_overrides;
};

}  // namespace Engine
