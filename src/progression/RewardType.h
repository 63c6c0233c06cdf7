#pragma once

#include <cstdint>

namespace Quillmont::Core {

// The kind of a reward in a drop table.
enum class RewardType : std::int32_t {
    None = 0,
    Soft = 1,
    Hard = 2,
    Special = 3,
};

}  // namespace Quillmont::Core
