#include "gameplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/PlayerData.h"
#include "core/game/DataManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/ContainerPopIt.h"
#include "gameplay/ContainerZone.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PopItController.h"
#include "gameplay/PopItItem.h"
#include "gameplay/ZoneItem.h"
#include "screens/CustomizePanel.h"
#include "screens/GamePanel.h"
#include "screens/SettlePanel.h"
#include "ui/UiTweenerComponent.h"

namespace {

// Frames to let pass: for a new level's pieces to grow in, after a release for the landing or
// the fly-back, and after the last landing for the finished toy's squash.
constexpr long kLevelStartFrames = 66;  // the first level also waits for the loading fade
// Booting into the game scene, a level that takes this long to appear, or a won level the game
// does not move on from in this time, is a failure too.
constexpr long kStartupFrames = 60L * 60L;
constexpr long kAfterReleaseFrames = 12;
constexpr long kAfterPuzzleFrames = 40;
constexpr long kRetryFrames = 10;
constexpr int kMaxFailedGrabs = 10;
constexpr int kMaxSameRow = 3;
// Bubbles whose screen centres lie within this share of a bubble's screen radius of the top
// row's are swiped with it.
constexpr float kRowTolerance = 0.8f;
// How often a won level looks for the settle screen's choice, and the pause after the start tap.
constexpr long kSettleLookFrames = 6;
constexpr long kAfterStartTapFrames = 10;

// The moments a run can stop at: the name it is asked for by, and the frames the game runs on
// once it is reached, for what it started to settle (a dome's flip, the confetti's burst, a
// panel's slide-in).
struct MomentInfo {
    AutoPlayer::Moment moment;
    std::string_view name;
    long settleFrames;
};
constexpr MomentInfo kMoments[] = {
    {AutoPlayer::Moment::HeldOverZone, "held", 2},
    {AutoPlayer::Moment::HalfPopped, "half-popped", 20},
    {AutoPlayer::Moment::Won, "win", 25},
    {AutoPlayer::Moment::SettleScreen, "settle", 60},
    {AutoPlayer::Moment::Customize, "customize", 60},
};

const MomentInfo* FindMoment(AutoPlayer::Moment moment) {
    for (const MomentInfo& info : kMoments) {
        if (info.moment == moment) return &info;
    }
    return nullptr;
}

// Every bubble of the level, piece by piece.
template <class F>
void ForEachBubble(const LevelController& level, F&& fn) {
    for (const auto& pieceHandle : level.ContainerPopIts()) {
        const ContainerPopIt* piece = pieceHandle.Get();
        if (!piece) continue;
        for (const auto& partHandle : piece->PopItControllers()) {
            const PopItController* part = partHandle.Get();
            if (!part) continue;
            for (const auto& bubble : part->ListPopItItems()) {
                if (PopItItem* b = bubble.Get()) fn(*b);
            }
        }
    }
}

int StoredLevel() {
    const Game::DataManager* hub = Game::DataManager::Instance();
    return hub && hub->PlayerData() ? hub->PlayerData()->Level() : 0;
}

}  // namespace

std::optional<AutoPlayer::Moment> AutoPlayer::ParseMoment(std::string_view name) {
    for (const MomentInfo& info : kMoments) {
        if (info.name == name) return info.moment;
    }
    return std::nullopt;
}

const char* AutoPlayer::MomentNames() {
    return "held, half-popped, win, settle, customize";
}

