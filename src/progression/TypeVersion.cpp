/*
 * Tests, prints and rejects game versions; ThrowOutOfRange builds its message with ToString, which
 * can name even a value outside the enumeration.
 */
#include "progression/TypeVersion.h"

#include <stdexcept>

bool IsDefined(TypeVersion version) {
    switch (version) {
        case TypeVersion::Base:
        case TypeVersion::WithBonus:
        case TypeVersion::WithoutCurrency:
            return true;
    }
    // Reached by a cast value such as 4, which no case matches.
    return false;
}

std::string ToString(TypeVersion version) {
    switch (version) {
        case TypeVersion::Base:
            return "Base";
        case TypeVersion::WithBonus:
            return "WithBonus";
        case TypeVersion::WithoutCurrency:
            return "WithoutCurrency";
    }
    // The cast is needed because a scoped enumeration does not convert to a number by itself.
    return std::to_string(static_cast<std::int32_t>(version));
}

void ThrowOutOfRange(TypeVersion version) {
    throw std::out_of_range("TypeVersion " + ToString(version) +
                            " is not one of Base (1), WithBonus (2), WithoutCurrency (3)");
}
