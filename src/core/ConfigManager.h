#pragma once

#include "core/BaseManager.h"

namespace Quillmont::Core {

// Reserved for the game's own start-up work; the managers config may list it.
class ConfigManager final : public BaseManagerOf<ConfigManager> {
public:
    static constexpr const char* kTypeName = "Quillmont.Core.ConfigManager";

    void Init() override {}
};

}  // namespace Quillmont::Core
