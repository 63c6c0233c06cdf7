/*
 * Keeps two separate pools of CollectItem objects and lends items out by kind. After injection the
 * start items are made inactive; GetObjFromPool then picks an idle one, makes one or takes over a
 * busy one, and ReturnToPool hides it again. PoolObj holds every living item, lent out or not,
 * while OutPool lists those lent out. Whether an item is free is decided by its IsPlaying flag
 * alone, which the borrower must set and clear.
 */
#include "effects/framework/collect/PoolCollectElements.h"

#include <algorithm>

#include "effects/framework/collect/CollectItem.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/UiComponentTypes.h"

namespace Quillmont::Core::Effects::CollectEffect {

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    Engine::UiComponentTypes::Add<PoolCollectElements>("PoolCollectElements", {"ui", "world"});
    return true;
}();

// Fields left out keep the values the info already has. The parent is stored only as a path here,
// because the objects it leads to are looked up later by ResolveParents.
void ReadProto(const Engine::JsonReader& reader, PoolCollectElements::PoolCollectProtoInfo& info) {
    Engine::UiComponentTypes::CheckKeys(reader, {"proto", "parent", "maxCount", "startCount"});
    if (auto proto = reader.Optional("proto"))
        info.m_protoElement = Engine::Assets::TemplateReference(*proto);
    if (auto parent = reader.Optional("parent")) info.parentPath = parent->String();
    if (auto max = reader.Optional("maxCount")) {
        info.m_maxCount = max->Int();
        if (info.m_maxCount < 1) max->Fail("a pool size of at least 1");
    }
    if (auto start = reader.Optional("startCount")) {
        info.m_startCount = start->Int();
        if (info.m_startCount < 0) start->Fail("a count of 0 or more");
    }
}

}  // namespace

void PoolCollectElements::Read(Engine::JsonReader& reader) {
    if (auto ui = reader.Optional("ui")) ReadProto(*ui, m_protoUiInfo);
    if (auto world = reader.Optional("world")) ReadProto(*world, m_protoWorldInfo);
}

void PoolCollectElements::OnCreated() {
    ResolveParents();
}

// Each path is used up once resolved, so repeated calls are cheap and a wrong path is logged once.
// CreateItem calls this too, so items get the right parent even if they are made before OnCreated
// has run.
void PoolCollectElements::ResolveParents() {
    for (PoolCollectProtoInfo* info : {&m_protoUiInfo, &m_protoWorldInfo}) {
        if (!info->parentPath) continue;
        Engine::Transform* parent = Engine::UiComponentTypes::FindRelative(GetTransform(), *info->parentPath);
        if (!parent) {
            Engine::Log::Error(GetGameObject().Name() + ": parent \"" + *info->parentPath +
                               "\" leads to no object; its items wait under the pool");
        }
        info->m_parent = parent ? parent : &GetTransform();
        info->parentPath.reset();
    }
}

void PoolCollectElements::CreateStartElements() {
    CreateItems(CollectTypeItem::Ui);
    CreateItems(CollectTypeItem::World);
}

void PoolCollectElements::CreateItems(CollectTypeItem type) {
    PoolCollectProtoInfo& info = ProtoInfo(type);
    if (!info.m_protoElement) return;
    for (int i = 0; i < info.m_startCount; ++i) {
        // A failure would repeat for every further item, so the first one ends the loop.
        if (!CreateItem(info)) return;
    }
}

CollectItem* PoolCollectElements::CreateItem(PoolCollectProtoInfo& info) {
    if (!info.m_protoElement) return nullptr;
    ResolveParents();
    // The pool's own transform stands in when no parent is set or the parent has been destroyed.
    Engine::Transform* parent = info.m_parent ? info.m_parent.Get() : &GetTransform();
    Engine::GameObject& object = GetRuntime().Instantiate(*info.m_protoElement, parent);
    auto* item = object.GetComponent<CollectItem>();
    if (!item) {
        Engine::Log::Error("PoolCollectElements: the template \"" + info.m_protoElement->Path() +
                           "\" has no CollectItem on its root; that pool stays empty");
        GetRuntime().Destroy(object);
        // Dropping the template makes later requests return null at once, without another instance
        // or another error.
        info.m_protoElement.reset();
        return nullptr;
    }
    info.PoolObj.emplace_back(item);
    // Items wait inactive, and GetObjFromPool does not activate them; that is left to the
    // borrower.
    object.SetActive(false);
    return item;
}

// Two calls in a row without SetIsPlaying(true) between them hand out the same item, since the
// search takes the first one that is not playing.
CollectItem* PoolCollectElements::GetObjFromPool(CollectTypeItem type, Engine::Transform* newParent) {
    PoolCollectProtoInfo& info = ProtoInfo(type);
    // Items can be destroyed along with a parent they were moved under. Dropping their handles
    // keeps the loop below from following a dead one and keeps them from counting towards the
    // maximum.
    std::erase_if(info.PoolObj, [](const Engine::Handle<CollectItem>& h) { return !h; });
    std::erase_if(info.OutPool, [](const Engine::Handle<CollectItem>& h) { return !h; });
    CollectItem* item = nullptr;
    for (const auto& handle : info.PoolObj) {
        if (!handle->IsPlaying()) {
            item = handle.Get();
            break;
        }
    }
    // The start count is not capped by the maximum, so the pool may be larger than m_maxCount;
    // hence the test is not for equality. With 30 of 30 items playing the first is taken over,
    // with 29 of 29 a new one is made.
    if (!item && !info.PoolObj.empty() && static_cast<int>(info.PoolObj.size()) >= info.m_maxCount) {
        item = info.PoolObj.front().Get();  // relaunched from its new flight's start
    }
    if (!item) item = CreateItem(info);
    if (!item) return nullptr;
    if (newParent && item->GetTransform().Parent() != newParent)
        item->GetTransform().SetParent(newParent, false);
    // An item taken over in flight is already listed, and must not be listed twice.
    if (std::find(info.OutPool.begin(), info.OutPool.end(), Engine::Handle<CollectItem>(item)) ==
        info.OutPool.end()) {
        info.OutPool.emplace_back(item);
    }
    return item;
}

// The type must be the one the item was requested with, as it selects the parent and the list.
// Nothing is added to PoolObj, because the item never left it.
void PoolCollectElements::ReturnToPool(CollectItem& item, CollectTypeItem type) {
    PoolCollectProtoInfo& info = ProtoInfo(type);
    item.GetGameObject().SetActive(false);
    Engine::Transform* parent = info.m_parent ? info.m_parent.Get() : &GetTransform();
    // Objects being torn down are not moved to another parent.
    if (item.GetTransform().Parent() != parent && !item.GetGameObject().IsDestroying() && !IsDestroying()) {
        item.GetTransform().SetParent(parent, false);
    }
    std::erase_if(info.OutPool,
                  [&item](const Engine::Handle<CollectItem>& h) { return !h || h.Get() == &item; });
}

}  // namespace Quillmont::Core::Effects::CollectEffect
