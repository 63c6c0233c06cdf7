#pragma once

#include <cstdint>
#include <string>

// How a bonus level's stress behaves: with CenterBalance every pop raises it and the level ends on
// its own at 1; with Base it shows the share of bubbles left and the player ends the level with
// the next-level button once the progress bar is full.
enum class TypeStress : std::int32_t {
    Base = 1,
    CenterBalance = 2,
};

bool IsDefined(TypeStress stress);

// "CenterBalance"; a value outside the set prints as its number ("0").
std::string ToString(TypeStress stress);

// The default branch of a switch over the set: throws std::out_of_range naming the value.
[[noreturn]] void ThrowOutOfRange(TypeStress stress);
