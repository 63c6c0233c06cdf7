/*
 * Defines the reward-track entry kinds and turns each into its name.
 */
#pragma once

#include <cstdint>
#include <string_view>

// The kinds of reward-track entries; files name them ("Single", ...).
enum class TypeReward : std::int32_t {
    Single = 0,
    Shop = 1,
    Bonus = 2,
    Colors = 3,
    Crystal = 4,
};

constexpr std::string_view ToString(TypeReward type) {
    switch (type) {
        case TypeReward::Single:
            return "Single";
        case TypeReward::Shop:
            return "Shop";
        case TypeReward::Bonus:
            return "Bonus";
        case TypeReward::Colors:
            return "Colors";
        case TypeReward::Crystal:
            return "Crystal";
    }
    // Reached only by a value outside the enumerators, such as 5 cast to TypeReward, since each
    // named case returns above.
    return "?";
}
