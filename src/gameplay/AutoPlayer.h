#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/events/Subscription.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/ui/UiTapper.h"
#include "gameplay/AutoPlayerRoutes.h"

namespace Engine {
class Camera;
class Runtime;
class Transform;
}  // namespace Engine

class ContainerPopIt;
class LevelController;
class LevelManager;
class PlayerController;
class PopItItem;

// Plays the game through the real input path with a scripted finger: it reads where the loose
// pieces and their zones are on screen, presses on a piece, drags it over several frames onto
// its zone and lets go, then slides across the bubbles row by row. A won level is counted when
// its settle stage runs; the autoplayer then answers the screens that follow (AutoPlayerRoutes)
// and plays whatever level comes next. On a level's start screen it may first visit the
// customize panel. For demos, smoke runs and benchmarks.
//
// Lives on the stack beside a runtime (and must not outlive it); it works from the game scene's
// LevelManager and PlayerController, waiting until both exist.
class AutoPlayer {
public:
    // What the player picks on the settle screen (the first settle's free five-fold is the only
    // choice there is, whatever this says; without a ready advert, no thanks it is).
    using SettleChoice = AutoPlayerRoutes::SettleChoice;
    // Accept or skip on the reward screens, the rate-us pop-up and the customize panel.
    using Answer = AutoPlayerRoutes::Answer;

    // A moment of play the player can stop at, for pictures that must show the same thing on
    // every run: once it is reached the finger stops where it is (a held piece stays held), the
    // game runs on for the moment's settle frames, and then the player is done.
    enum class Moment {
        None,
        HeldOverZone,  // "held": a dragged piece at its drop point, its zone glowing
        HalfPopped,    // "half-popped": the merged toy, close up, with half of its bubbles popped
        Won,           // "win": the won level flying away under confetti
        SettleScreen,  // "settle": the settle screen in, its show animation over
        Customize,     // "customize": the skin collection opened from the start screen's button
    };
    // The moment a name given on the command line stands for; none for another name.
    static std::optional<Moment> ParseMoment(std::string_view name);
    // The names ParseMoment takes, comma-separated.
    static const char* MomentNames();

    struct Options {
        SettleChoice settle = SettleChoice::NoThanks;
        Answer answer = Answer::Skip;
        // Take every route of every screen once (accepting first), then follow the settings.
        bool allRoutes = false;
        // Stop after this many won levels; 0 plays on for ever.
        int levels = 0;
        // A level not won within this many frames of its start fails the run.
        long frameBudget = 60L * 120L;
        // Frames it waits before each drag and before the slide, on top of its own short waits, as a
        // person watching the screen would (the first level's hints show meanwhile).
        long pauseFrames = 0;
        // Frames a drag takes from the grab to the release.
        int dragFrames = 8;
        // Bubbles a slide passes per frame: more than one, so the path between frames counts.
        int bubblesPerFrame = 3;
        // Where the scripted finger's events go instead of straight into Input (see
        // ScriptedPointer::SetOutlet): the browser plays them as real touches.
        Engine::ScriptedPointer::Outlet outlet = nullptr;
        // Frames the finger's events take to reach Input through that outlet: the player judges
        // what a press did only after they have arrived.
        int inputDelayFrames = 0;
        // Stop at this moment of the first level that reaches it (see Moment).
        Moment stopAt = Moment::None;
    };

    // What one level took.
    struct LevelResult {
        int level = 0;  // the stored level number it was played at
        long frames = 0;
        int landings = 0;
        int pops = 0;
        int bubbles = 0;  // bubbles the level had
        int pieces = 0;
        int settles = 0;  // settle stages raised while it was on the table
        int ends = 0;     // end stages raised while it was on the table (none for the last level won)
    };

    AutoPlayer(Engine::Runtime& runtime, Options options);
    explicit AutoPlayer(Engine::Runtime& runtime) : AutoPlayer(runtime, Options{}) {}
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Reached the number of won levels asked for.
    bool Finished() const { return m_finished; }
    // A level was not won in time, or the scene cannot be played; Failure() says why.
    bool Failed() const { return !m_failure.empty(); }
    const std::string& Failure() const { return m_failure; }
    // Stopped at the moment asked for, once its settle frames have passed.
    bool Stopped() const { return m_stopped; }
    bool Done() const { return Finished() || Failed() || Stopped(); }

