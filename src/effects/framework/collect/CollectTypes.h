#pragma once

namespace Quillmont::Core::Effects::CollectEffect {

// How a flying item is drawn.
enum class CollectTypeItem {
    World = 0,  // a mesh in the world
    Ui = 1,     // a UI image
};

// Between what a flight goes, and in which coordinates its path is worked out.
enum class CollectTypeFly {
    WorldToWorld = 0,  // a world item between two world positions
    UiToUi = 1,        // a UI item between two UI elements
    WorldToUi = 2,     // a world item under the main camera, in the camera's local space
};

}  // namespace Quillmont::Core::Effects::CollectEffect
