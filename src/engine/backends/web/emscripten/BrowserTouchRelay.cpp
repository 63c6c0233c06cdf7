/*
 * Passes pointer events to the page's script through a queue in Module.popfold.relay. Send appends
 * an event and raises the waiting flag, which Waiting reads back; positions go out in window
 * coordinates.
 */
#include "engine/backends/web/emscripten/BrowserTouchRelay.h"

#include <emscripten.h>

namespace Engine {

bool BrowserTouchRelay::Requested() {
    return EM_ASM_INT({ return Module.popfold.relay.enabled ? 1 : 0; }) != 0;
}

void BrowserTouchRelay::Send(const InputEvent& event, const SdlWindowSize& size) {
    if (!event.IsPointer()) return;
    const glm::vec2 p = SdlInputTranslator::ScreenToWindow(event.position, size);
    // An index into the script's type list below: 0 is down, 1 move, 2 up. A pointer event that is
    // neither down nor up counts as a move.
    const int kind = event.type == InputEventType::PointerDown ? 0
                     : event.type == InputEventType::PointerUp ? 2
                                                               : 1;
    // clang-format off
    EM_ASM({
        const relay = Module.popfold.relay;
        relay.events.push({type: ['down', 'move', 'up'][$0], id: $1, x: $2, y: $3});
        relay.waiting = true;
    }, kind, static_cast<int>(event.pointerId), p.x, p.y);
    // clang-format on
}

bool BrowserTouchRelay::Waiting() const {
    return EM_ASM_INT({ return Module.popfold.relay.waiting ? 1 : 0; }) != 0;
}

}  // namespace Engine
