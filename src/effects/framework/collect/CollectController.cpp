/*
 * Launches pooled items and moves each one along its path with a routine of its own.
 * ResourceFlight makes one shared Flight record, takes the items from the pool and starts Fly for
 * each; Fly waits, sets the item's state every frame and returns it to the pool. A Report in each
 * routine passes the outcome to the flight's callback and keeps m_itemsInFlight in step. Since a
 * pooled item can be relaunched while an older routine still runs, Fly compares launch counts
 * before it touches the item.
 */
#include "effects/framework/collect/CollectController.h"

#include <exception>
#include <string>

#include "effects/framework/collect/PoolCollectElements.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/routines/Routines.h"
#include "engine/services/ServiceContainer.h"
#include "engine/time/Time.h"
#include "engine/ui/UiComponentTypes.h"

namespace Quillmont::Core::Effects::CollectEffect {

namespace {
// Exists for its initialiser, which registers the component type under its name during static
// initialisation.
[[maybe_unused]] const bool kRegistered = [] {
    Engine::UiComponentTypes::Add<CollectController>("CollectController", {});
    return true;
}();
}  // namespace

// One item's report to its flight, made exactly once: by the routine when the item lands or is
// abandoned, else by the routine's end however it ends (stopped, its controller gone).
class CollectController::Report {
public:
    Report(Engine::Handle<CollectController> controller, std::shared_ptr<Flight> flight)
        : m_controller(std::move(controller)), m_flight(std::move(flight)) {}
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;
    // The report lives in the routine's frame, so destroying the frame early still reports; after
    // Land or Abandon this does nothing.
    ~Report() { Abandon(); }

    void Land() {
        if (m_done) return;
        m_done = true;
        Flight& flight = *m_flight;
        // With 4 items launched, the first landing leaves 3 in the air and reports 1 - 3/4 = 0.25;
        // the fourth reports 1.
        flight.animCount -= 1;
        const float share = flight.startAnimCount > 0 ? 1.0f - static_cast<float>(flight.animCount) /
                                                                   static_cast<float>(flight.startAnimCount)
                                                      : 1.0f;
        Call(share);
    }
    void Abandon() {
        if (m_done) return;
        m_done = true;
        Call(0.0f);
    }

private:
    void Call(float value) {
        // Lowered before the callback runs, so ItemsInFlight no longer counts this item there. If
        // the controller is gone, the count is skipped but the callback is still called.
        if (CollectController* controller = m_controller.Get()) controller->m_itemsInFlight -= 1;
        if (!m_flight->onAnimProgress) return;
        // Call can run from the destructor, where an escaping exception would end the program.
        try {
            m_flight->onAnimProgress(value);
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("CollectController: a flight's progress callback failed: ") +
                               e.what());
        }
    }

    Engine::Handle<CollectController> m_controller;
    std::shared_ptr<Flight> m_flight;
    bool m_done = false;
};

void CollectController::Inject(Engine::ServiceContainer& container) {
    // A pool given earlier through SetPool is kept; otherwise the container's pool comes before
    // one on the same object.
    if (!m_pool) m_pool = container.TryResolve<PoolCollectElements>();
    if (!m_pool) m_pool = GetComponent<PoolCollectElements>();
}

void CollectController::SetPool(PoolCollectElements* pool) {
    m_pool = pool;
}

PoolCollectElements* CollectController::Pool() const {
    // Looked up anew on each call, so a pool on the same object is found even before Inject has
    // run or after the stored one is gone.
    if (!m_pool) return GetComponent<PoolCollectElements>();
    return m_pool.Get();
}

