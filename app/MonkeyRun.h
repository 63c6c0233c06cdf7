#pragma once

#include "AppOptions.h"

// `popfold --headless --monkey N [--seed S]`: the game from its start, headless on simulated
// time, under N events of seeded random input (Engine::InputMonkey) aimed half the time at its
// buttons, pieces and bubbles. Tapping the exit pop-up's quit ends the game as it would on a
// phone; the run then starts it again on the same saved data and goes on with the events left.
// Prints what it did and which scenes it reached; exits 1 if anything wrote an error to the log.
// A crash or a hang is the caller's to catch (a sanitizer build, a time-out).
class MonkeyRun {
public:
    static int Run(const AppOptions& options);
};