AutoPlayer::AutoPlayer(Engine::Runtime& runtime, Options options)
    : m_runtime(runtime),
      m_options(options),
      m_pointer(runtime),
      m_routes(runtime, m_tapper, {options.settle, options.answer, options.allRoutes}) {
    m_options.dragFrames = std::max(1, m_options.dragFrames);
    m_options.bubblesPerFrame = std::max(1, m_options.bubblesPerFrame);
    if (m_options.outlet) m_pointer.SetOutlet(m_options.outlet);
    // A scripted player opens no pages on the machine it runs on (the rate-us store page, the
    // privacy page): each link is logged instead, until the player goes.
    Engine::Application& app = m_runtime.Module<Engine::Application>();
    m_urlOpener = app.GetUrlOpener();
    app.SetUrlOpener(
        [](const std::string& url) { Engine::Log::Info("autoplay: a player would open " + url); });
    m_hook = m_runtime.AddPhaseHook(
        Engine::FramePhase::Late, [this] { Tick(); }, 0);
    m_onSettle = LevelController::OnEndLevel.Subscribe(EndLevelEvent::Listener::PlayLevelAnimation, [this] {
        if (m_level) {
            ++m_current.settles;
            m_settled = true;
        }
    });
    m_onEndLevel = LevelController::OnEndLevel.Subscribe(EndLevelEvent::Listener::OnEndLevel, [this] {
        if (m_level) ++m_current.ends;
    });
    m_onCompleteMerge =
        PlayerController::OnCompleteMerge.Subscribe([this](ContainerPopIt&, bool) { ++m_current.landings; });
    m_onPopItem = PopItItem::OnPopItem.Subscribe([this](Engine::Transform&) { ++m_current.pops; });
}

AutoPlayer::~AutoPlayer() {
    m_runtime.RemovePhaseHook(m_hook);
    m_runtime.Module<Engine::Application>().SetUrlOpener(std::move(m_urlOpener));
}

void AutoPlayer::Fail(const std::string& why) {
    if (m_failure.empty()) m_failure = why;
    m_pointer.Clear();
}

