#pragma once

#include <cstdint>

// A customize cell's state: owned and selected, owned, on trial (opened by an advert), closed.
enum class ShopItemType : std::int32_t { Active = 0, NonActive = 1, Ads = 2, Locked = 3 };
