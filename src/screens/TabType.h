#pragma once

#include <cstdint>

// The customize panel's two tabs: pop-it skins and table skins.
enum class TabType : std::int32_t { Skins = 0, Backs = 1 };
