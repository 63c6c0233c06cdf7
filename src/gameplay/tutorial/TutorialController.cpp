/*
 * Runs a short lesson over the level on the table, driven by piece landings, pointer presses and
 * the level's end. OnBeforeFirstFrame either switches the object off or gives the hints their
 * gesture sources and subscribes two landing handlers to PlayerController::OnCompleteMerge. Those
 * handlers stop and start the drag hints, and a completing landing of either piece starts the
 * delayed pop phase through SecondStage. m_currentStage gates the ending tap and the pop gesture,
 * while m_done stops work that arrives after the end. Read has to run before OnCreated, and the
 * hints find no piece until SetLevelManager has been called.
 */
#include "gameplay/tutorial/TutorialController.h"

#include <limits>

#include "core/PlayerData.h"
#include "core/SaveService.h"
#include "core/StoredKeys.h"
#include "core/game/DataManager.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/store/Store.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/UiComponentTypes.h"
#include "gameplay/ContainerPopIt.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PopItItem.h"
#include "gameplay/tutorial/FirstTutorialStage.h"
#include "gameplay/tutorial/FirstTutorialStage2.h"
#include "gameplay/tutorial/GuideManager.h"
#include "gameplay/tutorial/SecondTutorialStage.h"

namespace Tutorial {

// The registrations sit in the initialiser of a local static, so they run once however often this
// is called.
void TutorialController::RegisterTemplateTypes() {
    static const bool once = [] {
        using Engine::UiComponentTypes::Add;
        Add<TutorialController>("TutorialController", {"tutorialStages"});
        Add<FirstTutorialStage>("FirstTutorialStage", {"animator"});
        Add<FirstTutorialStage2>("FirstTutorialStage2", {"animator"});
        Add<SecondTutorialStage>("SecondTutorialStage", {"animator"});
        Add<TutorialHint>("TutorialHint", {"hand", "atPoint", "atTarget"});
        Add<GuideManager>("GuideManager", {"firstGuide"});
        TutorialHint::RegisterBindings();
        return true;
    }();
    (void)once;
}

void TutorialController::SetLevelManager(LevelManager* levelManager) {
    m_levelManager = Engine::Handle<LevelManager>(levelManager);
}

void TutorialController::Read(Engine::JsonReader& reader) {
    // Clearing first keeps a second Read from appending to the earlier list.
    m_stagePaths.clear();
    if (auto list = reader.Optional("tutorialStages"))
        for (Engine::JsonReader path : list->Array()) m_stagePaths.push_back(path.String());
}

// Adds one entry per path in template order, which the three stage index constants depend on.
void TutorialController::OnCreated() {
    for (const std::string& path : m_stagePaths)
        tutorialStages.emplace_back(
            Engine::UiComponentTypes::FindAt<TutorialStage>(*this, path, "tutorialStages"));
}

// Gives null for an index past the list, so callers test one pointer. With only two paths in the
// template, Stage(2) is null and the pop hint is left out.
TutorialStage* TutorialController::Stage(std::size_t index) const {
    return index < tutorialStages.size() ? tutorialStages[index].Get() : nullptr;
}

LevelController* TutorialController::Level() const {
    LevelManager* manager = m_levelManager.Get();
    return manager ? manager->CurrentLevel() : nullptr;
}

// A missing player or any player level but 1 answers false. A missing level does not: only a bonus
// level on the table rules the lesson out at that point.
bool TutorialController::IsFirstLevel() const {
    const Game::DataManager* hub = Game::DataManager::Instance();
    ::PlayerData* player = hub ? hub->PlayerData() : nullptr;
    if (!player || player->Level() != 1) return false;
    LevelController* level = Level();
    return !level || !level->IsBonusLevel();
}

void TutorialController::OnBeforeFirstFrame() {
    // Once per install, and only where the pieces are numbered for it: on the first level.
    if (Engine::Store::Get().HasKey(StoredKeys::kTutorial) || !IsFirstLevel()) {
        // Nothing is stored here and m_done stays false, so being skipped off the first level does
        // not use up the lesson.
        GetGameObject().SetActive(false);
        return;
    }
    // The hints keep these callables, so they capture a handle instead of this and give no gesture
    // once the controller is gone.
    Engine::Handle<TutorialController> self(this);
    // Stage slots and pieces run in opposite order: slot 1 follows piece 0, and slot 0 follows
    // piece 1.
    SetHintSource(kFirstPieceStage, [self]() -> std::optional<TutorialHint::Gesture> {
        return self ? self->DragGesture(0) : std::nullopt;
    });
    SetHintSource(kSecondPieceStage, [self]() -> std::optional<TutorialHint::Gesture> {
        return self ? self->DragGesture(1) : std::nullopt;
    });
    SetHintSource(kPopStage, [self]() -> std::optional<TutorialHint::Gesture> {
        return self ? self->PopGesture() : std::nullopt;
    });
    m_currentStage = 1;
    InitFirstStage();
    InitFirst2Stage();
}

void TutorialController::SetHintSource(std::size_t stage, TutorialHint::Source source) {
    TutorialStage* s = Stage(stage);
    if (auto* hint = s ? s->GetGameObject().GetComponent<TutorialHint>() : nullptr)
        hint->SetSource(std::move(source));
}

void TutorialController::InitFirstStage() {
    m_finishFirstStage1 = PlayerController::OnCompleteMerge.Subscribe(
        [this](ContainerPopIt& piece, bool isEnd) { FinishFirstStage1(piece, isEnd); });
}

// Shows the hint for piece 0 and waits for that piece. InitFirstStage has already subscribed for
// piece 1, so the two may land in either order.
void TutorialController::InitFirst2Stage() {
    if (TutorialStage* stage = Stage(kFirstPieceStage)) stage->Init();
    m_finishFirstStage2 = PlayerController::OnCompleteMerge.Subscribe(
        [this](ContainerPopIt& piece, bool isEnd) { FinishFirstStage2(piece, isEnd); });
}

void TutorialController::FinishFirstStage2(ContainerPopIt& containerPopIt, bool isEnd) {
    if (containerPopIt.Index != 0) return;
    if (TutorialStage* stage = Stage(kFirstPieceStage)) stage->End();
    // Makes the handler one-shot: later landings no longer reach it.
    m_finishFirstStage2.Reset();
    // In a two-piece level landed in order 0, 1, isEnd is false here, so the second hint starts
    // and FinishFirstStage1 opens the pop phase. In order 1, 0 it is true here and the pop phase
    // follows directly.
    if (isEnd) {
        InitSecondStage();
    } else if (TutorialStage* next = Stage(kSecondPieceStage)) {
        next->Init();
    }
}

void TutorialController::FinishFirstStage1(ContainerPopIt& containerPopIt, bool isEnd) {
    if (containerPopIt.Index != 1) return;
    if (TutorialStage* stage = Stage(kSecondPieceStage)) stage->End();
    m_finishFirstStage1.Reset();
    if (isEnd) InitSecondStage();
}

void TutorialController::InitSecondStage() {
    SecondStage(Engine::Handle<TutorialController>(this)).Forget();
}

// Static, with the handle taken by value, because the controller may be destroyed while the delay
// is pending.
Engine::Task<void> TutorialController::SecondStage(Engine::Handle<TutorialController> self) {
    co_await Engine::Tasks::Delay(kSecondStageDelayMs);
    // The level can be reported as won during the delay, in which case OnFrame has already called
    // Done and the pop hint must not start.
    if (!self || self->m_done) co_return;
    // Opens both the tap check in OnFrame and PopGesture. It is set even when the pop stage is
    // missing; taps then do nothing and the won level ends the lesson.
    self->m_currentStage = 2;
    TutorialStage* stage = self->Stage(kPopStage);
    if (!stage) co_return;
    stage->Init();
    self->m_popStageDone = stage->OnStageDone.Subscribe([self] {
        if (TutorialController* c = self.Get()) c->Done();
    });
}

void TutorialController::OnFrame() {
    if (m_done) return;
    // End raises OnStageDone, and the subscription made in SecondStage turns that into Done, so
    // this branch does not call it directly.
    if (m_currentStage == 2 && Engine::Input::Get().PointerDown()) {
        if (TutorialStage* stage = Stage(kPopStage)) stage->End();
        return;
    }
    // A won first level ends the lesson whatever hint it stopped at (a level of more pieces whose
    // last landing was neither of the first two never reaches the pop hint).
    if (LevelController* level = Level(); level && level->IsEndLevel()) Done();
}

void TutorialController::Done() {
    // Both a tap and a won level lead here; the flag lets the first one through and keeps the key
    // from being written again.
    if (m_done) return;
    m_done = true;
    m_finishFirstStage1.Reset();
    m_finishFirstStage2.Reset();
    m_popStageDone.Reset();
    GetGameObject().SetActive(false);
    SaveService::SaveIntValue(StoredKeys::kTutorial, 1);
}

// The index is a place in ContainerPopIts, while the landing handlers compare the piece's Index.
// The two numberings must agree for pieces 0 and 1, or a hint would follow one piece and end with
// another.
std::optional<TutorialHint::Gesture> TutorialController::DragGesture(std::size_t index) const {
    LevelController* level = Level();
    if (!level || index >= level->ContainerPopIts().size()) return std::nullopt;
    ContainerPopIt* piece = level->ContainerPopIts()[index].Get();
    if (!piece || piece->IsUse() || !piece->GetGameObject().ActiveInHierarchy()) return std::nullopt;
    // Only x is compared. With a start scale of 0.5, the gesture is withheld until x reaches 0.45.
    if (piece->GetTransform().LocalScale().x < kGrownInShare * piece->StartScale().x) return std::nullopt;
    return TutorialHint::Gesture{piece->GetTransform().Position(), piece->FinishPosition()};
}

std::optional<TutorialHint::Gesture> TutorialController::PopGesture() {
    LevelController* level = Level();
    // Chosen once the toy is whole, not among the scattered pieces.
    if (!level || m_currentStage != 2) return std::nullopt;
    // The choice is kept between frames so the hint does not jump from bubble to bubble. The
    // search repeats only while the handle is empty, for example when no unused bubble was found.
    if (!m_popTarget) {
        // The bubble nearest the middle of the whole toy, which every piece is merged around.
        Engine::Transform* dummy = level->CompleteDummy();
        const glm::vec3 middle = dummy ? dummy->Position() : level->GetTransform().Position();
        float best = std::numeric_limits<float>::max();
        for (const Engine::Handle<ContainerPopIt>& piece : level->ContainerPopIts()) {
            if (!piece) continue;
            for (PopItItem* bubble : piece->GetPopItItems()) {
                if (!bubble || bubble->IsUse()) continue;
                const glm::vec3 d = bubble->GetTransform().Position() - middle;
                // The squared distance is enough for ranking, and depth is left out: an offset of
                // (3, 4, 10) gives 25 and beats (0, 6, 0) with 36. On a tie the bubble found first
                // stays.
                const float distance = d.x * d.x + d.y * d.y;
                if (distance < best) {
                    best = distance;
                    m_popTarget = Engine::Handle<PopItItem>(bubble);
                }
            }
        }
    }
    PopItItem* bubble = m_popTarget.Get();
    if (!bubble) return std::nullopt;
    const glm::vec3 at = bubble->GetTransform().Position();
    // Start and end are the same point, so travel does not move the hand during a tap hint.
    return TutorialHint::Gesture{at, at};
}

}  // namespace Tutorial
