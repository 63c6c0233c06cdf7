#pragma once

#include "boot/BaseManager.h"

namespace Quillmont::Core {

// Reserved for the game's own start-up work. It stays because the managers config
// ("content/Managers/ManagersConfig.json") lists it, and every entry there must load.
class ConfigManager final : public BaseManagerOf<ConfigManager> {
public:
    static constexpr const char* kTypeName = "Quillmont.Core.ConfigManager";

    void Init() override {}
};

}  // namespace Quillmont::Core
