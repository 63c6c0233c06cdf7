/*
 * Raises the pop-it skin events and lets a skin have its owning catalogue re-sort its lists.
 */
#include "progression/PopItSkinItem.h"

#include "engine/assets/Assets.h"
#include "progression/PopItSkinData.h"
#include "progression/SkinEvents.h"

POPFOLD_DATA_ASSET(PopItSkinItem, PopItSkinItem::kTypeName)

void PopItSkinItem::Select() {
    // The base selection runs first, so listeners see its result.
    BaseSkinItem::Select();
    SkinEvents::Get().OnSelectedPopItItem.Invoke(*this);
}

void PopItSkinItem::TrySelect() {
    SkinEvents::Get().OnTrySelectedPopItItem.Invoke(*this);
}

void PopItSkinItem::UpdateCatalogue() {
    if (m_catalogue) m_catalogue->UpdateData();
}
