/*
 * Reads a pop-it skin and a table skin reference from an asset, then selects both; Read must come
 * first, as SelectColorsConfig follows pointers that start out null.
 */
#include "progression/LevelColorsItemInfo.h"

#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "progression/PopItSkinItem.h"
#include "progression/TableSkinItem.h"

POPFOLD_DATA_ASSET(LevelColorsItemInfo, LevelColorsItemInfo::kTypeName)

void LevelColorsItemInfo::Read(Engine::JsonReader& reader) {
    m_skinPopIt = Engine::Assets::Reference<PopItSkinItem>(reader.Field("m_skinPopIt"));
    m_skinTable = Engine::Assets::Reference<TableSkinItem>(reader.Field("m_skinTable"));
}

void LevelColorsItemInfo::SelectColorsConfig() const {
    m_skinPopIt->Select();
    m_skinTable->Select();
}
