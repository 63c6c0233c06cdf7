#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "engine/services/Injectable.h"
#include "engine/tasks/Task.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Quillmont::Core::Effects::CollectEffect {
class CollectController;
}

class EffectsSpawner;
class LevelController;

// Crystals that fly to the crystal icon of the screen that is showing and are credited to the
// player: one a popped crystal bubble (credited when it lands, up to the level's maximum) and
// batches from the combos and the screens (credited at once, flown for show).
//
// The screens wait on IsFlight before they hand over. It counts the crystals really in the air
// (every started crystal reports its landing exactly once, landed or abandoned) and the batches
// still spawning, so it falls back to false whatever happens to a flight: a batch whose origin
// goes mid-spawn, or a level with nothing to fly, leaves nothing waiting.
class CoinManager final : public Engine::Component, public Engine::Injectable {
public:
    // Distance of a flight's end point in front of the crystal icon.
    static constexpr float kEndPointDistance = 40.0f;
    // A crystal starts this far in front of its origin, towards the camera.
    static constexpr float kTowardsCamera = 0.25f;
    // The temporary ends of a flight live this long, so every flight has ended by then.
    static constexpr float kFlightObjectsLife = 1.5f;

    // Binds the game's crystal flights and win effect: one "Game Effects" object carrying a
    // CoinManager and an EffectsSpawner, made when first asked for.
    static void Bind(Engine::ServiceContainer& container);

    void Inject(Engine::ServiceContainer& container) override;

    // A new count starts: drops every OnStartFly listener.
    void Reset();
    // One level crystal from a popped crystal bubble, unless the level has paid its maximum.
    void SpawnCrystal(Engine::GameObject& from);
    // Credits `coins` at once and flies `count` crystals from `from`, `timeMs` apart.
    void SpawnCrystal2(Engine::GameObject& from, int coins, int count, int timeMs);

    bool IsFlight() const;
    // Crystals launched and not yet landed.
    int CrystalsInAir() const { return m_inAir; }
    int SpawningBatches() const { return m_spawningBatches; }

    Engine::Transform* CoinPanel() const { return m_coinPanel.Get(); }
    void SetCoinPanel(Engine::Transform* panel);
    void SetEffectsSpawner(EffectsSpawner* spawner);
    void SetCollectController(Quillmont::Core::Effects::CollectEffect::CollectController* controller) {
        m_collectController = controller;
    }

    // A crystal leaves; a crystal lands (after its credit).
    Engine::Event<>& OnStartFly() { return m_onStartFly; }
    Engine::Event<>& OnAnyCoinEndFly() { return m_onAnyCoinEndFly; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    static Engine::Task<void> SpawnBatch(Engine::Handle<CoinManager> self,
                                         Engine::Handle<Engine::GameObject> from, int count, int timeMs);
    // Launches one crystal from `from` to the icon; `landed` runs once when it lands or is abandoned.
    bool Launch(Engine::GameObject& from, std::function<void()> landed);
    // Landings: a level crystal is credited here; a batch crystal was credited at its start.
    void CheckCrystalsInFlight(Engine::Handle<LevelController> level);
    void CheckCrystalsInFlight2();

    Quillmont::Core::Effects::CollectEffect::CollectController* m_collectController = nullptr;
    Engine::Handle<EffectsSpawner> m_effectsSpawner;
    Engine::Handle<Engine::Transform> m_coinPanel;
    int m_crystalsCounter = 0;
    int m_inAir = 0;
    int m_spawningBatches = 0;
    Engine::Event<> m_onStartFly;
    Engine::Event<> m_onAnyCoinEndFly;
    Engine::Subscription m_onSpawnCrystal;
};
