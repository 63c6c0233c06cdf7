/*
 * Tests, prints and rejects stress values, including integers cast to the enumeration that match
 * no enumerator.
 */
#include "progression/TypeStress.h"

#include <stdexcept>

bool IsDefined(TypeStress stress) {
    switch (stress) {
        case TypeStress::Base:
        case TypeStress::CenterBalance:
            return true;
    }
    // Reached by values such as 0, which no case matches.
    return false;
}

std::string ToString(TypeStress stress) {
    switch (stress) {
        case TypeStress::Base:
            return "Base";
        case TypeStress::CenterBalance:
            return "CenterBalance";
    }
    return std::to_string(static_cast<std::int32_t>(stress));
}

void ThrowOutOfRange(TypeStress stress) {
    // For 0 the text begins "TypeStress 0 is not one of", because ToString falls back to the
    // number.
    throw std::out_of_range("TypeStress " + ToString(stress) + " is not one of Base (1), CenterBalance (2)");
}
