#pragma once

#include "engine/core/Runtime.h"
#include "engine/events/Event.h"

class PopItSkinItem;
class TableSkinItem;

// What selecting or previewing a skin announces, one set per runtime: each catalogue listens to its
// own kind and paints its shared material.
class SkinEvents final : public Engine::RuntimeModule {
public:
    explicit SkinEvents(Engine::Runtime&) {}

    static SkinEvents& Get() { return Engine::Runtime::Current().Module<SkinEvents>(); }

    Engine::Event<PopItSkinItem&> OnSelectedPopItItem;
    Engine::Event<PopItSkinItem&> OnTrySelectedPopItItem;
    Engine::Event<TableSkinItem&> OnSelectedTableItem;
    Engine::Event<TableSkinItem&> OnTrySelectedTableItem;
};
