#pragma once

#include <string>

namespace Engine {

class Runtime;

// The page around the game. It turns the page's visibility into the application's pause and
// resume (a hidden tab stops its frames; the store saves, sound pauses), opens links in a new tab
// through the browser, and tells the page (popfold.pre.js's Module.popfold) how the game is
// doing: its status for the loading screen, the player and the browser test, and errors.
// Browser only.
class BrowserPage {
public:
    explicit BrowserPage(Runtime& runtime);
    ~BrowserPage();
    BrowserPage(const BrowserPage&) = delete;
    BrowserPage& operator=(const BrowserPage&) = delete;

    // False under node, where the web build runs headless.
    static bool InBrowser();

    // Merges a JSON object into Module.popfold.status; `state` also goes to the body's
    // data-state attribute ("playing", "done", "failed"), which the page and tests wait on.
    void Publish(const std::string& json);
    void SetState(const char* state);
    // Shows a message over the canvas and sets the state to "error".
    void ShowError(const std::string& message);

private:
    static int OnVisibilityChange(int type, const void* event, void* self);

    Runtime& m_runtime;
};

}  // namespace Engine
