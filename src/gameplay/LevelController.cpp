/*
 * Runs a level from its first frame to its end, driven mostly by world events. The first frame
 * either grows the pieces in as a puzzle or puts them in their finished places; landings then
 * arrive through OnCompleteMerge, which regroups pieces under the anchor, and IsAllUseZones opens
 * the pop phase when the last zone is filled. Pops feed the combo chain, and CheckAllPopItItems
 * latches completion once. A normal level then settles by itself, while a bonus level ends through
 * the event chosen in OnCreated. Pieces are held by handle, so loops over them test each one
 * before use.
 */
#include "gameplay/LevelController.h"

#include <limits>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "core/PlayerData.h"
#include "core/game/DataManager.h"
#include "engine/assets/Assets.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routines/Routines.h"
#include "engine/tasks/Tasks.h"
#include "engine/time/Time.h"
#include "engine/tweens/Tweens.h"
#include "gameplay/CameraManager.h"
#include "gameplay/ContainerPopIt.h"
#include "gameplay/ContainerZone.h"
#include "gameplay/JellyAnimation.h"
#include "gameplay/LevelAnimation.h"
#include "gameplay/LevelBonusController.h"
#include "gameplay/LevelLayout.h"
#include "gameplay/LevelManager.h"
#include "gameplay/LevelZone.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PopItItem.h"
#include "platform/AudioManager.h"
#include "platform/GameAnalytics.h"
#include "platform/SDKManager.h"
#include "platform/SoundData.h"
#include "progression/TypeStress.h"
#include "sdk/Brisko.h"

namespace {

// Chain lengths from which a pop raises grade 2, 1 or 0; Combo tests them from the highest down,
// so a pop raises one grade at most.
constexpr float kComboGrade2 = 10.0f;
constexpr float kComboGrade1 = 5.0f;
constexpr float kComboGrade0 = 3.0f;

// Runs on its own after Settle has returned, so it carries a handle to the manager instead of a
// pointer or the level itself.
Engine::Task<void> ShowSettlePanelLater(int milliseconds, Engine::Handle<LevelManager> spawnedBy) {
    co_await Engine::Tasks::Delay(milliseconds);
    // The manager that spawned the level; for a level played on its own, the scene's. Found, never
    // made: by now the scene may be gone, and a new manager would open the panel over nothing.
    LevelManager* manager = spawnedBy.Get();
    if (!manager) manager = Engine::Runtime::Current().FindObjectOfType<LevelManager>();
    if (manager) manager->ShowSettlePanel();
}

// Takes the list by value, because the routine goes on after PopAll has returned and must not
// depend on a reference. A piece that has gone is skipped but its pause still passes: 8 entries at
// 0.05 s take 0.4 s in total.
Engine::Routine PopAllRoutine(std::vector<Engine::Handle<ContainerPopIt>> pieces, float interval) {
    for (const Engine::Handle<ContainerPopIt>& piece : pieces) {
        if (piece) piece->PopItems();
        co_await Engine::Wait::Seconds(interval);
    }
}

}  // namespace

void LevelController::Init(LevelZone& levelZone, const std::vector<ContainerPopIt*>& containerPopIts,
                           Engine::Transform& completeDummy) {
    m_containerPopIts.clear();
    for (std::size_t i = 0; i < containerPopIts.size(); ++i) {
        ContainerPopIt* piece = containerPopIts[i];
        // A null piece still takes its place in the list, so that index i keeps matching zone i.
        m_containerPopIts.emplace_back(piece);
        ContainerZone* zone = levelZone.GetZoneItemToIndex(static_cast<int>(i));
        if (piece && zone) piece->Init(*zone);
    }
    m_completeDummy = completeDummy;
}

