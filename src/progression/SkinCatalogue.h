#pragma once

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/JsonReader.h"
#include "engine/events/Subscription.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/Material.h"
#include "gameplay/LevelMaterials.h"

// What the pop-it and table catalogues share; each is this with its own field names, skin type and
// events (PopItSkinData, TableSkinData). A catalogue has a start skin that is always owned, sorts
// its other skins into open, trial and closed lists from their stored flags, remembers the
// selected skin and writes that skin's texture into its shared material ("_BaseMap"), so every
// object drawn with the material changes at once.
//
// Derived gives: kMaterialField, kStartField, kItemsField (file field names), and
// static Engine::Event<Item&>& SelectedEvent(), TrySelectedEvent().
template <class Derived, class Item>
class SkinCatalogue : public Engine::DataAsset {
public:
    void Read(Engine::JsonReader& reader) override {
        const Engine::JsonReader material = reader.Field(Derived::kMaterialField);
        m_materialName = material.String();
        if (!LevelMaterials::Shared(m_materialName)) {
            material.Fail("the name of a shared level material (\"PopIt\" or \"Table\")");
        }
        m_startItem = Engine::Assets::Reference<Item>(reader.Field(Derived::kStartField));
        const Engine::JsonReader items = reader.Field(Derived::kItemsField);
        m_items.clear();
        std::set<const Item*> seen{m_startItem};
        for (const Engine::JsonReader entry : items.Array()) {
            Item* item = Engine::Assets::Reference<Item>(entry);
            if (!seen.insert(item).second)
                entry.Error("\"" + entry.String() + "\" is listed twice (or is the start skin)");
            m_items.push_back(item);
        }
    }

    // Numbers the skins the file left unnumbered by their place, and tells each skin its catalogue.
    void OnLoaded() override {
        m_startItem->SetCatalogue(static_cast<Derived*>(this));
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i]->Index == 0) m_items[i]->Index = static_cast<int>(i) + 1;
            m_items[i]->SetCatalogue(static_cast<Derived*>(this));
        }
    }

    // Once per run, after the hub is loaded: listens to its skins, opens (and so selects and
    // paints) the start skin on a first start, sorts the lists and paints the selected skin. A
    // stored selection that names no owned skin of this catalogue (a skin since removed) falls
    // back to the start skin, with a warning.
    void Init() {
        Event();
        m_selected = nullptr;
        if (!m_startItem->IsOpen()) m_startItem->Open();
        UpdateData();
        UpdateSelectData();
        if (!m_selected) {
            Engine::Log::Warning(Path() + ": no owned skin is marked selected; using the start skin \"" +
                                 m_startItem->Name() + "\"");
            m_startItem->Select();
        }
    }

    void Event() {
        m_selectedSubscription = Derived::SelectedEvent().Subscribe([this](Item& item) { SelectItem(item); });
        m_trySelectedSubscription =
            Derived::TrySelectedEvent().Subscribe([this](Item& item) { TrySelectItem(item); });
    }

    // Deselects the previous skin (unless it is this one), remembers this one and paints it.
    void SelectItem(Item& item) {
        if (m_selected && m_selected != &item) m_selected->DeSelect();
        m_selected = &item;
        Paint(item);
    }
    // Paints the skin; the selection stays.
    void TrySelectItem(Item& item) { Paint(item); }
    // Paints the selected skin again after a preview; nothing without a selection.
    void ReturnSelected() {
        if (m_selected) Paint(*m_selected);
    }

    void UpdateData() {
        m_listOpen.clear();
        m_listTry.clear();
        m_listClose.clear();
        m_listOpen.push_back(m_startItem);
        for (Item* item : m_items) {
            if (item->IsOpen()) {
                m_listOpen.push_back(item);
            } else if (item->IsTry()) {
                m_listTry.push_back(item);
            } else {
                m_listClose.push_back(item);
            }
        }
    }

    void UpdateSelectData() {
        m_selected = nullptr;
        for (Item* item : m_listOpen) {
            if (item->IsSelect()) {
                m_selected = item;
                ReturnSelected();
                return;
            }
        }
    }

    std::vector<Item*> GetOpenItems() const { return m_listOpen; }
    std::vector<Item*> GetTryItems() const { return m_listTry; }
    std::vector<Item*> GetCloseItems() const { return m_listClose; }
    std::vector<Item*>& GetCloseItemList() { return m_listClose; }

    // Take a closed skin out of the in-memory list (the stored flags stay; the next UpdateData
    // brings it back); none when the list is empty.
    Item* GetNextClosedItem() {
        if (m_listClose.empty()) return nullptr;
        Item* item = m_listClose.front();
        m_listClose.erase(m_listClose.begin());
        return item;
    }
    Item* GetRandomClosedItem() {
        if (m_listClose.empty()) return nullptr;
        const auto i =
            static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(m_listClose.size())));
        Item* item = m_listClose[i];
        m_listClose.erase(m_listClose.begin() + static_cast<std::ptrdiff_t>(i));
        return item;
    }

    Item* SelectedItem() const { return m_selected; }
    Item* StartItem() const { return m_startItem; }
    // The skins after the start skin, in catalogue order.
    const std::vector<Item*>& Items() const { return m_items; }
    // Every skin, the start skin included.
    int AllItemsNums() const { return static_cast<int>(m_items.size()) + 1; }
    // Finds a skin (the start skin included) by its asset name; none when there is none.
    Item* Find(const std::string& name) const {
        if (m_startItem->Name() == name) return m_startItem;
        for (Item* item : m_items) {
            if (item->Name() == name) return item;
        }
        return nullptr;
    }

    // Editor commands over every skin but the start skin.
    void EditOpenAll() {
        for (Item* item : m_items) item->DebugOpen();
    }
    void EditCloseAll() {
        for (Item* item : m_items) item->Close();
    }

    Engine::MaterialPtr Material() const { return LevelMaterials::Shared(m_materialName); }

    std::unique_ptr<Engine::DataAsset> Clone() const override {
        auto copy = std::make_unique<Derived>();
        copy->CopyFrom(*this);
        return copy;
    }

protected:
    SkinCatalogue() = default;

private:
    // A copy shares the skins but not the listeners.
    void CopyFrom(const SkinCatalogue& other) {
        m_materialName = other.m_materialName;
        m_startItem = other.m_startItem;
        m_items = other.m_items;
        m_selected = other.m_selected;
        m_listOpen = other.m_listOpen;
        m_listTry = other.m_listTry;
        m_listClose = other.m_listClose;
    }

    void Paint(Item& item) const {
        // A skin whose texture failed to load (already logged) leaves the material as it is.
        const Engine::MaterialPtr material = Material();
        const Engine::TexturePtr texture = item.TexSkin();
        if (material && texture) material->SetTexture(Engine::Material::kBaseMap, texture);
    }

    std::string m_materialName;
    // Skins are owned by the asset store, which outlives the catalogue's users.
    Item* m_startItem = nullptr;
    std::vector<Item*> m_items;
    Item* m_selected = nullptr;
    std::vector<Item*> m_listOpen;
    std::vector<Item*> m_listTry;
    std::vector<Item*> m_listClose;
    Engine::Subscription m_selectedSubscription;
    Engine::Subscription m_trySelectedSubscription;
};
