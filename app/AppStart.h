#pragma once

#include <memory>

#include "AppOptions.h"
#include "gameplay/AutoPlayer.h"

namespace Engine {
class Runtime;
}

// What every frame loop of the app does the same way (desktop window, headless, screenshot,
// browser): the first scene, the --autoplay player and the closing summary.
class AppStart {
public:
    // Hands --skin and --table to the game, stores --level, registers the scenes and loads the one
    // the options ask for; false, with a message naming the flag, for a skin no catalogue has.
    static bool LoadFirstScene(Engine::Runtime& runtime, const AppOptions& options);

    // The scripted player of --autoplay, or none.
    static std::unique_ptr<AutoPlayer> StartAutoPlayer(Engine::Runtime& runtime, const AppOptions& options,
                                                       AutoPlayer::Options playerOptions = {});
    static bool AutoPlayerDone(const std::unique_ptr<AutoPlayer>& player) { return player && player->Done(); }
    // Prints what the autoplayer did; the exit code: non-zero when a level was not won, or fewer
    // levels than asked for were won before the run stopped.
    static int FinishAutoPlayer(const std::unique_ptr<AutoPlayer>& player, const AppOptions& options);

    // The one-line summary of a run.
    static void PrintSummary(Engine::Runtime& runtime, long frames);
};
