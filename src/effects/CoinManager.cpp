/*
 * Turns popped crystal bubbles and reward batches into flights towards the current coin panel, and
 * keeps the counts that tell whether any are still under way. Level crystals and batch crystals
 * share one launch path, which raises m_inAir and wraps the caller's landing step in a callback
 * that lowers it again. A level crystal pays in that landing step, a batch before its first
 * launch. Callbacks and the batch task hold handles, because the manager, the level or the origin
 * can be destroyed while a crystal flies.
 */
#include "effects/CoinManager.h"

#include <utility>

#include "core/PlayerData.h"
#include "core/game/DataManager.h"
#include "effects/EffectsSpawner.h"
#include "effects/framework/collect/CollectController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/services/ServiceContainer.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/LevelController.h"
#include "gameplay/PopItItem.h"
#include "platform/AudioManager.h"
#include "progression/TypeVersion.h"
#include "screens/UiDataConfig.h"
#include "sdk/Brisko.h"

using Quillmont::Core::Effects::CollectEffect::CollectController;
using Quillmont::Core::Effects::CollectEffect::CollectTypeFly;

namespace {

// In this variant nothing is flown, yet credits are still paid: SpawnCrystal lands at once,
// SpawnCrystal2 returns after crediting, and IsFlight is false even while the spawner animates.
bool WithoutCurrency() {
    return Brisko::gameConfig().TypeVersion() == TypeVersion::WithoutCurrency;
}

// Falls back to 1 without a hub or config, so a level crystal still has a value.
int CoinValue() {
    const Game::DataManager* hub = Game::DataManager::Instance();
    const UI::UiDataConfig* config = hub ? hub->UiDataConfig() : nullptr;
    return config ? config->CoinValue() : 1;
}

void AddCrystals(int value) {
    Game::DataManager* hub = Game::DataManager::Instance();
    if (PlayerData* player = hub ? hub->PlayerData() : nullptr) player->AddCrystals(value);
}

void PlayCrystalSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundPopItCrystal();
}

}  // namespace

void CoinManager::Bind(Engine::ServiceContainer& container) {
    container
        .BindFromTemplate<CoinManager>([](Engine::Runtime& runtime) -> Engine::GameObject& {
            Engine::GameObject& object = runtime.CreateGameObject("Game Effects");
            object.AddComponent<EffectsSpawner>();
            object.AddComponent<CoinManager>();
            return object;
        })
        .NonLazy();
    container.BindAlongside<EffectsSpawner, CoinManager>();
}

void CoinManager::Inject(Engine::ServiceContainer& container) {
    // Fills only an empty pointer, so a controller set beforehand through SetCollectController
    // stays. If none resolves, Launch lands each crystal immediately.
    if (!m_collectController) m_collectController = container.TryResolve<CollectController>();
}

void CoinManager::OnEnabled() {
    if (!m_effectsSpawner)
        m_effectsSpawner = Engine::Handle<EffectsSpawner>(GetGameObject().GetComponent<EffectsSpawner>());
    // The callback captures a bare `this`, so OnDisabled has to drop the subscription.
    m_onSpawnCrystal =
        PopItItem::OnSpawnCrystal.Subscribe([this](Engine::GameObject& bubble) { SpawnCrystal(bubble); });
}

void CoinManager::OnDisabled() {
    m_onSpawnCrystal.Reset();
}

void CoinManager::SetCoinPanel(Engine::Transform* panel) {
    // Null clears the panel, and later launches then land at once. Crystals already flying keep
    // the end object they were given.
    m_coinPanel = panel ? Engine::Handle<Engine::Transform>(panel) : Engine::Handle<Engine::Transform>();
}

void CoinManager::SetEffectsSpawner(EffectsSpawner* spawner) {
    m_effectsSpawner = spawner ? Engine::Handle<EffectsSpawner>(spawner) : Engine::Handle<EffectsSpawner>();
}

// Leaves m_inAir and m_spawningBatches alone: flights and batches under way still lower them, so
// zeroing here would send them negative.
void CoinManager::Reset() {
    m_onStartFly.Clear();
    m_crystalsCounter = 0;
}

bool CoinManager::IsFlight() const {
    if (WithoutCurrency()) return false;
    const EffectsSpawner* spawner = m_effectsSpawner.Get();
    // The batch count covers the gaps inside a batch, when the crystals launched so far may all
    // have landed and m_inAir is 0 although more will follow.
    return (spawner && spawner->IsInAnimation()) || m_inAir > 0 || m_spawningBatches > 0;
}

void CoinManager::SpawnCrystal(Engine::GameObject& from) {
    LevelController* level = from.GetComponentInParent<LevelController>();
    // The level counts its pay-out: past its maximum a bubble gets no crystal.
    if (level && !level->TryStartCrystal()) return;
    Engine::Handle<LevelController> levelHandle =
        level ? Engine::Handle<LevelController>(level) : Engine::Handle<LevelController>();
    if (WithoutCurrency()) {
        // Goes through the normal landing step, so the EndCrystalFlight that pairs with
        // TryStartCrystal still happens.
        CheckCrystalsInFlight(levelHandle);
        return;
    }
    ++m_crystalsCounter;
    PlayCrystalSound();
    // Raised before Launch, which may land the crystal within the call; listeners thus hear the
    // start before the end.
    m_onStartFly.Invoke();
    Engine::Handle<CoinManager> self(this);
    Launch(from, [self, levelHandle] {
        if (CoinManager* coins = self.Get()) coins->CheckCrystalsInFlight(levelHandle);
    });
}

