/*
 * Raises the table skin events and lets a skin have its owning catalogue re-sort its lists.
 */
#include "progression/TableSkinItem.h"

#include "engine/assets/Assets.h"
#include "progression/SkinEvents.h"
#include "progression/TableSkinData.h"

POPFOLD_DATA_ASSET(TableSkinItem, TableSkinItem::kTypeName)

void TableSkinItem::Select() {
    // The base selection runs first, so listeners see its result.
    BaseSkinItem::Select();
    SkinEvents::Get().OnSelectedTableItem.Invoke(*this);
}

void TableSkinItem::TrySelect() {
    SkinEvents::Get().OnTrySelectedTableItem.Invoke(*this);
}

void TableSkinItem::UpdateCatalogue() {
    if (m_catalogue) m_catalogue->UpdateData();
}