void LevelController::OnCreated() {
    m_subscriptions.Add(PlayerController::OnCompleteMerge.Subscribe(
        "OnCompleteMerge",
        [this](ContainerPopIt& piece, bool isEndMerge) { OnCompleteMerge(piece, isEndMerge); }));
    // Raised after each turn of a bonus level, so the pieces draw new clips for the restored side.
    m_subscriptions.Add(LevelBonusController::OnUpdatePopIt.Subscribe("InitSound", [this] { InitSound(); }));

    // Which event ends a bonus level; normal levels subscribe too, these only fire in bonus levels.
    // A level built with no data hub loaded (the level tools) takes a new hub's Base quietly.
    const TypeStress stress =
        Game::DataManager::Instance() ? Brisko::gameConfig().TypeStress() : TypeStress::Base;
    switch (stress) {
        case TypeStress::CenterBalance:
            m_subscriptions.Add(
                LevelBonusController::OnEndBonusLevel.Subscribe("EndLevel", [this] { EndLevel(); }));
            break;
        case TypeStress::Base:
            m_subscriptions.Add(OnEndBonusLevelBaseStress.Subscribe("EndLevel", [this] { EndLevel(); }));
            break;
        default:
            ThrowOutOfRange(stress);
    }

    m_subscriptions.Add(
        PopItItem::OnPopItem.Subscribe("Combo", [this](Engine::Transform& target) { Combo(target); }));
    // A zero window makes the first pop start a chain, since Combo continues one only while the
    // time is above zero.
    curComboCount = 0.0f;
    curComboTime = 0.0f;
}

// Draws without replacement from one pool of all bubbles, so a piece with more bubbles is likelier
// to hold crystals. A count of zero or less marks nothing.
void LevelController::InitCrystal() {
    if (m_countCrystal <= 0) return;
    std::vector<PopItItem*> pool;
    for (const Engine::Handle<ContainerPopIt>& piece : m_containerPopIts) {
        if (!piece) continue;
        for (PopItItem* bubble : piece->GetPopItItems()) {
            if (bubble) pool.push_back(bubble);
        }
    }
    if (static_cast<int>(pool.size()) < m_countCrystal) {
        Engine::Log::Warning("Level \"" + GetGameObject().Name() + "\" has " + std::to_string(pool.size()) +
                             " bubbles for " + std::to_string(m_countCrystal) +
                             " crystals; every bubble holds one");
    }
    for (int i = 0; i < m_countCrystal && !pool.empty(); ++i) {
        const int index = Engine::Random::Range(0, static_cast<int>(pool.size()));
        pool[static_cast<std::size_t>(index)]->InitCrystal();
        // Taking the drawn bubble out keeps it from being drawn twice; the loop also stops when
        // the pool is empty, so 3 bubbles and 5 crystals give 3 marked bubbles.
        pool.erase(pool.begin() + index);
    }
}

void LevelController::OnBeforeFirstFrame() {
    // Every bubble pops and settles with a tween and tilts the toy with a sequence; readied now,
    // a fast swipe over the whole level allocates nothing.
    Engine::Tweens::Prewarm(GetTransform(), LeftPopCount());
    if (const Game::DataManager* hub = Game::DataManager::Instance()) {
        if (PlayerData* player = hub->PlayerData(); player && player->Level() == 1) {
            // The tutorial points at pieces by their place in the list.
            for (std::size_t i = 0; i < m_containerPopIts.size(); ++i) {
                if (m_containerPopIts[i]) m_containerPopIts[i]->Index = static_cast<int>(i);
            }
        }
    }

    // Has to be set before the solved start below copies it into the count of filled zones.
    m_maxZones = static_cast<int>(m_containerPopIts.size());
    m_levelBonusController = GetComponent<LevelBonusController>();

    const BriskoGameConfig& config = Brisko::gameConfig();
    // Bonus and normal levels have separate switches for starting as a puzzle.
    const bool isPuzzle = IsBonusLevel() ? config.IsEnablePuzzleBonus() : config.IsEnablePuzzleBase();
    if (isPuzzle) {
        std::vector<Engine::Transform*> targets;
        for (const Engine::Handle<ContainerPopIt>& piece : m_containerPopIts) {
            if (piece) targets.push_back(&piece->GetTransform());
        }
        LevelManager* manager = GetLevelManager();
        LevelAnimation::TweenLevelGenerateLevelAnimation(targets,
                                                         manager ? manager->TakeGrowInDelay() : 0.0f);
    } else {
        // A solved start counts all zones as filled, so the placed count begins at its maximum.
        m_currentStateZone = m_maxZones;
        Engine::Transform* dummy = m_completeDummy.Get();
        // Without an anchor the pieces stay under the level: at the scene root they would outlive it.
        if (!dummy) LogNoMergeAnchor();
        for (const Engine::Handle<ContainerPopIt>& piece : m_containerPopIts) {
            if (!piece) continue;
            // The finished pose is taken before the piece goes under the anchor, and the squash
            // plays on the anchor after all have joined, so the toy moves as one.
            piece->SetFinishPosition();
            if (dummy) piece->GetTransform().SetParent(dummy);
        }
        if (dummy) LevelAnimation::TweenLevelCollectAnimation(*dummy);
    }

    InitSound();
    if (IsBonusLevel()) InitStressScale();
}

