#pragma once

#include <array>
#include <cstdint>

#include "core/CommonTools.h"

// What kind of build this is, as the Android side's build settings say: test builds (common,
// sucai) start with crystals and test adverts, a cheat build offers the test panel.
enum class PackageMode : std::int32_t { none = 0, common = 1, sucai = 2, cheat = 3 };

constexpr std::array<Quillmont::Core::EnumEntry<PackageMode>, 4> EnumEntries(PackageMode) {
    return {{{"none", PackageMode::none},
             {"common", PackageMode::common},
             {"sucai", PackageMode::sucai},
             {"cheat", PackageMode::cheat}}};
}

constexpr const char* PackageModeName(PackageMode mode) {
    for (const auto& entry : EnumEntries(mode)) {
        if (entry.value == mode) return entry.name.data();
    }
    return "none";
}
