#pragma once

#include "engine/assets/DataAsset.h"
#include "progression/BaseSkinItem.h"

class PopItSkinData;

// A skin of the pop-it pieces and bubbles. Selecting it announces OnSelectedPopItItem, previewing it
// OnTrySelectedPopItItem (SkinEvents); its catalogue paints the shared material on either.
class PopItSkinItem : public BaseSkinItem {
public:
    static constexpr const char* kTypeName = "PopItSkinItem";

    void Select() override;
    void TrySelect() override;

    // The catalogue that lists it, set when that catalogue loads; none for a skin no catalogue lists.
    PopItSkinData* Catalogue() const { return m_catalogue; }
    void SetCatalogue(PopItSkinData* catalogue) { m_catalogue = catalogue; }

    std::unique_ptr<Engine::DataAsset> Clone() const override {
        return std::make_unique<PopItSkinItem>(*this);
    }

protected:
    void UpdateCatalogue() override;

private:
    // Owned by the asset store, like the skin.
    PopItSkinData* m_catalogue = nullptr;
};