void CollectController::ResourceFlight(CollectTypeFly typeFly, Engine::Transform& from, Engine::Transform& to,
                                       std::int64_t itemCount, const CollectConfig* collectConfig,
                                       const CollectItem::NewInfo* newInfo, ProgressCallback onAnimProgress) {
    auto flight = std::make_shared<Flight>();
    flight->objCount = itemCount;
    flight->onAnimProgress = std::move(onAnimProgress);
    flight->typeFly = typeFly;
    flight->animCount = 0;
    flight->startAnimCount = flight->objCount;
    // With nothing to launch, the callback is never called.
    if (flight->objCount <= 0) return;

    PoolCollectElements* pool = Pool();
    Engine::Transform* cameraTransform = nullptr;
    if (typeFly == CollectTypeFly::WorldToUi) {
        if (Engine::Camera* camera = Engine::Camera::Main()) cameraTransform = &camera->GetTransform();
    }
    Engine::Handle<CollectController> self(this);
    for (std::int64_t i = 0; i < flight->objCount; ++i) {
        CollectItem* item = pool ? pool->GetObjFromPool(PoolKind(typeFly), cameraTransform) : nullptr;
        // Counted before any Report exists, because each report takes one off again.
        ++m_itemsInFlight;
        flight->animCount += 1;
        if (!item || !IsActiveAndEnabled()) {
            // Nothing to fly (no pool, no template, or a controller that cannot run routines): the
            // item is abandoned at once, so its flight still ends.
            Report(self, flight).Abandon();
            continue;
        }
        item->SetIsPlaying(true);
        item->SetInfo(typeFly, from, to, collectConfig, newInfo);
        // The launch count is read after SetInfo and fixed for the routine, which later compares
        // the item against it.
        Engine::StartRoutine(*this,
                             Fly(self, Engine::Handle<CollectItem>(item), flight, item->LaunchCount()));
    }
}

// Static, with handles and the shared Flight taken by value, so the routine's frame holds what it
// needs even if the controller or the item is destroyed while it waits.
Engine::Routine CollectController::Fly(Engine::Handle<CollectController> self,
                                       Engine::Handle<CollectItem> item, std::shared_ptr<Flight> flight,
                                       std::uint64_t launch) {
    Report report(self, flight);
    const CollectTypeItem kind = PoolKind(flight->typeFly);
    const float duration = item->DelayTime();
    const float startWait = item->DelayStartTime();
    // Still this flight's item: a full pool may have relaunched it for a newer one.
    const auto ours = [&item, launch] { return item && item->LaunchCount() == launch; };
    // Call this only while ours() holds; otherwise it would take the item away from the newer
    // flight using it.
    const auto release = [&self, &item, kind] {
        if (CollectItem* it = item.Get()) {
            it->SetIsPlaying(false);
            if (CollectController* controller = self.Get()) {
                if (PoolCollectElements* pool = controller->Pool()) pool->ReturnToPool(*it, kind);
            }
        }
    };

    if (startWait > 0.0f) co_await Engine::Wait::Seconds(startWait);
    // The item may have been relaunched or destroyed during the wait. The start state is set
    // before the object is activated, so it does not show up at its previous place.
    if (ours()) {
        item->SetState(0.0f);
        item->GetGameObject().SetActive(true);
    }
    float elapsed = 0.0f;
    for (;;) {
        if (ours()) {
            if (item->ToDestroyed() || item->FromDestroyed()) {
                // If both ends are gone, the message for the target is the one logged.
                Engine::Log::Warning(item->ToDestroyed() ? kEndDestroyed : kFromDestroyed);
                release();
                report.Abandon();
                co_return;
            }
        } else if (!item) {
            report.Abandon();  // the item itself is gone
            co_return;
        }
        // An item taken over by a newer flight reaches this point too: its old routine only counts
        // down the time.
        if (elapsed >= duration) break;
        // The state is set before time is added, so the first pass shows 0. With a duration of 1 s
        // and frames of 0.25 s it gets 0, 0.25, 0.5 and 0.75, and the exact 1 follows after the
        // loop.
        if (ours()) item->SetState(elapsed / duration);
        elapsed += Engine::Time::DeltaTime();
        co_await Engine::Wait::NextFrame();
    }
    if (ours()) {
        item->SetState(1.0f);
        release();
    }
    // Comes after the release, so the item is already back in the pool when the callback runs.
    report.Land();
    co_await Engine::Wait::NextFrame();
}

}  // namespace Quillmont::Core::Effects::CollectEffect
