#pragma once

#include "engine/core/Component.h"

namespace Engine {
class Runtime;
}

// The publisher SDK's own rate-the-app pop-up, drawn over the game: five stars and two buttons.
// "去评分" opens the store page; either button records the choice in the analytics and closes it.
class BriskoRatePopup final : public Engine::Component {
public:
    static BriskoRatePopup& Open(Engine::Runtime& runtime);

    // The two buttons.
    void Rate();
    void Later();

private:
    void Build();
    void Close(const char* event);

    bool m_closing = false;
};
