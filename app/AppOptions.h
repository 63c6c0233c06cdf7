#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/AutoPlayer.h"
#include "sdk/OrvSettings.h"

// What the command line asked for.
struct AppOptions {
    bool headless = false;
    std::optional<long> frames;  // stop after this many frames
    std::string screenshot;      // write the last frame here as PNG (off-screen, no display needed)
    int shotWidth = 540, shotHeight = 960;  // the screenshot's size in pixels (--shot-size)
    bool demo = false;                      // the lit pop-it demo instead of the game
    std::string demoLevel;                  // a level template laid out on the demo table, e.g. levels/level5
    bool demoSolved = false;         // with demoLevel: every piece in its place, as when the level is won
    bool demoUi = false;             // the UI toolkit demo panel instead of the game
    bool demoEffects = false;        // the effects demo: confetti, the counter's pulse, gems flying in
    std::optional<int> level;        // store this level number (1-based) as the player's before boot
    std::string skin;                // a pop-it skin's name to show from the first level on
    std::string table;               // a table skin's name to show from the first level on
    bool autoplay = false;           // a scripted finger plays the game
    std::optional<int> levels;       // autoplay: exit once this many levels are won
    std::optional<OrvOverride> ads;  // --ads: the local ad layer's fill and load delay, or none
    std::string panel;               // a panel (scene name) shown over the game once it has loaded
    bool settleAdvert = false;       // autoplay: take the settle screen's advert rather than no thanks
    std::optional<long> monkey;      // headless: this many events of seeded random input instead of a player
    std::optional<std::uint32_t> seed;  // seeds the game's random generator (and the monkey)
    std::optional<int> memoryEvery;     // autoplay: sample memory every this many won levels, fail on growth
    bool logCommits = false;            // log every write to the store as it is committed
    float pace = 0.0f;                  // autoplay: seconds it waits before each gesture
    bool answerAccept = false;          // autoplay: accept on the reward screens rather than skip
    bool allRoutes = false;             // autoplay: take every route of every screen once
    AutoPlayer::Moment stopAt = AutoPlayer::Moment::None;  // autoplay: stop at this moment of play
    bool drawLast = false;  // screenshot: draw only the frame written, the ones before run undrawn
    bool help = false;

    // Parses argv; on a bad argument returns nullopt and sets error to a message naming it.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
