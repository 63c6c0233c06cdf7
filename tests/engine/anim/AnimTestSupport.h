/*
 * Helpers for animation tests: a component that logs the animation events reaching it, and
 * builders for small clips whose results are easy to predict. A test would usually build a clip,
 * add events to it, play it on an object that carries the recorder, and compare the joined log
 * with one expected string.
 */
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace Engine::Testing {

// Records every event it is offered as "<frame>:<function>" into a log that outlives it.
class EventRecorder : public Component, public AnimationEventReceiver {
public:
    using Reaction = std::function<bool(std::string_view function, const AnimationEventArgs& args)>;

    explicit EventRecorder(std::shared_ptr<std::vector<std::string>> log, Reaction react = {})
        : m_log(std::move(log)), m_react(std::move(react)) {}

    bool OnAnimationEvent(std::string_view function, const AnimationEventArgs& args) override {
        // Logged before the reaction runs, so the entry is there whatever the reaction does, and
        // events it sets off in turn are listed after this one.
        m_log->push_back(std::to_string(Runtime::Current().GetTime().frameCount) + ":" +
                         std::string(function));
        // Without a reaction the answer is true for every event.
        return m_react ? m_react(function, args) : true;
    }

private:
    std::shared_ptr<std::vector<std::string>> m_log;
    Reaction m_react;
};

// Puts one space between entries, as in "1:A 2:B", and gives an empty string for an empty list.
inline std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : " ") + item;
    return out;
}

// A clip of one straight curve on the animated object's localPosition.x, from 0 to `length`.
inline AnimationClip LinearClip(std::string name, float length, ClipWrapMode mode = ClipWrapMode::Once,
                                std::string path = "") {
    AnimationClip clip(std::move(name), mode);
    // The line runs from (0, 0) to (length, length), so the value equals the clip's local time: at
    // 0.3 s localPosition.x is 0.3.
    clip.SetCurve(std::move(path), "localPosition.x", AnimationCurve::Linear(0.0f, 0.0f, length, length));
    return clip;
}

// Works on its own copy of the clip, so a clip passed as an lvalue keeps its events unchanged.
inline AnimationClip WithEvents(AnimationClip clip,
                                std::initializer_list<std::pair<float, const char*>> events) {
    for (const auto& [time, name] : events) clip.AddEvent({time, name, std::nullopt, std::nullopt});
    return clip;
}

}  // namespace Engine::Testing
