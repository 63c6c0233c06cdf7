/*
 * Supplies the default Read, which takes no fields from the file.
 */
#include "engine/assets/DataAsset.h"

#include "engine/assets/JsonReader.h"

namespace Engine {

void DataAsset::Read(JsonReader&) {}

}  // namespace Engine
