#pragma once

#include <cstdint>
#include <string>

// Which game the build plays: the reward track, the reward screens and the crystal economy all
// branch on it. The game always runs as WithBonus (BriskoGameConfig::TypeVersion).
enum class TypeVersion : std::int32_t {
    Base = 1,
    WithBonus = 2,
    WithoutCurrency = 3,
};

bool IsDefined(TypeVersion version);

// "WithBonus"; a value outside the set prints as its number ("7"), which is what log lines about
// such a value need.
std::string ToString(TypeVersion version);

// The default branch of a switch over the set: throws std::out_of_range naming the value.
[[noreturn]] void ThrowOutOfRange(TypeVersion version);