void AutoPlayer::Tick() {
    if (Done()) return;
    // Looked up again only once gone: a search of the scene every frame would cost more than the
    // frame it plays.
    if (!m_manager) m_manager = Engine::Handle<LevelManager>(m_runtime.FindObjectOfType<LevelManager>());
    if (!m_controller)
        m_controller = Engine::Handle<PlayerController>(m_runtime.FindObjectOfType<PlayerController>());
    if (!m_camera) m_camera = Engine::Handle<Engine::Camera>(Engine::Camera::Main());
    LevelManager* manager = m_manager.Get();
    Engine::Camera* camera = m_camera.Get();
    LevelController* level = manager ? manager->CurrentLevel() : nullptr;
    if (!level || !camera || !m_controller) {
        // Still loading, or between two levels.
        if (++m_idleFrames > std::max(m_options.frameBudget, kStartupFrames)) {
            Fail(std::string("no level to play within ") +
                 std::to_string(std::max(m_options.frameBudget, kStartupFrames)) + " frames (" +
                 (!manager  ? "no LevelManager"
                  : !level  ? "no level on the table"
                  : !camera ? "no camera"
                            : "no PlayerController") +
                 " in the game scene)");
        }
        return;
    }
    m_idleFrames = 0;
    if (level != m_level.Get()) {
        // The game has moved on from the won level, which was counted when it settled.
        if (m_stage == Stage::Won && CloseWonLevel()) return;
        StartLevel(*level);
    }
    if (m_options.stopAt != Moment::None && (m_atMoment || AtMoment())) {
        if (!m_atMoment) {
            // The finger stays where it is: a held piece stays held, a slide pops no more.
            m_atMoment = true;
            m_pointer.Clear();
        }
        m_stopped = ++m_momentFrames > FindMoment(m_options.stopAt)->settleFrames;
        return;
    }

    if (m_stage == Stage::Won) {
        if (m_pointer.Idle() && m_wonFrames % kSettleLookFrames == 0 && m_routes.AnswerAfterWin())
            ++m_settleTaps;
        if (++m_wonFrames > kStartupFrames)
            Fail("the game did not move on from won level " + std::to_string(m_current.level) + " within " +
                 std::to_string(kStartupFrames) + " frames");
        return;
    }
    if (++m_current.frames > m_options.frameBudget) {
        int placed = 0;
        for (const auto& piece : level->ContainerPopIts()) placed += piece && piece->IsUse() ? 1 : 0;
        int popped = 0;
        ForEachBubble(*level, [&](PopItItem& b) { popped += b.IsUse() ? 1 : 0; });
        Fail("level " + std::to_string(m_current.level) + " not won within " +
             std::to_string(m_options.frameBudget) + " frames: " + std::to_string(placed) + " of " +
             std::to_string(m_current.pieces) + " pieces placed, " + std::to_string(popped) + " of " +
             std::to_string(m_current.bubbles) + " bubbles popped");
        return;
    }
    if (!m_pointer.Idle()) {
        m_inFlightFrames = m_options.inputDelayFrames;
        return;
    }
    if (m_inFlightFrames > 0) {
        --m_inFlightFrames;
        return;
    }
    if (m_settled) {
        // Counted at once; from here the game moves on by itself, through its end stage, as it
        // does for a player, and the new level is picked up above.
        m_results.push_back(m_current);
        m_stage = Stage::Won;
        m_wonFrames = 0;
        CloseWonLevel();
        return;
    }
    if (m_current.ends > 0 && m_stage != Stage::WaitLevel) {
        // A bonus level has ended on the table (a normal one ends after its settle): nothing more
        // to pop while the game moves on from it.
        m_stage = Stage::WaitLevel;
        m_pointer.Clear();
    }
    if (m_wait > 0) {
        --m_wait;
        return;
    }
    // Nothing on the table can be reached under an advert or a pop-up of the SDKs (looked for
    // every few frames: a search of the scene costs more than a frame of play).
    if (++m_overlayLooks % kSettleLookFrames == 0 && m_routes.AnswerOverlay()) {
        m_wait = kSettleLookFrames;
        return;
    }

    switch (m_stage) {
        case Stage::WaitLevel:
            break;
        case Stage::Settling:
            if (m_options.stopAt == Moment::Customize) {
                // The skin collection is opened from the start screen, as a player does, and the
                // run waits there for it.
                if (!m_customizeTapped && m_routes.OpenCustomize()) {
                    m_customizeTapped = true;
                } else {
                    m_wait = kRetryFrames;
                }
                break;
            }
            // A panel visited from the start screen (the settings once, the customize panel); a
            // bonus level has no start screen to leave.
            if (!m_startTapped && !m_visited && !level->IsBonusLevel() && m_routes.WantsVisit() &&
                m_routes.OpenVisit()) {
                m_visited = true;
                m_stage = Stage::Visiting;
                m_wait = kSettleLookFrames;
                break;
            }
            if (!m_startTapped) {
                m_startTapped = true;
                if (TapStartScreen()) {
                    m_wait = kAfterStartTapFrames + m_options.pauseFrames;
                    break;
                }
            }
            m_stage = Stage::Puzzle;
            [[fallthrough]];
        case Stage::Puzzle:
            PlanPuzzle(*level, *camera);
            break;
        case Stage::Visiting:
            // The level waits on the table meanwhile; its start screen comes back at the end.
            if (m_routes.StepVisit() == AutoPlayerRoutes::VisitState::Over) {
                m_stage = Stage::Settling;
                m_wait = kAfterStartTapFrames;
            } else {
                m_wait = kSettleLookFrames;
            }
            break;
        case Stage::Grabbing:
            PlanDrag(*camera);
            break;
        case Stage::Popping:
            if (TapBonusNextLevel()) break;
            PlanSlide(*level, *camera);
            break;
        case Stage::Won:
            break;
    }
    // What was just planned is fed from the next frame on and arrives that much later still.
    if (!m_pointer.Idle()) m_inFlightFrames = m_options.inputDelayFrames;
}

