/*
 * Points the shared catalogue code at the table skin events, fetched from the current runtime on
 * every call.
 */
#include "progression/TableSkinData.h"

#include "engine/assets/Assets.h"
#include "progression/SkinEvents.h"

POPFOLD_DATA_ASSET(TableSkinData, TableSkinData::kTypeName)

Engine::Event<TableSkinItem&>& TableSkinData::SelectedEvent() {
    return SkinEvents::Get().OnSelectedTableItem;
}

Engine::Event<TableSkinItem&>& TableSkinData::TrySelectedEvent() {
    return SkinEvents::Get().OnTrySelectedTableItem;
}
