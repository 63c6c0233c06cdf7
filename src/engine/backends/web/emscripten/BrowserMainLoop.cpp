#include "engine/backends/web/emscripten/BrowserMainLoop.h"

#include <emscripten.h>

namespace Engine {

namespace {
void CallFrame(void* frame) {
    (*static_cast<BrowserMainLoop::Frame*>(frame))(BrowserMainLoop::Now());
}
}  // namespace

void BrowserMainLoop::Run(Frame& frame) {
    // Frame rate 0: the browser's animation frames. The last argument leaves main here for good.
    emscripten_set_main_loop_arg(CallFrame, &frame, 0, 1);
    __builtin_unreachable();
}

void BrowserMainLoop::Stop() {
    emscripten_cancel_main_loop();
}

double BrowserMainLoop::Now() {
    return emscripten_get_now() / 1000.0;
}

}  // namespace Engine