// Pays first, then closes the flight in the level, then tells listeners, who therefore run after
// the credit. A level that is gone is skipped, but the crystal still pays.
void CoinManager::CheckCrystalsInFlight(Engine::Handle<LevelController> level) {
    AddCrystals(CoinValue());
    if (LevelController* l = level.Get()) l->EndCrystalFlight();
    m_onAnyCoinEndFly.Invoke();
}

void CoinManager::CheckCrystalsInFlight2() {
    m_onAnyCoinEndFly.Invoke();
}

void CoinManager::SpawnCrystal2(Engine::GameObject& from, int coins, int count, int timeMs) {
    // Comes before the count check, so a batch of 0 crystals still pays its coins.
    AddCrystals(coins);
    Engine::Log::Info("CoinManager: a batch of " + std::to_string(count) + " crystals for " +
                      std::to_string(coins));
    if (count <= 0 || WithoutCurrency()) return;
    ++m_spawningBatches;
    SpawnBatch(Engine::Handle<CoinManager>(this), Engine::Handle<Engine::GameObject>(&from), count, timeMs)
        .Forget();
}

// Static, with handles copied into the task, so nothing relies on `this` after a wait. The loop
// tests both handles again after each delay. With count 3 and timeMs 100, launches come at about
// 0, 100 and 200 ms, with no wait after the last.
Engine::Task<void> CoinManager::SpawnBatch(Engine::Handle<CoinManager> self,
                                           Engine::Handle<Engine::GameObject> from, int count, int timeMs) {
    for (int i = 0; i < count && self && from; ++i) {
        PlayCrystalSound();
        self->m_onStartFly.Invoke();
        self->Launch(*from, [self] {
            if (CoinManager* coins = self.Get()) coins->CheckCrystalsInFlight2();
        });
        if (i + 1 < count) co_await Engine::Tasks::Delay(timeMs);
    }
    // An origin gone mid-batch ends the batch: what it credited stays, nothing waits for the rest.
    if (self) --self->m_spawningBatches;
}

// Returns false when the crystal landed inside the call, true when a flight was started.
bool CoinManager::Launch(Engine::GameObject& from, std::function<void()> landed) {
    ++m_inAir;
    Engine::Handle<CoinManager> self(this);
    auto land = [self, landed = std::move(landed)](float) {
        // Lowered before `landed` runs, so a landing listener that asks IsFlight no longer finds
        // this crystal counted.
        if (CoinManager* coins = self.Get()) --coins->m_inAir;
        landed();
    };
    Engine::Transform* panel = m_coinPanel.Get();
    if (!m_collectController || !panel) {
        // Nowhere to fly to: the crystal lands at once.
        land(1.0f);
        return false;
    }
    Engine::Runtime& rt = GetRuntime();
    auto* panelRect = panel->GetGameObject().GetComponent<Engine::RectTransform>();
    if (panelRect && from.GetComponent<Engine::RectTransform>()) {
        // From a screen to a screen (the settle reward, a combo banner, the customize panel's
        // advert): the crystal flies in the UI layer, over every screen, where a crystal of the
        // world would pass under the screen it leaves from.
        Engine::Transform& end = Engine::RectTransform::Create("Crystal End", *panelRect).GetTransform();
        m_collectController->ResourceFlight(CollectTypeFly::UiToUi, from.GetTransform(), end, 1, nullptr,
                                            nullptr, std::move(land));
        rt.Destroy(end.GetGameObject(), kFlightObjectsLife);
        return true;
    }
    // The flight starts from a separate object at a copied position, so it does not depend on the
    // bubble staying alive or in place.
    Engine::GameObject& start = rt.CreateGameObject("Crystal Start");
    start.GetTransform().SetPosition(from.GetTransform().Position() - glm::vec3(0, 0, kTowardsCamera));
    Engine::Transform* end = nullptr;
    if (auto* rect = panel->GetGameObject().GetComponent<Engine::RectTransform>()) {
        end = &Engine::RectTransform::Create("Crystal End", *rect).GetTransform();
    } else {
        end = &rt.CreateGameObject("Crystal End").GetTransform();
        end->SetParent(panel, false);
    }
    // Negative z is towards the camera, as with the start point, so the end sits at local z -40
    // under the panel.
    end->SetLocalPosition({0, 0, -kEndPointDistance});
    m_collectController->ResourceFlight(CollectTypeFly::WorldToUi, start.GetTransform(), *end, 1, nullptr,
                                        nullptr, std::move(land));
    rt.Destroy(start, kFlightObjectsLife);
    rt.Destroy(end->GetGameObject(), kFlightObjectsLife);
    return true;
}
