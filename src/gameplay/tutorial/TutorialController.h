#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/events/Subscription.h"
#include "engine/tasks/Task.h"
#include "gameplay/tutorial/TutorialHint.h"

namespace Engine {
class JsonReader;
}

class ContainerPopIt;
class LevelController;
class LevelManager;
class PopItItem;

namespace Tutorial {

class TutorialStage;

// The first level's lesson in the two gestures: a drag hint on the level's first piece, then one on
// its second, then a pop hint once the toy is whole, which the first tap of the pop phase takes
// away. It runs once per install: when it is done it stores "Tutorial" and is never shown again.
//
//   stage    entered by                                         hint shown        left by
//   skipped  "Tutorial" stored, or not on level 1               none              --
//   1        the first frame                                    tutorialStages[1] piece 0 lands
//   1        piece 0 landed, puzzle not complete                tutorialStages[0] piece 1 lands
//   2        a landing of piece 0 or 1 completes it, +50 ms     tutorialStages[2] the first tap
//   done     the first tap of stage 2, or level 1 won           none              --
//
// It hears only the drag's landings and the pointer. Each hint is told where its gesture starts
// and ends from the level on the table every frame (TutorialHint), never from its clips.
//
// In data templates: { "type": "TutorialController", "tutorialStages": ["Second Piece",
//   "First Piece", "Pop"] } (paths from the controller's object to the three stages, in that order).
class TutorialController final : public Engine::Component {
public:
    // The data template of the lesson's canvas: this controller, its stages and GuideManager.
    static constexpr const char* kTemplatePath = "Prefabs/Tutorial";
    // tutorialStages: the hint for the second piece, for the first piece, and the pop hint.
    static constexpr std::size_t kSecondPieceStage = 0;
    static constexpr std::size_t kFirstPieceStage = 1;
    static constexpr std::size_t kPopStage = 2;
    // Between the landing that completes the toy and the pop hint.
    static constexpr int kSecondStageDelayMs = 50;
    // A drag hint waits for its piece to have grown in to this share of its scattered scale.
    static constexpr float kGrownInShare = 0.9f;

    // The template types of the tutorial (the controller, its stages and hints, GuideManager).
    static void RegisterTemplateTypes();

    std::vector<Engine::Handle<TutorialStage>> tutorialStages;

    // 0 before the start, 1 during the drag hints, 2 during the pop hint.
    int CurrentStage() const { return m_currentStage; }
    void SetCurrentStage(int stage) { m_currentStage = stage; }
    // Done: the lesson has ended and "Tutorial" is stored.
    bool IsDone() const { return m_done; }

    // The level manager whose level on the table the hints point at.
    void SetLevelManager(LevelManager* levelManager);

    void InitFirstStage();
    void InitFirst2Stage();
    // Landing handlers of the second and of the first piece.
    void FinishFirstStage1(ContainerPopIt& containerPopIt, bool isEnd);
    void FinishFirstStage2(ContainerPopIt& containerPopIt, bool isEnd);
    // Starts the pop hint kSecondStageDelayMs later.
    void InitSecondStage();

    void Read(Engine::JsonReader& reader);

protected:
    void OnCreated() override;
    void OnBeforeFirstFrame() override;
    void OnFrame() override;

private:
    static Engine::Task<void> SecondStage(Engine::Handle<TutorialController> self);

    TutorialStage* Stage(std::size_t index) const;
    LevelController* Level() const;
    // Whether the level on the table is the first one (not a bonus level).
    bool IsFirstLevel() const;
    // Where the hint for the piece at that place of the level's list starts and ends: on the piece
    // and over its place in the toy; nothing while it grows in or once it is placed.
    std::optional<TutorialHint::Gesture> DragGesture(std::size_t piece) const;
    // A bubble near the middle of the toy, chosen when the hint first asks.
    std::optional<TutorialHint::Gesture> PopGesture();
    void SetHintSource(std::size_t stage, TutorialHint::Source source);
    void Done();

    std::vector<std::string> m_stagePaths;
    Engine::Handle<LevelManager> m_levelManager;
    Engine::Handle<PopItItem> m_popTarget;
    int m_currentStage = 0;
    bool m_done = false;
    Engine::Subscription m_finishFirstStage1;
    Engine::Subscription m_finishFirstStage2;
    Engine::Subscription m_popStageDone;
};

}  // namespace Tutorial
