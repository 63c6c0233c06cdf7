#pragma once

#include <cstdint>

// A mini shop cell's kind: bought with crystals, opened by an advert, already taken.
enum class PickUpItemType : std::int32_t { Coin = 0, Ads = 1, Claimed = 2 };
