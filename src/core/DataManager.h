#pragma once

#include "core/BaseManager.h"

namespace Quillmont::Core {

// Reserved for the game's own start-up work; the managers config may list it.
class DataManager final : public BaseManagerOf<DataManager> {
public:
    static constexpr const char* kTypeName = "Quillmont.Core.DataManager";

    void Init() override {}
};

}  // namespace Quillmont::Core
