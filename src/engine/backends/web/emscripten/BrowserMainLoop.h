#pragma once

#include <functional>

namespace Engine {

// The browser owns the frame loop: it calls the page once per animation frame
// (requestAnimationFrame), paced to the display and paused while the page is hidden, and a page
// that loops by itself would never draw. Run hands the frame function to the browser and leaves
// main without returning to it or unwinding its objects, so what the frames use lives on the heap.
class BrowserMainLoop {
public:
    // Called with the page's clock in seconds.
    using Frame = std::function<void(double now)>;

    // `frame` must stay alive for the page's life.
    [[noreturn]] static void Run(Frame& frame);
    // The browser stops calling the frame function (the page stays as it is).
    static void Stop();
    // The page's clock (performance.now) in seconds.
    static double Now();
};

}  // namespace Engine
