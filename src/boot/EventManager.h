#pragma once

#include "boot/BaseManager.h"

namespace Quillmont::Core {

// Reserved for the game's own start-up work. It stays because the managers config
// ("content/Managers/ManagersConfig.json") lists it, and every entry there must load.
class EventManager final : public BaseManagerOf<EventManager> {
public:
    static constexpr const char* kTypeName = "Quillmont.Core.EventManager";

    void Init() override {}
};

}  // namespace Quillmont::Core
