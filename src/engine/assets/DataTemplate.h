#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Template.h"

namespace Engine {

// Templates authored as data: a document with "type": "Template" whose top level is the root
// node of the tree. A node is
//   { "name": "Confetti", "active": true, "position": [x, y, z], "rotation": [ex, ey, ez],
//     "scale": [x, y, z], "components": [ { "type": "Burst", "enabled": true, ...fields } ],
//     "children": [ ...nodes ] }
// with every key optional (the root is named after the file, a child "GameObject"; rotation is
// Euler degrees as Transform takes them). Component types are the ones registered with
// Assets::RegisterComponent; their readers get the component's object, "type" and "enabled"
// included. Unknown node keys are errors, so a misspelt "postion" cannot pass unnoticed.
class DataTemplate {
public:
    // Reads and checks the whole tree, components' fields included (each is read once into a
    // loose component, so a reader must only take values from the JSON). Throws AssetError.
    static Template FromJson(const nlohmann::json& document, const std::string& file,
                             const std::string& path);
};

}  // namespace Engine
