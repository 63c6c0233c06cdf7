#pragma once

#include "core/BaseManager.h"

namespace Quillmont::Core {

// Reserved for the game's own start-up work; the managers config may list it.
class GamePlayManager final : public BaseManagerOf<GamePlayManager> {
public:
    static constexpr const char* kTypeName = "Quillmont.Core.GamePlayManager";

    void Init() override {}
};

}  // namespace Quillmont::Core