void LevelController::OnFrame() {
    // Stops falling once it is below zero, so an idle level doesn't keep lowering the timer.
    if (curComboTime >= 0.0f) curComboTime -= Engine::Time::DeltaTime();
}

const SoundData* LevelController::LevelSoundData() {
    if (!m_soundDataLoaded) {
        // Set before the load and kept apart from the pointer: a failed load leaves the pointer
        // null but isn't tried again at the next sound.
        m_soundDataLoaded = true;
        // A set that cannot be loaded is logged by the store with its path; the level then plays
        // the default sounds.
        if (!m_soundDataLevel.empty()) m_soundData = Engine::Assets::Load<SoundData>(m_soundDataLevel);
    }
    return m_soundData;
}

// Picks a clip per piece, not per bubble, so the bubbles of one piece share it. Runs at the first
// frame and again after each bonus turn.
void LevelController::InitSound() {
    const SoundData* levelSet = LevelSoundData();
    for (const Engine::Handle<ContainerPopIt>& piece : m_containerPopIts) {
        if (!piece) continue;
        // Without a clip of the level's own the bubbles keep the default pops.
        if (Engine::AudioClipPtr clip = SoundData::PickPieceSound(levelSet)) piece->InitSound(clip);
    }
}

// The sum over all pieces is the size of one side, which the bonus controller uses as its per-side
// count.
void LevelController::InitStressScale() {
    LevelBonusController* bonus = GetLevelBonusController();
    if (!bonus) return;
    int total = 0;
    for (const Engine::Handle<ContainerPopIt>& piece : m_containerPopIts) {
        if (piece) total += static_cast<int>(piece->GetPopItItems().size());
    }
    bonus->Init(total);
}

LevelBonusController* LevelController::GetLevelBonusController() const {
    // Taken at the first frame; asked for before it, the answer comes from the object itself.
    if (LevelBonusController* bonus = m_levelBonusController.Get()) return bonus;
    return GetComponent<LevelBonusController>();
}

int LevelController::GetCountMaxCrystal() const {
    if (const LevelBonusController* bonus = GetLevelBonusController()) {
        // The planned turns are used, not those left, so the limit stays fixed during play: 5
        // crystals and 4 turns give 5 * (4 + 1) = 25.
        return m_countCrystal * (bonus->CountRotate() + 1);
    }
    return m_countCrystal;
}

// The started count only grows and enforces the limit; the in-flight count falls again in
// EndCrystalFlight. A refused call changes neither, so it must not be paired with
// EndCrystalFlight.
bool LevelController::TryStartCrystal() {
    if (m_crystalsStarted >= GetCountMaxCrystal()) return false;
    ++m_crystalsStarted;
    ++m_crystalsInFlight;
    return true;
}

void LevelController::EndCrystalFlight() {
    // The test keeps the count from going below zero.
    if (m_crystalsInFlight > 0) --m_crystalsInFlight;
}

// Changes state despite its name: each call counts one more placed piece, so it must be called
// once per placement. With 6 pieces the sixth call shows the pops on all of them and returns true.
bool LevelController::IsAllUseZones() {
    m_currentStateZone += 1;
    if (m_currentStateZone >= m_maxZones) {
        for (const Engine::Handle<ContainerPopIt>& piece : m_containerPopIts) {
            if (piece) piece->ShowPop();
        }
    }
    return m_currentStateZone >= m_maxZones;
}

