#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "effects/framework/collect/CollectItem.h"
#include "effects/framework/collect/CollectTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routines/Routine.h"
#include "engine/services/Injectable.h"

namespace Engine {
class JsonReader;
class Transform;
}  // namespace Engine

namespace Quillmont::Core::Effects::CollectEffect {

class CollectConfig;
class PoolCollectElements;

// Flies collectibles from one object to another: ResourceFlight launches a number of pooled items,
// each on a per-frame routine of this controller (game time).
//
// Every launched item reports to the callback of its own flight exactly once:
// - when it lands, with the flight's landed share (1 - in the air / launched), always above 0;
// - with 0 when its flight is abandoned: the source, the target or the item itself was destroyed,
//   or this controller went away before it landed.
// So whoever counts flights in the air (the level's crystals) can rely on each one ending. An item
// that a newer flight takes over (a full pool relaunches its first item) still ends its old flight
// when that flight's time is up, as a landing, without moving the item any more.
class CollectController final : public Engine::Component, public Engine::Injectable {
public:
    using ProgressCallback = std::function<void(float)>;

    // Template fields: none.
    void Read(Engine::JsonReader& reader) { (void)reader; }
    void Inject(Engine::ServiceContainer& container) override;
    void SetPool(PoolCollectElements* pool);
    PoolCollectElements* Pool() const;

    // Launches itemCount items; config none: each item's default; newInfo none: the items' own look.
    void ResourceFlight(CollectTypeFly typeFly, Engine::Transform& from, Engine::Transform& to,
                        std::int64_t itemCount, const CollectConfig* collectConfig = nullptr,
                        const CollectItem::NewInfo* newInfo = nullptr, ProgressCallback onAnimProgress = {});

    // Items launched and not yet reported, over all flights.
    int ItemsInFlight() const { return m_itemsInFlight; }

    static constexpr const char* kEndDestroyed = " endObject Was destroyed in animation";
    static constexpr const char* kFromDestroyed = " fromObject Was destroyed in animation";

private:
    // One ResourceFlight's own numbers, shared by its items.
    struct Flight {
        int animCount = 0;
        std::int64_t startAnimCount = 0;
        std::int64_t objCount = 0;
        ProgressCallback onAnimProgress;
        CollectTypeFly typeFly = CollectTypeFly::UiToUi;
    };
    class Report;

    static CollectTypeItem PoolKind(CollectTypeFly typeFly) {
        return typeFly == CollectTypeFly::UiToUi ? CollectTypeItem::Ui : CollectTypeItem::World;
    }
    static Engine::Routine Fly(Engine::Handle<CollectController> self, Engine::Handle<CollectItem> item,
                               std::shared_ptr<Flight> flight, std::uint64_t launch);

    Engine::Handle<PoolCollectElements> m_pool;
    int m_itemsInFlight = 0;
};

}  // namespace Quillmont::Core::Effects::CollectEffect