bool AutoPlayer::AtMoment() const {
    switch (m_options.stopAt) {
        case Moment::None:
            return false;
        case Moment::HeldOverZone: {
            // The last step of the drag was fed this frame; only the release is left.
            const ContainerPopIt* piece = m_grabbing.Get();
            const PlayerController* controller = m_controller.Get();
            if (!piece || !controller || controller->HeldPiece() != piece || m_pointer.PendingFrames() != 1)
                return false;
            const ContainerZone* zone = piece->GetContainerZone();
            if (!zone) return false;
            for (const auto& cell : zone->ZoneItems()) {
                if (!cell) continue;
                for (const auto& renderer : cell->MeshRenderers()) {
                    if (renderer && renderer->SharedMaterial() == cell->MatOn()) return true;
                }
            }
            return false;
        }
        case Moment::HalfPopped:
            return m_stage == Stage::Popping && m_current.bubbles > 0 &&
                   2 * m_current.pops >= m_current.bubbles;
        case Moment::Won:
            return m_settled;
        case Moment::SettleScreen: {
            const SettlePanel* settle = m_runtime.FindObjectOfType<SettlePanel>();
            return m_stage == Stage::Won && settle && settle->Dummy() && settle->Dummy()->ActiveInHierarchy();
        }
        case Moment::Customize: {
            const CustomizePanel* customize = m_runtime.FindObjectOfType<CustomizePanel>();
            return m_customizeTapped && customize && customize->Dummy() &&
                   customize->Dummy()->ActiveInHierarchy();
        }
    }
    return false;
}

bool AutoPlayer::CloseWonLevel() {
    m_results.back() = m_current;  // with any settle stage heard since the win was counted
    m_finished = m_options.levels > 0 && WonLevels() >= m_options.levels;
    return m_finished;
}

void AutoPlayer::StartLevel(LevelController& level) {
    m_level = Engine::Handle<LevelController>(&level);
    m_current = {};
    m_current.level = StoredLevel();
    m_current.pieces = static_cast<int>(level.ContainerPopIts().size());
    ForEachBubble(level, [&](PopItItem&) { ++m_current.bubbles; });
    // Planning a row lists every bubble left: grown here, it allocates nothing during the slide.
    m_slideTargets.reserve(static_cast<std::size_t>(m_current.bubbles));
    m_slideRow.reserve(static_cast<std::size_t>(m_current.bubbles));
    m_stage = Stage::Settling;
    m_wait = kLevelStartFrames;
    m_failedGrabs = 0;
    m_slidePasses = 0;
    m_sameRow = 0;
    m_lastRowFirst = {};
    m_settled = false;
    m_startTapped = false;
    m_visited = false;
    m_routes.NewLevel();
    m_grabbing = {};
    m_pointer.Clear();
}

bool AutoPlayer::TapStartScreen() {
    GamePanel* panel = m_runtime.FindObjectOfType<GamePanel>();
    if (!panel || panel->IsStartGame() || !panel->tip || !panel->tip->ActiveInHierarchy()) return false;
    auto* rect = panel->tip->GetComponent<Engine::RectTransform>();
    const std::optional<glm::vec2> at = rect ? rect->ScreenCenter() : std::nullopt;
    if (!at) return false;
    m_pointer.Tap(*at);
    ++m_startTaps;
    return true;
}

bool AutoPlayer::TapBonusNextLevel() {
    GamePanel* panel = m_runtime.FindObjectOfType<GamePanel>();
    auto* next = panel ? panel->useNextBonusLevelButton.Get() : nullptr;
    if (!next || !next->GetGameObject().ActiveInHierarchy()) return false;
    if (!m_tapper.TapPath(panel->GetGameObject(), "dummy/Safe Area/Next Level")) return false;
    ++m_bonusNextTaps;
    m_wait = kAfterStartTapFrames;
    return true;
}

