/*
 * Gives the generic skin catalogue its pop-it form: field names, events and pop-it named methods
 * that forward to the base. The class passes itself to SkinCatalogue as a template argument, so
 * the base can reach the static members without virtual calls.
 */
#pragma once

#include "engine/events/Event.h"
#include "progression/PopItSkinItem.h"
#include "progression/SkinCatalogue.h"

// The pop-it skin catalogue. File fields:
//   "m_matPopit": the shared level material it paints ("PopIt")
//   "m_popItSkinStartItem": the start skin's path, always owned
//   "m_popItSkinItems": the other skins' paths, in catalogue order
class PopItSkinData : public SkinCatalogue<PopItSkinData, PopItSkinItem> {
public:
    // These strings must match the keys in the asset files; changing one means changing the data
    // too.
    static constexpr const char* kTypeName = "PopItSkinData";
    static constexpr const char* kMaterialField = "m_matPopit";
    static constexpr const char* kStartField = "m_popItSkinStartItem";
    static constexpr const char* kItemsField = "m_popItSkinItems";

    static Engine::Event<PopItSkinItem&>& SelectedEvent();
    static Engine::Event<PopItSkinItem&>& TrySelectedEvent();

    void SelectPopItItem(PopItSkinItem& item) { SelectItem(item); }
    void TrySelectPopItItem(PopItSkinItem& item) { TrySelectItem(item); }

    std::vector<PopItSkinItem*> GetOpenPopItSkinItems() const { return GetOpenItems(); }
    std::vector<PopItSkinItem*> GetTryPopItSkinItems() const { return GetTryItems(); }
    std::vector<PopItSkinItem*> GetClosePopSkinItems() const { return GetCloseItems(); }
    // Returns a reference, whereas GetClosePopSkinItems returns a separate vector. Copy the
    // elements before removing any, as the mini shop draw does.
    std::vector<PopItSkinItem*>& GetClosePopSkinItemList() { return GetCloseItemList(); }
    PopItSkinItem* GetNextClosedPopItSkinItem() { return GetNextClosedItem(); }
    PopItSkinItem* GetRandomClosedPopItSkinItem() { return GetRandomClosedItem(); }
    PopItSkinItem* SelectedPopItSkinItem() const { return SelectedItem(); }
    PopItSkinItem* PopItSkinStartItem() const { return StartItem(); }
    int AllSkinItemsNums() const { return AllItemsNums(); }
};
