#pragma once

#include "core/BaseManager.h"

namespace Quillmont::Core {

// Reserved for the game's own start-up work; the managers config may list it.
class EventManager final : public BaseManagerOf<EventManager> {
public:
    static constexpr const char* kTypeName = "Quillmont.Core.EventManager";

    void Init() override {}
};

}  // namespace Quillmont::Core