    int WonLevels() const { return static_cast<int>(m_results.size()); }
    // Won levels, oldest first.
    const std::vector<LevelResult>& Results() const { return m_results; }
    const Engine::ScriptedPointer& Pointer() const { return m_pointer; }
    // Start taps made, and answers given on the screens after a win.
    int StartTaps() const { return m_startTaps; }
    int SettleTaps() const { return m_settleTaps; }
    // The routes taken through the screens.
    const AutoPlayerRoutes& Routes() const { return m_routes; }
    // Bonus levels left through the full bar's next-level button.
    int BonusNextLevelTaps() const { return m_bonusNextTaps; }
    // Sliding over the bubbles of the level on the table.
    bool Popping() const { return m_stage == Stage::Popping; }

    // Taps a screen's button by its name, or a UI element by its path under a panel's root, with
    // the autoplayer's finger (after whatever it has queued). A hidden, covered or
    // non-interactable element is reported and not tapped.
    Engine::UiTapper::Result TapButton(std::string_view name) {
        return m_tapper.TapSelectable(m_runtime, name);
    }
    Engine::UiTapper::Result TapUi(const Engine::GameObject& panelRoot, std::string_view path) {
        return m_tapper.TapPath(panelRoot, path);
    }

private:
    enum class Stage { WaitLevel, Settling, Visiting, Puzzle, Grabbing, Popping, Won };
    // A bubble still to pop, where it shows on the screen.
    struct SlideTarget {
        glm::vec2 screen;
        PopItItem* bubble;
    };

    void Tick();
    // Whether the moment asked for is on the table now.
    bool AtMoment() const;
    void StartLevel(LevelController& level);
    // Brings the won level's record up to date; true (and finished) once enough levels are won.
    bool CloseWonLevel();
    void PlanPuzzle(LevelController& level, Engine::Camera& camera);
    void PlanDrag(Engine::Camera& camera);
    void PlanSlide(LevelController& level, Engine::Camera& camera);
    void Fail(const std::string& why);
    // The in-level panel's start screen is up: taps the table where the tip invites it. True
    // when a tap was made.
    bool TapStartScreen();
    // A full bonus bar offers the next-level button: taps it. True when a tap was made.
    bool TapBonusNextLevel();
    // The screen point over `piece` where a ray from the camera meets one of its own parts.
    bool GrabPoint(ContainerPopIt& piece, Engine::Camera& camera, glm::vec2& point) const;
    // Where the piece's centre must be let go: over one of its own zone cells, nearest to where
    // the piece belongs.
    static glm::vec3 DropPoint(ContainerPopIt& piece);
    float DragDepth(Engine::Camera& camera) const;

    Engine::Runtime& m_runtime;
    Options m_options;
    Engine::ScriptedPointer m_pointer;
    Engine::UiTapper m_tapper{m_pointer};
    AutoPlayerRoutes m_routes;
    int m_hook = 0;
    std::function<void(const std::string&)> m_urlOpener;  // the runtime's, back when the player goes
    Engine::Subscription m_onSettle;
    Engine::Subscription m_onEndLevel;
    Engine::Subscription m_onCompleteMerge;
    Engine::Subscription m_onPopItem;

    Engine::Handle<LevelManager> m_manager;
    Engine::Handle<PlayerController> m_controller;
    Engine::Handle<Engine::Camera> m_camera;
    Stage m_stage = Stage::WaitLevel;
    int m_inFlightFrames = 0;  // frames the last fed events may still be on their way to Input
    Engine::Handle<LevelController> m_level;
    Engine::Handle<ContainerPopIt> m_grabbing;
    LevelResult m_current;
    long m_idleFrames = 0;  // frames without a level to play
    long m_wait = 0;        // frames to let pass before the next decision
    long m_wonFrames = 0;   // frames since the win, waiting for the game to move on
    long m_overlayLooks = 0;
    int m_failedGrabs = 0;
    int m_slidePasses = 0;
    // The first bubble of the last row slid across, and how often running the same row came up.
    Engine::Handle<PopItItem> m_lastRowFirst;
    int m_sameRow = 0;
    bool m_settled = false;
    bool m_startTapped = false;
    bool m_visited = false;  // a panel was visited from this level's start screen
    int m_startTaps = 0;
    int m_settleTaps = 0;
    int m_bonusNextTaps = 0;
    bool m_finished = false;
    bool m_customizeTapped = false;
    bool m_atMoment = false;
    long m_momentFrames = 0;  // frames since the moment was reached
    bool m_stopped = false;
    std::string m_failure;
    std::vector<LevelResult> m_results;
    // Kept between rows so that planning one allocates nothing once they have grown.
    std::vector<SlideTarget> m_slideTargets;
    std::vector<SlideTarget> m_slideRow;
};
