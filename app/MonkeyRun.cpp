/*
 * Plays the game under seeded random input and turns the outcome into a summary and an exit code.
 * Run works in sessions: each builds a fresh runtime on a hand-driven clock, loads the first scene
 * and steps frames until the input monkey has sent its share of events or the game asks to quit.
 * The monkey gets its aim from GameTargets, handed over as a callback that looks up the live
 * objects. Event counts, scene names and logged errors gather in locals that outlast the sessions.
 */
#include "MonkeyRun.h"

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AppStart.h"
#include "core/PlayerData.h"
#include "core/game/DataManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/InputMonkey.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "gameplay/ContainerPopIt.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PopItController.h"
#include "gameplay/PopItItem.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// Targets are flat screen positions, so the depth of the projected point is dropped.
glm::vec2 OnScreen(const Engine::Camera& camera, const glm::vec3& world) {
    return glm::vec2(camera.WorldToScreenPoint(world));
}

// What is worth touching now: every interactable button, toggle or slider on screen; each loose
// piece, with the drag that brings it home (grabbed at one of its bubbles, let go where that
// bubble sits once the piece is in place); and each bubble still to pop.
void GameTargets(Engine::Runtime& runtime, std::vector<Engine::InputMonkey::Target>& out) {
    for (Engine::Selectable* selectable : runtime.FindObjectsOfType<Engine::Selectable>()) {
        if (!selectable->IsInteractable()) continue;
        const auto* rect = selectable->GetComponent<Engine::RectTransform>();
        // A selectable without a RectTransform, or whose rect gives no centre, is left out. The
        // empty second value means there is no drag end.
        if (const std::optional<glm::vec2> centre = rect ? rect->ScreenCenter() : std::nullopt)
            out.push_back({*centre, std::nullopt});
    }
    const LevelManager* manager = runtime.FindObjectOfType<LevelManager>();
    const LevelController* level = manager ? manager->CurrentLevel() : nullptr;
    const Engine::Camera* camera = Engine::Camera::Main();
    // The buttons are already in the list by now, so menus and scenes without a level still give
    // the monkey something to hit.
    if (!level || !camera) return;
    for (const auto& pieceHandle : level->ContainerPopIts()) {
        const ContainerPopIt* piece = pieceHandle.Get();
        if (!piece) continue;
        const glm::vec3 pivot = piece->GetTransform().Position();
        for (const auto& partHandle : piece->PopItControllers()) {
            const PopItController* part = partHandle.Get();
            if (!part) continue;
            for (const auto& bubbleHandle : part->ListPopItItems()) {
                const PopItItem* bubble = bubbleHandle.Get();
                if (!bubble) continue;
                const glm::vec3 at = bubble->GetTransform().Position();
                if (!piece->IsUse()) {
                    // The bubble's offset from the pivot is carried over to the finish position.
                    // With the pivot at x = 1, the bubble at 1.2 and the finish at 0, the drag
                    // ends at 0.2, so the pivot itself lands on 0.
                    out.push_back(
                        {OnScreen(*camera, at), OnScreen(*camera, piece->FinishPosition() + (at - pivot))});
                    break;  // one grab point a piece
                }
                if (!bubble->IsUse()) out.push_back({OnScreen(*camera, at), std::nullopt});
            }
        }
    }
}

}  // namespace