void AutoPlayer::PlanPuzzle(LevelController& level, Engine::Camera& camera) {
    ContainerPopIt* loose = nullptr;
    for (const auto& piece : level.ContainerPopIts()) {
        if (piece && !piece->IsUse()) {
            loose = piece.Get();
            break;
        }
    }
    if (!loose) {
        m_stage = Stage::Popping;
        m_wait = kAfterPuzzleFrames + m_options.pauseFrames;
        return;
    }
    glm::vec2 point;
    if (!GrabPoint(*loose, camera, point)) {
        if (++m_failedGrabs > kMaxFailedGrabs) {
            Fail("level " + std::to_string(m_current.level) + ": no point of piece '" +
                 loose->GetGameObject().Name() + "' can be touched");
        }
        m_wait = kRetryFrames;
        return;
    }
    m_grabbing = Engine::Handle<ContainerPopIt>(loose);
    m_pointer.Press(point);
    m_stage = Stage::Grabbing;
}

void AutoPlayer::PlanDrag(Engine::Camera& camera) {
    PlayerController* controller = m_controller.Get();
    ContainerPopIt* piece = m_grabbing.Get();
    m_stage = Stage::Puzzle;
    if (!piece || !controller || controller->HeldPiece() != piece) {
        // The press took nothing (a piece still settling, the touch lock): let go and look again.
        m_pointer.Release();
        m_wait = kRetryFrames;
        if (++m_failedGrabs > kMaxFailedGrabs) {
            Fail("level " + std::to_string(m_current.level) + ": pressing on piece '" +
                 (piece ? piece->GetGameObject().Name() : std::string("?")) + "' never grabbed it");
        }
        return;
    }
    // The held piece keeps its offset from the finger's point on the drag plane, so moving that
    // point by the piece's remaining way brings the piece onto its drop point.
    const float depth = DragDepth(camera);
    const glm::vec2 finger = m_pointer.ScriptedPosition();
    const glm::vec3 world = camera.ScreenToWorldPoint({finger.x, finger.y, depth});
    const glm::vec3 position = piece->GetTransform().Position();
    const glm::vec3 drop = DropPoint(*piece);
    const glm::vec3 end = world + glm::vec3(drop.x - position.x, drop.y - position.y, 0.0f);
    m_pointer.MoveOver(glm::vec2(camera.WorldToScreenPoint(end)), m_options.dragFrames).Release();
    m_wait = kAfterReleaseFrames + m_options.pauseFrames;
}

void AutoPlayer::PlanSlide(LevelController& level, Engine::Camera& camera) {
    using Target = SlideTarget;
    std::vector<Target>& targets = m_slideTargets;
    targets.clear();
    ForEachBubble(level, [&](PopItItem& b) {
        const auto* box = b.GetComponent<Engine::BoxCollider>();
        if (b.IsUse() || !box || !box->InWorld()) return;
        const glm::vec3 centre = b.GetTransform().TransformPoint(box->Center());
        targets.push_back({glm::vec2(camera.WorldToScreenPoint(centre)), &b});
    });
    if (targets.empty()) {
        // Not open yet, or all popped and the end test still to come.
        m_wait = kRetryFrames;
        return;
    }
    // The top row first, left to right and back again, as a player would. Only the top bubble's
    // size on screen matters: it sets how far from its height a bubble still counts as its row's.
    const auto top = std::max_element(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
        return a.screen.y < b.screen.y;
    });
    const float rowY = top->screen.y;
    const auto* topBox = top->bubble->GetComponent<Engine::BoxCollider>();
    const glm::vec3 edge = top->bubble->GetTransform().TransformPoint(
        topBox->Center() + glm::vec3(0.5f * topBox->Size().x, 0.0f, 0.0f));
    const float radius =
        std::max(glm::length(glm::vec2(camera.WorldToScreenPoint(edge)) - top->screen), 1.0f);
    const float tolerance = kRowTolerance * radius;
    std::vector<Target>& row = m_slideRow;
    row.clear();
    for (const Target& t : targets) {
        if (std::abs(t.screen.y - rowY) <= tolerance) row.push_back(t);
    }
    const bool leftToRight = (m_slidePasses % 2) == 0;
    std::sort(row.begin(), row.end(), [leftToRight](const Target& a, const Target& b) {
        return leftToRight ? a.screen.x < b.screen.x : a.screen.x > b.screen.x;
    });
    ++m_slidePasses;

    // A row that a slide left standing is tapped bubble by bubble; one that stands even then is
    // beyond reach.
    m_sameRow = row.front().bubble == m_lastRowFirst.Get() ? m_sameRow + 1 : 0;
    m_lastRowFirst = Engine::Handle<PopItItem>(row.front().bubble);
    if (m_sameRow >= kMaxSameRow) {
        Fail("level " + std::to_string(m_current.level) + ": the bubble at screen (" +
             std::to_string(static_cast<int>(row.front().screen.x)) + ", " +
             std::to_string(static_cast<int>(row.front().screen.y)) + ") does not pop");
        return;
    }
    if (m_sameRow > 0) {
        for (const Target& t : row) m_pointer.Press(t.screen).Release();
    } else {
        m_pointer.Press(row.front().screen);
        const std::size_t step = static_cast<std::size_t>(m_options.bubblesPerFrame);
        for (std::size_t i = step; i < row.size(); i += step) m_pointer.MoveTo(row[i].screen);
        if ((row.size() - 1) % step != 0) m_pointer.MoveTo(row.back().screen);
        m_pointer.Release();
    }
    m_wait = 1;
}