// Lets go of the previous group, builds the new one from the landed piece and its neighbours, puts
// it under the anchor and animates the anchor, so the whole group moves together. Without an
// anchor it logs and leaves the pieces as they are.
void LevelController::OnCompleteMerge(ContainerPopIt& containerPopIt, bool isEndMerge) {
    Engine::Transform* dummy = m_completeDummy.Get();
    if (!dummy) {
        LogNoMergeAnchor();
        return;
    }
    // The last landing's wobble ends before the groups move: pieces leave and join the anchor
    // keeping their world pose, so an anchor caught mid-wobble would shift and squash them for good
    // when the wobble puts it back at its rest scale.
    JellyAnimation::Complete();
    for (const Engine::Handle<ContainerPopIt>& piece : m_listMerge) {
        if (!piece) continue;
        piece->NullNearest();
        // The old group goes to the anchor's own parent, so the coming animation no longer moves
        // it. A piece that also belongs to the new group is put back under the anchor below.
        piece->GetTransform().SetParent(dummy->Parent());
        piece->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }

    std::vector<ContainerPopIt*> group{&containerPopIt};
    // Starts with the landed piece, so it isn't added again if its own neighbour list names it,
    // and a neighbour listed twice joins once. The landed piece stays first in the merge order.
    std::unordered_set<const ContainerPopIt*> seen{&containerPopIt};
    for (ContainerPopIt* piece : containerPopIt.GetIdUseNearestPartsPopIt()) {
        if (piece && seen.insert(piece).second) group.push_back(piece);
    }
    m_listMerge.clear();
    for (ContainerPopIt* piece : group) {
        m_listMerge.emplace_back(piece);
        piece->GetTransform().SetParent(dummy);
    }

    // The animation may finish after the anchor or the piece has gone, so the callback holds
    // handles and tests them.
    Engine::Handle<Engine::Transform> dummyHandle(dummy);
    Engine::Handle<Engine::Transform> landed(&containerPopIt.GetTransform());
    // The flag is ignored because both outcomes need the rest scale. The collect animation can
    // report twice, true and then false, and setting the scale to 1 again changes nothing.
    auto onFinished = [dummyHandle, landed](bool) {
        if (dummyHandle) dummyHandle->SetLocalScale(glm::vec3(1.0f));
        if (landed) landed->SetLocalScale(glm::vec3(1.0f));
    };
    AudioManager* audio = AudioManager::Instance();
    if (isEndMerge) {
        // Measured before the collect animation starts, so its swelling doesn't enlarge the box
        // the camera frames.
        FocusCameraOnToy();
        LevelAnimation::TweenLevelCollectAnimation(*dummy, onFinished);
        if (audio) audio->PlaySoundPopItMergeFinal(LevelSoundData());
    } else {
        JellyAnimation::TweenJellyFallAnimation(*dummy, onFinished, glm::vec3(0.0f));
        if (audio) audio->PlaySoundPopItMerge(LevelSoundData());
    }
}

// With pops less than ComboTime apart, the first starts the chain, the 3rd and 4th raise grade 0,
// the 5th to 9th grade 1, and the 10th and 11th grade 2. Each pop that continues the chain opens
// the window afresh.
void LevelController::Combo(Engine::Transform& target) {
    (void)target;
    if (curComboTime > 0.0f) {
        curComboCount += 1.0f;
        bool restart = false;
        if (curComboCount >= kComboGrade2) {
            OnCombo.Invoke(2);
            // The 11th pop still raises grade 2 but then falls through and counts as the first of
            // a new chain, so the next grade 0 comes at the 13th.
            restart = curComboCount > kComboGrade2;
        } else if (curComboCount >= kComboGrade1) {
            OnCombo.Invoke(1);
        } else if (curComboCount >= kComboGrade0) {
            OnCombo.Invoke(0);
        }
        if (!restart) {
            curComboTime = ComboTime;
            return;
        }
    }
    // Reached by a pop after the window has closed or by the one that overflows the chain; the
    // count starts at 1 because this pop belongs to the new chain.
    curComboCount = 1.0f;
    OnExitCombo.Invoke();
    curComboTime = ComboTime;
}

