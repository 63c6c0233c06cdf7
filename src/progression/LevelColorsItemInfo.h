#pragma once

#include "engine/assets/DataAsset.h"

class PopItSkinItem;
class TableSkinItem;

// A colour set: one pop-it skin and one table skin put in use together. File fields:
//   "m_skinPopIt": a pop-it skin's path, "m_skinTable": a table skin's path
class LevelColorsItemInfo : public Engine::DataAssetOf<LevelColorsItemInfo> {
public:
    static constexpr const char* kTypeName = "LevelColorsItemInfo";

    void Read(Engine::JsonReader& reader) override;

    PopItSkinItem* SkinPoIt() const { return m_skinPopIt; }
    TableSkinItem* SkinTable() const { return m_skinTable; }

    // Selects the pop-it skin, then the table skin, which paints both; it neither opens them nor
    // asks whether they are open.
    void SelectColorsConfig() const;

private:
    // Owned by the asset store.
    PopItSkinItem* m_skinPopIt = nullptr;
    TableSkinItem* m_skinTable = nullptr;
};