bool AutoPlayer::GrabPoint(ContainerPopIt& piece, Engine::Camera& camera, glm::vec2& point) const {
    std::vector<glm::vec3> candidates;
    for (const auto& partHandle : piece.PopItControllers()) {
        const PopItController* part = partHandle.Get();
        if (!part) continue;
        for (const auto& bubble : part->ListPopItItems()) {
            if (bubble) candidates.push_back(bubble->GetTransform().Position());
        }
        candidates.push_back(part->GetTransform().Position());
    }
    candidates.push_back(piece.GetTransform().Position());
    for (const glm::vec3& world : candidates) {
        const glm::vec2 screen(camera.WorldToScreenPoint(world));
        Engine::RaycastHit hit;
        if (Engine::Physics::Raycast(camera.ScreenPointToRay(screen), hit) && hit.gameObject &&
            hit.gameObject->GetComponentInParent<ContainerPopIt>() == &piece) {
            point = screen;
            return true;
        }
    }
    return false;
}

glm::vec3 AutoPlayer::DropPoint(ContainerPopIt& piece) {
    const glm::vec3 finish = piece.FinishPosition();
    const ContainerZone* zone = piece.GetContainerZone();
    if (!zone) return finish;
    glm::vec3 nearest = finish;
    float best = std::numeric_limits<float>::max();
    for (const auto& cellHandle : zone->ZoneItems()) {
        const ZoneItem* cell = cellHandle.Get();
        const Engine::BoxCollider* box = cell ? cell->BoxCollider() : nullptr;
        if (!box) continue;
        const Engine::Transform& t = cell->GetTransform();
        const glm::vec3 centre = t.TransformPoint(box->Center());
        const glm::vec3 half = 0.5f * glm::abs(box->Size() * t.LossyScale());
        // Well inside, so the release ray cannot graze the edge.
        if (std::abs(finish.x - centre.x) < 0.8f * half.x && std::abs(finish.y - centre.y) < 0.8f * half.y) {
            return finish;
        }
        const float d = glm::length(glm::vec2(finish) - glm::vec2(centre));
        if (d < best) {
            best = d;
            nearest = {centre.x, centre.y, finish.z};
        }
    }
    return nearest;
}

float AutoPlayer::DragDepth(Engine::Camera& camera) const {
    const PlayerController* controller = m_controller.Get();
    return controller ? camera.WorldToScreenPoint(controller->GetTransform().Position()).z : 0.0f;
}