bool LevelController::CheckAllPopItItems() {
    int cleared = 0;
    for (const Engine::Handle<ContainerPopIt>& piece : m_containerPopIts) {
        if (piece && piece->IsAllPopItItems()) ++cleared;
    }
    if (cleared < static_cast<int>(m_containerPopIts.size()) || m_isEndLevel) return false;

    // Latched before the events go out, so a handler that asks again gets false and completion
    // isn't reported twice.
    m_isEndLevel = true;
    // Stays 0, and is sent as "0", when there is no data hub or no player data.
    int level = 0;
    if (const Game::DataManager* hub = Game::DataManager::Instance()) {
        if (PlayerData* player = hub->PlayerData()) level = player->Level();
    }
    GameAnalytics::AnalyticsCompleteLevel();
    if (SDKManager* sdk = SDKManager::Find()) sdk->FinishLevelEvents(std::to_string(level));
    OnCompleteLevelEvents.Invoke(std::to_string(level));

    // A bonus level doesn't settle here: CenterBalance launches the stress again after half a
    // second, and Base waits for its own end event. A normal level goes straight to the settle
    // stage.
    if (LevelBonusController* bonus = GetLevelBonusController()) {
        const TypeStress stress = Brisko::gameConfig().TypeStress();
        switch (stress) {
            case TypeStress::CenterBalance:
                bonus->LaunchStress(0.5f);
                break;
            case TypeStress::Base:
                break;
            default:
                ThrowOutOfRange(stress);
        }
    } else {
        Settle();
    }
    return true;
}

// Puts the eight corners of each mesh's local box through its world matrix and keeps the extremes
// of x and y. For a rotated mesh the result can be larger than the visible shape, because box
// corners are used and not vertices.
Engine::Bounds2D LevelController::ToyBounds() const {
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Engine::Handle<ContainerPopIt>& piece : m_containerPopIts) {
        if (!piece) continue;
        for (const Engine::MeshRenderer* renderer :
             piece->GetGameObject().GetComponentsInChildren<Engine::MeshRenderer>()) {
            if (!renderer->GetMesh()) continue;
            const Engine::Bounds& box = renderer->GetMesh()->GetBounds();
            const glm::mat4& world = renderer->GetTransform().LocalToWorldMatrix();
            for (int corner = 0; corner < 8; ++corner) {
                // The three low bits of the corner number choose the signs: corner 5 is binary
                // 101, so it lies at +x, -y, +z from the centre.
                const glm::vec3 local =
                    box.center + box.extents * glm::vec3(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                                                         corner & 4 ? 1.0f : -1.0f);
                const glm::vec2 p(world * glm::vec4(local, 1.0f));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        }
    }
    // With no mesh found, lo still holds the largest float and hi the lowest, so the test fails
    // and an empty box is returned. A box without width also counts as empty.
    if (!(hi.x > lo.x)) return {};
    return {lo, hi};
}

void LevelController::FocusCameraOnToy() {
    CameraManager* cameras = CameraManager::Instance();
    const Engine::Bounds2D toy = ToyBounds();
    // An empty box gives the camera nothing to frame, so it stays where it is.
    if (!cameras || toy.Empty()) return;
    cameras->TweenFocus(toy, LevelLayout::kPieceZ);
}

void LevelController::LogNoMergeAnchor() const {
    Engine::Log::Error("Level \"" + GetGameObject().Name() + "\" has no merge anchor");
}

void LevelController::PlayWinSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundPopItWin(LevelSoundData());
}

void LevelController::SetLevelManager(LevelManager* levelManager) {
    m_levelManager = Engine::Handle<LevelManager>(levelManager);
}

void LevelController::Settle() {
    PlayWinSound();
    OnEndLevel.Invoke(EndLevelEvent::Stage::Settle);
    // The task is left to run by itself, so Settle returns at once and the panel follows after the
    // delay.
    ShowSettlePanelLater(kSettlePanelDelayMs, m_levelManager).Forget();
}

// Listeners get the end stage before the win sound starts, the reverse of the order in Settle.
void LevelController::EndLevel() {
    OnEndLevel.Invoke(EndLevelEvent::Stage::End);
    PlayWinSound();
}

Engine::RoutineHandle LevelController::PopAll() {
    // The routine gets its own copy of the handles, so later changes to the level's list don't
    // affect a run in progress.
    return Engine::StartRoutine(*this, PopAllRoutine(m_containerPopIts, kPopAllInterval));
}

// Adds up the pieces' use counts; the first frame also uses the sum to decide how many tweens to
// prepare.
int LevelController::LeftPopCount() const {
    int left = 0;
    for (const Engine::Handle<ContainerPopIt>& piece : m_containerPopIts) {
        if (piece) left += piece->UseCount();
    }
    return left;
}

int LevelController::BonusLeftPopCount() const {
    const LevelBonusController* bonus = GetLevelBonusController();
    return bonus ? bonus->BonusLeftPopCount() : 0;
}
