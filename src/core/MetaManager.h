#pragma once

#include "core/BaseManager.h"

namespace Quillmont::Core {

// Reserved for the game's own start-up work; the managers config may list it.
class MetaManager final : public BaseManagerOf<MetaManager> {
public:
    static constexpr const char* kTypeName = "Quillmont.Core.MetaManager";

    void Init() override {}
};

}  // namespace Quillmont::Core