int MonkeyRun::Run(const AppOptions& options) {
    // Without a given seed the run uses 1, so it is repeatable too.
    const std::uint32_t seed = options.seed.value_or(1);
    const long total = options.monkey.value_or(0);
    // The game's own draws repeat too, so a run's seed is all it takes to play it again.
    Engine::Random::InitState(seed);

    long errors = 0;
    std::vector<std::string> firstErrors;
    const int sink = Engine::Log::AddSink([&](const Engine::LogEntry& entry) {
        if (entry.level != Engine::LogLevel::Error) return;
        ++errors;
        // Only the first five texts are kept, while the count goes on: 12 errors report as 12 with
        // five lines below.
        if (firstErrors.size() < 5) firstErrors.push_back(entry.text);
    });

    std::set<std::string> scenes;
    Engine::InputMonkey::Counts counts;
    long sent = 0, frames = 0, links = 0;
    int level = 0;
    int sessions = 0;
    AppOptions start = options;
    while (sent < total) {
        ++sessions;
        auto clock = std::make_shared<Engine::ManualClock>();
        // The clock is shared with the runtime but moved on by hand in the frame loop, so waits on
        // it follow simulated frames and not real time.
        Engine::Runtime runtime(Engine::RuntimeOptions{.wallClock = clock});
        auto& app = runtime.Module<Engine::Application>();
        // Links are counted, not opened: the monkey finds the privacy page and the store quickly.
        app.SetUrlOpener([&links](const std::string&) { ++links; });
        runtime.Module<Engine::RenderSystem>().DetachRenderer();
        runtime.Scenes().AddLoadedListener(
            [&scenes](Engine::Scene& scene, Engine::LoadSceneMode) { scenes.insert(scene.Name()); });
        if (!AppStart::LoadFirstScene(runtime, start)) return 2;
        start.level.reset();  // a restart goes on from the saved level, as a player's would
        Engine::InputMonkey monkey(runtime,
                                   {.seed = seed + static_cast<std::uint32_t>(sessions - 1),
                                    .events = total - sent,
                                    .targets = [&runtime](auto& out) { GameTargets(runtime, out); }});
        while (!monkey.Done() && !app.QuitRequested()) {
            runtime.Step(kFrameSeconds);
            clock->Advance(kFrameSeconds);
            ++frames;
        }
        // Read while this session's runtime is still alive. If there is no player data, the value
        // from the session before stands.
        if (const Game::DataManager* hub = Game::DataManager::Instance(); hub && hub->PlayerData())
            level = hub->PlayerData()->Level();
        app.NotifyQuitting();
        sent += monkey.EventsSent();
        const auto& c = monkey.GestureCounts();
        // The monkey and its counts last for one session only, so they are added up here.
        counts.taps += c.taps;
        counts.mashes += c.mashes;
        counts.drags += c.drags;
        counts.slides += c.slides;
        counts.longPresses += c.longPresses;
        counts.secondFingers += c.secondFingers;
        counts.backs += c.backs;
        counts.waits += c.waits;
        if (app.QuitRequested() && sent < total)
            std::printf("monkey: the game was quit after %ld events; starting it again\n", sent);
        // With no event sent, the total would never grow and the outer loop would restart the game
        // for ever.
        if (monkey.EventsSent() == 0 && app.QuitRequested()) break;  // quits by itself: nothing to play
    }
    Engine::Log::RemoveSink(sink);

    std::string reached;
    // The set holds each name once and in sorted order, so the list does not show the order in
    // which scenes were visited.
    for (const std::string& name : scenes) reached += (reached.empty() ? "" : ", ") + name;
    std::printf(
        "monkey: seed %u, %ld events in %ld frames over %d run%s: %ld taps, %ld mashes, %ld drags, %ld "
        "slides, "
        "%ld long presses, %ld second fingers, %ld back keys, %ld pauses; %ld links opened; level counter at "
        "the end %d; scenes loaded: %s\n",
        seed, sent, frames, sessions, sessions == 1 ? "" : "s", counts.taps, counts.mashes, counts.drags,
        counts.slides, counts.longPresses, counts.secondFingers, counts.backs, counts.waits, links, level,
        reached.c_str());
    // Logged errors give exit code 1, apart from the 2 returned when the first scene fails to
    // load.
    if (errors > 0) {
        std::fprintf(stderr, "popfold: --monkey: %ld error%s in the log, the first:\n", errors,
                     errors == 1 ? "" : "s");
        for (const std::string& e : firstErrors) std::fprintf(stderr, "  %s\n", e.c_str());
        return 1;
    }
    return 0;
}
