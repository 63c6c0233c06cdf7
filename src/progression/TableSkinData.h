/*
 * Fits the shared catalogue to table skins by supplying field names and events, and forwards
 * table-named calls to the base, which holds the state and does the work.
 */
#pragma once

#include "engine/events/Event.h"
#include "progression/SkinCatalogue.h"
#include "progression/TableSkinItem.h"

// The table skin catalogue. File fields:
//   "m_matTable": the shared level material it paints ("Table")
//   "m_tableSkinStartItem": the start skin's path, always owned
//   "m_tableSkinItems": the other skins' paths, in catalogue order
class TableSkinData : public SkinCatalogue<TableSkinData, TableSkinItem> {
public:
    static constexpr const char* kTypeName = "TableSkinData";
    static constexpr const char* kMaterialField = "m_matTable";
    static constexpr const char* kStartField = "m_tableSkinStartItem";
    static constexpr const char* kItemsField = "m_tableSkinItems";

    static Engine::Event<TableSkinItem&>& SelectedEvent();
    static Engine::Event<TableSkinItem&>& TrySelectedEvent();

    void SelectTableItem(TableSkinItem& item) { SelectItem(item); }
    void TrySelectTableItem(TableSkinItem& item) { TrySelectItem(item); }

    std::vector<TableSkinItem*> GetOpenTableSkinItems() const { return GetOpenItems(); }
    std::vector<TableSkinItem*> GetTryTableSkinItems() const { return GetTryItems(); }
    std::vector<TableSkinItem*> GetCloseTableSkinItems() const { return GetCloseItems(); }
    // Hands out the live list, not a copy: edits change what the closed-skin pickers below can
    // return, until the next UpdateData rebuilds it.
    std::vector<TableSkinItem*>& GetCloseTableSkinItemList() { return GetCloseItemList(); }
    // Removes the front closed skin from the list as it returns it, so repeated calls walk the
    // catalogue order.
    TableSkinItem* GetNextClosedTableSkinItem() { return GetNextClosedItem(); }
    TableSkinItem* GetRandomClosedTableSkinItem() { return GetRandomClosedItem(); }
    TableSkinItem* SelectedTableSkinItem() const { return SelectedItem(); }
    TableSkinItem* TableSkinStartItem() const { return StartItem(); }
    // Includes the start skin, so four listed skins give 5.
    int AllBackItemNums() const { return AllItemsNums(); }
};
