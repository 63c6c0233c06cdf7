#pragma once

#include "engine/assets/DataAsset.h"
#include "progression/BaseSkinItem.h"

class TableSkinData;

// A skin of the table. Selecting it announces OnSelectedTableItem, previewing it
// OnTrySelectedTableItem (SkinEvents); its catalogue paints the shared material on either.
class TableSkinItem : public BaseSkinItem {
public:
    static constexpr const char* kTypeName = "TableSkinItem";

    void Select() override;
    void TrySelect() override;

    // The catalogue that lists it, set when that catalogue loads; none for a skin no catalogue lists.
    TableSkinData* Catalogue() const { return m_catalogue; }
    void SetCatalogue(TableSkinData* catalogue) { m_catalogue = catalogue; }

    std::unique_ptr<Engine::DataAsset> Clone() const override {
        return std::make_unique<TableSkinItem>(*this);
    }

protected:
    void UpdateCatalogue() override;
    bool TextureRepeats() const override { return true; }

private:
    // Owned by the asset store, like the skin.
    TableSkinData* m_catalogue = nullptr;
};
