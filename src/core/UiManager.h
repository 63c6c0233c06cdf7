#pragma once

#include "core/BaseManager.h"

namespace Quillmont::Core {

// Reserved for the game's own start-up work; the managers config may list it.
class UiManager final : public BaseManagerOf<UiManager> {
public:
    static constexpr const char* kTypeName = "Quillmont.Core.UiManager";

    void Init() override {}
};

}  // namespace Quillmont::Core
