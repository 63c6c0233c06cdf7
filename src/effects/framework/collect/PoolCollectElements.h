#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "effects/framework/collect/CollectTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/services/Injectable.h"

namespace Engine {
class JsonReader;
class Template;
class Transform;
}  // namespace Engine

namespace Quillmont::Core::Effects::CollectEffect {

class CollectItem;

// The flying items: one pool of UI items and one of world items, each made from its template
// under its idle parent. A request takes the first item not in flight; when every item of a full
// pool flies, the first one is relaunched rather than a new one made. Items are never destroyed.
class PoolCollectElements final : public Engine::Component, public Engine::Injectable {
public:
    static constexpr int kDefaultCount = 30;

    struct PoolCollectProtoInfo {
        std::shared_ptr<const Engine::Template> m_protoElement;
        Engine::Handle<Engine::Transform> m_parent;
        int m_maxCount = kDefaultCount;
        int m_startCount = kDefaultCount;
        std::vector<Engine::Handle<CollectItem>> PoolObj;
        std::vector<Engine::Handle<CollectItem>> OutPool;
        std::optional<std::string> parentPath;  // from a template, found when created
    };

    // Template fields: "ui" and "world", each {"proto": template path, "parent": path from this
    // object ("" for itself), "maxCount", "startCount"}.
    void Read(Engine::JsonReader& reader);

    PoolCollectProtoInfo& ProtoInfo(CollectTypeItem type) {
        return type == CollectTypeItem::Ui ? m_protoUiInfo : m_protoWorldInfo;
    }

    // The container calls it right after injection.
    void OnAfterInjection() override { CreateStartElements(); }
    void CreateStartElements();
    void CreateItems(CollectTypeItem type);
    CollectItem* CreateItem(PoolCollectProtoInfo& info);
    // Null only when the kind has no template.
    CollectItem* GetObjFromPool(CollectTypeItem type, Engine::Transform* newParent);
    void ReturnToPool(CollectItem& item, CollectTypeItem type);

protected:
    void OnCreated() override;

private:
    void ResolveParents();

    PoolCollectProtoInfo m_protoUiInfo;
    PoolCollectProtoInfo m_protoWorldInfo;
};

}  // namespace Quillmont::Core::Effects::CollectEffect
