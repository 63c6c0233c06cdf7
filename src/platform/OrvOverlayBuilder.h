#pragma once

namespace Engine {
class GameObject;
class Runtime;
}  // namespace Engine

// Lays out the publisher overlay: one canvas over every screen, kept across scene loads, with an
// OrvCanvas element per role (advert rectangles and the test button, feedback button and window,
// more-games button, toast, exit pop-up) and the test panel.
class OrvOverlayBuilder {
public:
    static constexpr const char* kRootName = "OrvCanvas";
    // Over the game's panels; the ad layer's own full-screen adverts come above.
    static constexpr int kSortingOrder = 900;

    // Instantiated, so every element is created (and registered) when this returns.
    static Engine::GameObject& Instantiate(Engine::Runtime& runtime);
};
