/*
 * Turns a listener kind or a stage into a choice of names on one event. Subscribe files the
 * callback under the name NameOf gives, and Invoke runs the callbacks whose name belongs to the
 * stage, so both must use the same constants.
 */
#include "gameplay/EndLevelEvent.h"

#include <string_view>

namespace {

// Each listener is subscribed under its kind's name, so a stage picks its listeners by exact name.
constexpr std::string_view kPlayLevelAnimation = "PlayLevelAnimation";
constexpr std::string_view kOnBeforeEndLevel = "OnBeforeEndLevel";
constexpr std::string_view kOnEndLevel = "OnEndLevel";

std::string_view NameOf(EndLevelEvent::Listener listener) {
    switch (listener) {
        case EndLevelEvent::Listener::PlayLevelAnimation:
            return kPlayLevelAnimation;
        case EndLevelEvent::Listener::OnBeforeEndLevel:
            return kOnBeforeEndLevel;
        case EndLevelEvent::Listener::OnEndLevel:
            break;
    }
    return kOnEndLevel;
}

}  // namespace

Engine::Subscription EndLevelEvent::Subscribe(Listener listener, std::function<void()> fn) const {
    return m_event.Subscribe(std::string(NameOf(listener)), std::move(fn));
}

int EndLevelEvent::Invoke(Stage stage) const {
    if (stage == Stage::Settle) {
        return m_event.InvokeWhere(
            [](std::string_view name) { return name == kPlayLevelAnimation || name == kOnBeforeEndLevel; });
    }
    // OnBeforeEndLevel passes both filters, so a listener of that kind runs twice when Settle and
    // then End are raised.
    return m_event.InvokeWhere(
        [](std::string_view name) { return name == kOnBeforeEndLevel || name == kOnEndLevel; });
}
